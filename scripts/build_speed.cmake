# What keeps a build from nothing short (./test on two cores with an empty ccache): the Qt,
# GoogleTest and standard headers that most files include are compiled once per kind of
# target (precompiled headers), the files of each library and test suite are compiled in
# batches (unity build), so the headers' inline functions are compiled once per batch instead
# of once per file, and the sanitizer build optimises and describes its code for the debugger
# a step less. Included by the top-level CMakeLists.txt; velt_speed_up_build() is called
# there once every target is defined.

option(VELT_PCH "Precompile the Qt, GoogleTest and standard headers most files include" ON)
option(VELT_UNITY "Compile the files of each library and test suite in batches (unity build)" ON)
set(VELT_UNITY_BATCH 8 CACHE STRING "Files per batch of a unity build")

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
# libraries under test (they keep -O1). velt_add_test gives it to every suite.
set(VELT_TEST_CODE_OPTIONS)
if(VELT_SANITIZE AND NOT VELT_FULL_DEBUG_INFO)
  set(VELT_TEST_CODE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O0>)
endif()

# ccache caches the files that use a precompiled header only when it may ignore the header's
# time stamps and the macros it defines (the header is made in the same build, just before).
if(CCACHE_PROGRAM AND VELT_PCH)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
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
# `unity_batches_share_no_names` (scripts/unity_check.py) names the files that need to be
# here: those with such a name in common with another file of their target, a macro left
# defined, or a `using namespace` of file scope. A name that collides with a name of another
# file's headers stops the build of the batch, which names the file to list here too.
set(VELT_UNITY_ALONE
  analysis/calc/synthesis_task.cpp
  analysis/windows/par_sintez.cpp
  engine/dynamics.cpp
  engine/reactions.cpp
  engine/spatial_solvers.cpp
  engine/spatial_solvers3.cpp
  engine/vector_links.cpp
  graphs/calc/curve_points.cpp
  graphs/windows/graph_window.cpp
  input/calc/kinem_model_edit.cpp
  input/windows/argument_dop.cpp
  input/windows/fields_world.cpp
  input/windows/force_mod.cpp
  input/windows/kinem_mod.cpp
  input/windows/moments_mod.cpp
  input/windows/time_mod.cpp
  input/windows/time_mod_dop.cpp
  model/model_folder.cpp
  model/model_import.cpp
  model/param_codes.cpp
  model/series3.cpp
  model/text_utils.cpp
  modules/calc/chamber_force.cpp
  modules/calc/compressor.cpp
  modules/calc/engine_cycle.cpp
  modules/calc/law14.cpp
  modules/windows/adin_form.cpp
  modules/windows/compressor_commands.cpp
  modules/windows/compressor_form.cpp
  modules/windows/dvs_form.cpp
  modules/windows/dvs_form1.cpp
  modules/windows/law14_form.cpp
  modules/windows/prn_form_n14.cpp
  modules/windows/rch_form.cpp
  plan/calc/plan_geometry.cpp
  plan/calc/scheme_cylinder.cpp
  plan/calc/structural_scheme.cpp
  platform/text_fit.cpp
  reports/RTF/report_sections_graphs.cpp
  reports/RTF/report_sections_kinematics.cpp
  reports/RTF/report_sections_model.cpp
  reports/text/screen_report.cpp
  reports/text/text_report.cpp
  shell/windows/color_vc.cpp
  shell/windows/date_n_vvod.cpp
  shell/windows/date_n_vvod0.cpp
  shell/windows/legend.cpp
  shell/windows/open_base.cpp
  shell/windows/points_tools.cpp
  shell/windows/tek_dop_form.cpp
  tests/analysis/variant_result_test.cpp
  tests/engine/contour_closure_test.cpp
  tests/engine/coupled_contours_test.cpp
  tests/engine/dynamics_test.cpp
  tests/engine/link_regressions_test.cpp
  tests/engine/mass_centre_test.cpp
  tests/engine/mechanisms_test.cpp
  tests/engine/point_kinematics_test.cpp
  tests/engine/reactions_test.cpp
  tests/engine/runs_test.cpp
  tests/engine/solve_position_test.cpp
  tests/engine/spatial_solvers_test.cpp
  tests/engine/tracks_test.cpp
  tests/engine/vector_links_test.cpp
  tests/graphs/curve_points_test.cpp
  tests/input/windows/arguments_window_test.cpp
  tests/model/color_table_test.cpp
  tests/model/field_world_test.cpp
  tests/model/model_folder_test.cpp
  tests/model/records_test.cpp
  tests/model/text_utils_test.cpp
  tests/model/units_test.cpp
  tests/modules/engine_cycle_test.cpp
  tests/modules/windows/dvs_form_test.cpp
  tests/reports/report_files_test.cpp
  tests/reports/report_graph_sets_test.cpp
  tests/reports/report_sections_test.cpp
  tests/reports/report_sums_test.cpp
  tests/reports/report_walk_test.cpp
  tests/reports/rtf_report_test.cpp
  tests/reports/rtf_sections_test.cpp
  tests/reports/text_report_test.cpp
  tests/reports/windows/report_windows_test.cpp
  tests/reports/windows/rtf_window_test.cpp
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

# velt_speed_up_build(): unity batches and precompiled headers for the libraries, the
# executable and the test suites. Four kinds: the computing libraries (standard library only), the windows
# libraries and the executable (Qt), the test suites of the computing libraries (GoogleTest) and
# those of the windows (GoogleTest and Qt).
function(velt_speed_up_build)
  velt_targets_under(${PROJECT_SOURCE_DIR} targets)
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
    if(VELT_UNITY)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELT_UNITY_BATCH})
      # A batch includes the suites' files as headers, so g++ warns of every fixture of an
      # anonymous namespace that a test derives from; within one file that is sound.
      if(kind STREQUAL "test" OR kind STREQUAL "qt_test")
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
      endif()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
        if(relative IN_LIST VELT_UNITY_ALONE)
          set_source_files_properties(${source} TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
    if(NOT VELT_PCH)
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
