# Fails when a C++ file of the source tree departs from .clang-format: a dry run of
# clang-format over the tree, which names each file and line it would change.
#   cmake -DROOT=<source tree> -DCLANG_FORMAT=<clang-format-14> -P source_format.cmake
# The files are those git knows in the tree (tracked, and new ones it does not ignore), so a
# new folder is checked as soon as it holds a file. Outside a git checkout (a source archive)
# every C++ file under the tree is checked but those of the build folders.
set(patterns *.cpp *.h *.cc)
set(files)
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} ls-files --cached --others --exclude-standard -- ${patterns}
    WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE git_rc OUTPUT_VARIABLE listed ERROR_QUIET)
  if(git_rc EQUAL 0)
    string(REPLACE "\n" ";" listed "${listed}")
    foreach(file IN LISTS listed)
      # A file deleted from the working tree but not yet from the index is not there to check.
      if(file AND EXISTS ${ROOT}/${file})
        list(APPEND files ${file})
      endif()
    endforeach()
  endif()
endif()
if(NOT files)
  set(globs)
  foreach(pattern IN LISTS patterns)
    list(APPEND globs ${ROOT}/${pattern})
  endforeach()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${globs})
  list(FILTER files EXCLUDE REGEX "^(build[^/]*|scratch|\\.git)/")
endif()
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
