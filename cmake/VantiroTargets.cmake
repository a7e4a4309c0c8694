# Helpers shared by every folder's CMakeLists.txt.

# Adds every sub-folder of DIR that has a CMakeLists.txt, in name order.
function(vantiro_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(child STREQUAL "support" AND dir STREQUAL "tests")
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

include(GoogleTest)

# Compile settings of every test-only target. The tests' own code is built at -O0: it need not be fast
# and builds in a good deal less time, while the code it tests keeps the build's flags. Their
# precompiled headers need ccache's leave to be cached.
function(vantiro_test_target_settings target)
  target_compile_options(${target} PRIVATE -O0)
  if(CCACHE_PROGRAM)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CCACHE_PROGRAM}")
  endif()
endfunction()

# vantiro_add_test(NAME PREFIX prefix SOURCES a.cpp ... [LIBS ...] [GUI] [LABELS ...])
# One test program; ctest gets one entry per test case (named PREFIX.Suite.Case), each run in a process
# of its own with a fresh test home. A GUI test program runs under Xvfb and its cases carry the label
# "gui"; its main lists the cases without a display.
function(vantiro_add_test name)
  cmake_parse_arguments(T "GUI" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  vantiro_test_target_settings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vantiro_test_support GTest::gtest GTest::gmock)
  set(launcher ${CMAKE_SOURCE_DIR}/scripts/with-test-home.sh)
  set(labels ${T_LABELS})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE vantiro_gui_test_main)
    target_precompile_headers(${name} REUSE_FROM vantiro_gui_test_pch)
    list(APPEND launcher xvfb-run -a -s "-screen 0 1280x1024x24")
    list(APPEND labels gui)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    target_precompile_headers(${name} REUSE_FROM vantiro_test_pch)
  endif()
  # The launcher runs both the listing of the cases and each case.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}." TEST_LIST ${name}_CASES DISCOVERY_TIMEOUT 120)
  # Properties whose values are lists cannot pass through gtest_discover_tests: a file that ctest reads
  # after the list of cases sets them.
  set(environment
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      "VANTIRO_DATA_DIR=${CMAKE_SOURCE_DIR}/data")
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  set(script "if(DEFINED ${name}_CASES)\n  set_tests_properties(\${${name}_CASES} PROPERTIES\n")
  string(APPEND script "    ENVIRONMENT [==[${environment}]==]\n")
  if(labels)
    string(APPEND script "    LABELS [==[${labels}]==]\n")
  endif()
  string(APPEND script "  )\nendif()\n")
  file(WRITE ${properties_file} "${script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

# Adds the .cpp files of the calling folder: a file that includes a wx header goes to the GUI target
# (when given and the GUI is built), every other file to vantiro_core. Files listed after EXCLUDE are
# left to the folder's own targets.
function(vantiro_folder_sources gui_target)
  cmake_parse_arguments(S "" "" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME)
    if(name IN_LIST S_EXCLUDE)
      continue()
    endif()
    file(STRINGS ${source} wx_includes REGEX "^#include <wx/")
    if(wx_includes)
      if(VANTIRO_BUILD_GUI AND gui_target)
        target_sources(${gui_target} PRIVATE ${source})
      endif()
    else()
      target_sources(vantiro_core PRIVATE ${source})
    endif()
  endforeach()
endfunction()

# The test_*.cpp files of the calling folder make two test programs: <folder>_tests of the window-free
# ones and <folder>_gui_tests of those that include a wx header. LIBS are linked to both, GUI_LIBS to
# the GUI one.
function(vantiro_folder_tests)
  cmake_parse_arguments(T "" "" "LIBS;GUI_LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(core_tests)
  set(gui_tests)
  foreach(source IN LISTS tests)
    file(STRINGS ${source} wx_includes REGEX "^#include <wx/")
    if(wx_includes)
      list(APPEND gui_tests ${source})
    else()
      list(APPEND core_tests ${source})
    endif()
  endforeach()
  if(core_tests)
    vantiro_add_test(${folder}_tests PREFIX ${folder} SOURCES ${core_tests} LIBS vantiro_core ${T_LIBS})
  endif()
  if(gui_tests AND VANTIRO_BUILD_GUI)
    vantiro_add_test(${folder}_gui_tests PREFIX ${folder} SOURCES ${gui_tests}
                     LIBS vantiro_core ${T_LIBS} ${T_GUI_LIBS} GUI)
  endif()
endfunction()
