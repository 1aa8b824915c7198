# Fails when a computing library reaches Qt. Called by ctest with
#   NM         the nm of the toolchain
#   LIBRARIES  the computing libraries' files, separated by "|"
#   QT_LINKS   "library>Qt target" for every Qt library a computing library links, "|"-separated
# Every object's undefined symbols (nm -C --undefined-only) are searched for Qt's names: its
# classes (QString, QObject::...), its functions (qHash, qt_assert) and its namespace (Qt::).
string(REPLACE "|" ";" libraries "${LIBRARIES}")
string(REPLACE "|" ";" qt_links "${QT_LINKS}")
set(failures 0)

foreach(link IN LISTS qt_links)
  string(REPLACE ">" ";" parts "${link}")
  list(GET parts 0 lib)
  list(GET parts 1 qt)
  message("${lib} links ${qt}")
  math(EXPR failures "${failures} + 1")
endforeach()

if(NOT libraries)
  message(FATAL_ERROR "No computing library was given")
endif()
foreach(file IN LISTS libraries)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} is not built")
  endif()
  execute_process(COMMAND ${NM} -C --undefined-only "${file}"
    OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${file}: ${errors}")
  endif()
  set(qt_name "(^|[^A-Za-z0-9_])(Q[A-Z][A-Za-z0-9_]*|q[A-Z][A-Za-z0-9]*\\(|qt_[A-Za-z0-9_]*|Qt::)")
  if(NOT symbols MATCHES "${qt_name}")
    continue()
  endif()
  get_filename_component(name "${file}" NAME)
  string(REPLACE ";" "," symbols "${symbols}")
  string(REPLACE "\n" ";" lines "${symbols}")
  set(object "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(.+\\.o):$")
      set(object "${CMAKE_MATCH_1}")
    elseif(line MATCHES "${qt_name}")
      string(STRIP "${line}" line)
      message("${name} ${object} calls Qt: ${line}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} reaches of Qt from the computing libraries")
endif()
list(LENGTH libraries count)
message("${count} computing libraries, none reaches Qt")
