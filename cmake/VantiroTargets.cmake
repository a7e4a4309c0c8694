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

# A target that makes or uses a precompiled header needs ccache's leave to be cached.
function(vantiro_pch_cache_settings target)
  if(CCACHE_PROGRAM)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CCACHE_PROGRAM}")
  endif()
endfunction()

# The fuzzer's coverage hooks, in a fuzz build, for a window-free library that fuzz targets run.
function(vantiro_fuzz_coverage target)
  if(VANTIRO_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# Compile settings of every test-only target. The tests' own code is built at -O0: it need not be fast
# and builds in a good deal less time, while the code it tests keeps the build's flags. In the ASan +
# UBSan build the tests' own code goes uninstrumented: the sanitizers watch the code under test, and
# instrumenting the test bodies too made them take several times as long to compile. ThreadSanitizer
# keeps them instrumented, because a race can run through a test's own reads.
function(vantiro_test_target_settings target)
  target_compile_options(${target} PRIVATE -O0)
  if(VANTIRO_SANITIZE OR VANTIRO_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
  vantiro_pch_cache_settings(${target})
endfunction()

# vantiro_add_test(NAME PREFIX prefix SOURCES a.cpp ... [LIBS ...] [GUI] [LABELS ...])
# One test program; ctest gets one entry per test suite (named PREFIX.Suite), each run in a process of
# its own with a fresh test home, so the suites run side by side without paying a process, a display
# and a window toolkit for every case. A GUI test program runs under Xvfb and its suites carry the
# label "gui"; its main lists the cases without a display.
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
  # ASan's defaults cost the window tests most of their time: it records 30 frames of every allocation's
  # stack (five still show where a block came from), and its 256 MB quarantine of freed blocks kept the
  # toolkit's short-lived bitmaps from being reused, so that every one cost fresh pages; 16 MB halved the
  # time of a view test. In the window tests the leak checker's tracer now and then crashed at exit while
  # GTK's own threads were ending, failing a suite that had passed; the window-free tests keep the check.
  set(asan_options "malloc_context_size=5:quarantine_size_mb=16")
  if(T_GUI)
    string(APPEND asan_options ":detect_leaks=0")
  endif()
  set(environment
      "ASAN_OPTIONS=${asan_options}"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      "VANTIRO_DATA_DIR=${CMAKE_SOURCE_DIR}/data")
  # After each build the program lists its suites into a ctest file, which ctest reads when it exists.
  set(config ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_config.cmake)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(WRITE ${config}
    "set(PREFIX [==[${T_PREFIX}]==])\n"
    "set(LAUNCHER [==[${launcher}]==])\n"
    "set(ENVIRONMENT [==[${environment}]==])\n"
    "set(LABELS [==[${labels}]==])\n"
    "set(WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "set(CTEST_FILE [==[${ctest_file}]==])\n")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}> -D CONFIG=${config}
            -P ${CMAKE_SOURCE_DIR}/cmake/VantiroSuiteTests.cmake
    BYPRODUCTS ${ctest_file} VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n  include([==[${ctest_file}]==])\n"
    "else()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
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
