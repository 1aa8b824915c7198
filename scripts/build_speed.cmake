# What keeps a build from nothing short (./test on two cores with an empty ccache): the Qt,
# GoogleTest and standard headers that most files include are compiled once per kind of
# target (precompiled headers), the files of each library and test suite are compiled in
# batches (unity build), so the headers' inline functions are compiled once per batch instead
# of once per file, and the sanitizer build optimises and describes its code for the debugger
# a step less. Included by the top-level CMakeLists.txt; velt_speed_up_build() is called
# there once every target is defined.

option(VELT_PCH "Precompile the Qt, GoogleTest and standard headers most files include" ON)
# Off, the computing libraries (and the fuzz targets) are compiled without a precompiled
# header, so a file of theirs that compiles only with the standard headers one brings fails;
# the windows and the test suites keep theirs, which spare each of their many files the Qt
# and GoogleTest headers.
option(VELT_PCH_COMPUTING "Precompile the standard headers for the computing libraries too" ON)
option(VELT_UNITY "Compile the files of each library and test suite in batches (unity build)" ON)
# A batch of 24 files compiles in about three quarters of the time its files take in batches
# of 8 (the inline functions of the headers are compiled once for more files), at the price
# of a longer rebuild when one of them changes.
set(VELT_UNITY_BATCH 24 CACHE STRING "Files per batch of a unity build")
# The test suites in batches even where every other file is compiled alone: the check build
# of ./test compiles each file of the program alone and the suites' files in batches, which
# take a third of the time they take alone (the suites are most of the files, and a file's
# time is mostly the project's headers it includes).
option(VELT_UNITY_TESTS "Compile the files of each test suite in batches, whatever VELT_UNITY says" OFF)

# The sanitizer build (RelWithDebInfo, as ./test makes it) is compiled with -O1 and keeps line
# tables only (-g1) of its debug information: the compiler spends about a third less time than
# with -O2 -g, the sanitizers' reports still name the function, file and line of every frame,
# inlined ones too. No result depends on it: the arithmetic is the same IEEE arithmetic at any
# level (no fast math, and the x86-64 baseline has no fused multiply-add to contract into), as
# the reference tests show. VELT_FULL_DEBUG_INFO=ON builds it with -O2 -g, to step through a
# failing test in a debugger.
option(VELT_FULL_DEBUG_INFO "Build the sanitizer build with -O2 and full debug information" OFF)
if(VELT_SANITIZE AND NOT VELT_FULL_DEBUG_INFO)
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()

# The test suites' own code is compiled without optimisation in that build: it is about half
# of what the build compiles and little of what the tests spend their time in, which is the
# libraries under test (they keep -O1). velt_add_test gives it to every suite, and the small
# programs of the end-to-end tests take it too. It is
# instrumented by the sanitizers as the program's code is: the linker keeps one copy of an
# inline function or a template that a suite and a library both compile, and an
# uninstrumented suite's copy would run unchecked for the library too (a read past a block
# through a shared inline function went silent). Nor does it carry line tables (-g0), a sixth
# of the compiler's time on a suite: a failed expectation names its file and line itself, and
# a report's frames in a suite's code are named by their functions.
set(VELT_TEST_CODE_OPTIONS)
if(VELT_SANITIZE AND NOT VELT_FULL_DEBUG_INFO)
  set(VELT_TEST_CODE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O0> $<$<CONFIG:RelWithDebInfo>:-g0>)
endif()

# The benchmarks are built there too, so that one that no longer compiles or links fails, and
# never run: their own code is compiled as the suites' and without the sanitizers, which only
# a run would use (about a sixth of the compiler's time on them). They still link the
# instrumented libraries, with the sanitizers' run-time libraries.
set(VELT_BENCH_CODE_OPTIONS ${VELT_TEST_CODE_OPTIONS})
if(VELT_SANITIZE)
  list(APPEND VELT_BENCH_CODE_OPTIONS -fno-sanitize=all)
endif()

# The windows' code (the windows libraries and the executable) is compiled without
# optimisation there too, and stays instrumented: the tests spend their time in the computing
# libraries, Qt and the sanitizers' allocator, little in the windows' own code, and the
# optimiser was about a third of the time the compiler spent on it. Every check of the
# sanitizers still runs on it; the warnings that need the optimiser's analysis (a variable
# perhaps used uninitialised) come from clang's check build, whose analysis needs none.
set(VELT_WINDOWS_CODE_OPTIONS)
if(VELT_SANITIZE AND NOT VELT_FULL_DEBUG_INFO)
  set(VELT_WINDOWS_CODE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O0>)
endif()
# Except the picture canvas, whose loops over the pixels of every picture drawn (the combining of
# layers, the pixels read back) took a tenth of the drawing tests' time unoptimised: it keeps
# the computing code's optimisation. Compiled alone and without the precompiled header (made
# for the other level), it costs the build about 5 processor-seconds.
set(VELT_OPTIMISED_WINDOWS_SOURCES)
if(VELT_SANITIZE AND NOT VELT_FULL_DEBUG_INFO)
  set(VELT_OPTIMISED_WINDOWS_SOURCES platform/image_canvas.cpp)
endif()

# ccache in its depend mode: on a miss it runs the compiler alone and takes the included files
# from the compiler's dependency file, where its default mode first runs the preprocessor over
# the file as well, about a second of a unity batch's 20 to 60, paid again for every file of a
# build from an empty cache. It caches the files that use a precompiled header only when it
# may ignore the header's time stamps and the macros it defines (the header is made in the
# same build, just before).
if(CCACHE_PROGRAM)
  set(velt_ccache_settings CCACHE_DEPEND=true)
  if(VELT_PCH)
    list(APPEND velt_ccache_settings CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${velt_ccache_settings} ${CCACHE_PROGRAM})
endif()

# A check build compiles every file for the compiler's errors and warnings only and links
# nothing: ./test's build-plain/, whose objects no test runs. Code generation and linking
# were more than half of its time. The precompiled headers, which the files read, and the
# generated sources (moc, the shipped files) are made as in any build; the objects, libraries
# and executables are empty files, so the build's outputs stand for what was checked.
option(VELT_SYNTAX_CHECK "Compile every file for its errors and warnings only and link nothing" OFF)
if(VELT_SYNTAX_CHECK)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/scripts/syntax_only.sh)
  set(velt_touch "${CMAKE_COMMAND} -E touch <TARGET>")
  set(CMAKE_CXX_LINK_EXECUTABLE ${velt_touch})
  set(CMAKE_CXX_CREATE_SHARED_LIBRARY ${velt_touch})
  set(CMAKE_CXX_CREATE_SHARED_MODULE ${velt_touch})
  set(CMAKE_CXX_ARCHIVE_CREATE ${velt_touch})
  set(CMAKE_CXX_ARCHIVE_APPEND ${velt_touch})
  set(CMAKE_CXX_ARCHIVE_FINISH ${velt_touch})
endif()

# The precompiled headers, one set per kind of target. The compiler takes a precompiled header
# only with the same options (-fPIC, the sanitizers, the optimisation); the targets of one
# kind share those, so each kind compiles its set once and the others of the kind reuse it.
set(VELT_PCH_STD <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstring>
    <filesystem> <functional> <map> <memory> <span> <stdexcept> <string> <string_view>
    <system_error> <type_traits> <unordered_map> <utility> <vector>)
set(VELT_PCH_QT <QApplication> <QCheckBox> <QColor> <QComboBox> <QDialog> <QFont>
    <QFontMetrics> <QFrame> <QGroupBox> <QImage> <QLabel> <QLineEdit> <QMainWindow>
    <QPlainTextEdit> <QPointer> <QPushButton> <QRadioButton> <QRect> <QString> <QTabWidget>
    <QTableWidget> <QToolButton> <QWidget>)

# Files compiled alone in a unity build. In one batch, names of file scope (in an anonymous
# namespace, or static) of two files would collide or, worse, silently overload one another,
# and a macro or a `using namespace` of one file would reach the files after it. The test
# `unity_batches_share_no_names` (scripts/unity_check.py) names the files that break this:
# those with such a name in common with another file of their target, a macro left defined,
# or a `using namespace` of file scope; a name that collides with a name of another file's
# headers stops the build of the batch. Share or rename first: a copy of the same code becomes
# one helper in the lowest folder that needs it, a different thing that happens to have the
# same name gets a name that says what it does, and a using-directive becomes using-declarations
# of the names used, or qualified names. A file is listed here only when that cannot be done,
# with its reason beside it.
# No file needs it today.
set(VELT_UNITY_ALONE
)

# velt_targets_under(dir out): every target defined in dir and the folders below it.
function(velt_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    velt_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# velt_precompile(target host headers...): target precompiles headers, or reuses those of host.
function(velt_precompile target host)
  if(target STREQUAL host)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  else()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()

# velt_pch_host(name libraries...): a target that only makes the precompiled headers of one kind
# of test suite. The compiler refuses a precompiled header made under a macro that a suite
# defines otherwise (the suite's name, Qt's test folders), so the suites share one made with
# their common macros alone: those of the given libraries.
function(velt_pch_host name)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Makes the precompiled headers of the test suites; compiles to nothing.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_compile_options(${name} PRIVATE ${VELT_TEST_CODE_OPTIONS})
endfunction()

# velt_listed_sources(target list property value...): gives the properties to those of the
# target's sources whose paths from the project's folder the variable `list` names.
function(velt_listed_sources target list)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative IN_LIST ${list})
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES ${ARGN})
    endif()
  endforeach()
endfunction()

# velt_speed_up_build(): unity batches and precompiled headers for the libraries, the
# executable and the test suites. Four kinds: the computing libraries (standard library only), the windows
# libraries and the executable (Qt), the test suites of the computing libraries (GoogleTest) and
# those of the windows (GoogleTest and Qt).
function(velt_speed_up_build)
  velt_targets_under(${PROJECT_SOURCE_DIR} targets)
  # A check build runs no moc: its code is Qt's, no file includes it, and only a link needs it.
  if(VELT_SYNTAX_CHECK)
    set_target_properties(${targets} PROPERTIES AUTOMOC OFF)
  endif()
  set(std_host)
  set(qt_host)
  set(test_host)
  set(qt_test_host)
  foreach(target IN LISTS targets)
    get_target_property(kind ${target} VELT_BUILD_KIND)
    if(NOT kind)
      if(target IN_LIST VELT_COMPUTING_LIBRARIES OR target STREQUAL "velt_canvas")
        set(kind computing)
      elseif(target MATCHES "^velt_" OR target STREQUAL "velt")
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "STATIC_LIBRARY" OR target STREQUAL "velt")
          set(kind windows)
        endif()
      endif()
    endif()
    if(NOT kind)
      continue()
    endif()
    if(kind STREQUAL "windows")
      target_compile_options(${target} PRIVATE ${VELT_WINDOWS_CODE_OPTIONS})
      velt_listed_sources(${target} VELT_OPTIMISED_WINDOWS_SOURCES
        COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1> SKIP_PRECOMPILE_HEADERS ON)
    endif()
    if(VELT_UNITY OR (VELT_UNITY_TESTS AND kind MATCHES "test$"))
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELT_UNITY_BATCH})
      # A batch includes the suites' files as headers, so g++ warns of every fixture of an
      # anonymous namespace that a test derives from; within one file that is sound.
      if(kind STREQUAL "test" OR kind STREQUAL "qt_test")
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
      endif()
      velt_listed_sources(${target} VELT_UNITY_ALONE SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    if(NOT VELT_PCH)
      continue()
    endif()
    if(kind STREQUAL "computing" AND NOT VELT_PCH_COMPUTING)
      continue()
    endif()
    if(kind STREQUAL "computing")
      if(NOT std_host)
        set(std_host ${target})
      endif()
      velt_precompile(${target} ${std_host} ${VELT_PCH_STD})
    elseif(kind STREQUAL "windows")
      if(NOT qt_host)
        set(qt_host ${target})
      endif()
      velt_precompile(${target} ${qt_host} ${VELT_PCH_STD} ${VELT_PCH_QT})
    elseif(kind STREQUAL "test")
      if(NOT test_host)
        set(test_host velt_pch_tests)
        velt_pch_host(${test_host} GTest::gtest)
        velt_precompile(${test_host} ${test_host} <gtest/gtest.h> ${VELT_PCH_STD} <fstream>)
      endif()
      velt_precompile(${target} ${test_host})
    elseif(kind STREQUAL "qt_test")
      # QTest stays out: its headers test the suite's own folders.
      if(NOT qt_test_host)
        set(qt_test_host velt_pch_window_tests)
        find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
        velt_pch_host(${qt_test_host} GTest::gtest Qt6::Widgets Qt6::Gui Qt6::Core Qt6::PrintSupport)
        velt_precompile(${qt_test_host} ${qt_test_host} <gtest/gtest.h> ${VELT_PCH_STD} <fstream>
          ${VELT_PCH_QT})
      endif()
      velt_precompile(${target} ${qt_test_host})
    endif()
  endforeach()
endfunction()
