# Fails when a C++ file of the source folders departs from .clang-format: a dry run of
# clang-format over the tree, which names each file and line it would change.
#   cmake -DROOT=<source tree> -DCLANG_FORMAT=<clang-format-14> -P source_format.cmake
set(folders analysis app bench element_windows engine fuzz graphs input model modules plan platform
            reports shell texts tests)
set(files)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cc)
  list(APPEND files ${found})
endforeach()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "No C++ files found under ${ROOT}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message("${out}")
  message(FATAL_ERROR "Files above are not laid out by .clang-format: run scripts/format.sh")
endif()
message(STATUS "${count} files laid out by .clang-format")
