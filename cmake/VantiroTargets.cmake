# Helpers shared by every folder's CMakeLists.txt.

# Adds every sub-folder of DIR that has a CMakeLists.txt, in name order (src/platform first).
function(vantiro_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  # src/platform first: the other floors' libraries reuse its precompiled headers.
  if(dir STREQUAL "src" AND "platform" IN_LIST children)
    list(REMOVE_ITEM children platform)
    list(PREPEND children platform)
  endif()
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

# vantiro_floor(NAME [FOLDERS folder ...] [BELOW floor ...] [EXCLUDE file ...])
# The libraries of the calling folder's floor, from its .cpp files (a new file joins without a CMake edit):
# vantiro_NAME_core holds the files that include no wx header and links the window-free libraries of the
# floors BELOW; vantiro_NAME holds the files that include a wx header (only when the GUI is built) and links
# vantiro_NAME_core and the floors BELOW. A part without files is an interface library that only links.
# FOLDERS names subfolders whose .cpp files belong to the floor too. Files listed after EXCLUDE are left to the folder's own targets. In the layer check build each library is
# shared and linked with -Wl,--no-undefined, so a reference to a floor above (or to the window part from
# the window-free one) fails to link.
function(vantiro_floor name)
  cmake_parse_arguments(F "" "" "FOLDERS;BELOW;EXCLUDE" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS F_FOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  set(core_sources)
  set(window_sources)
  foreach(source IN LISTS sources)
    get_filename_component(file ${source} NAME)
    if(file IN_LIST F_EXCLUDE)
      continue()
    endif()
    file(STRINGS ${source} wx_includes REGEX "^#include <wx/")
    if(wx_includes)
      list(APPEND window_sources ${source})
    else()
      list(APPEND core_sources ${source})
    endif()
  endforeach()
  list(TRANSFORM F_BELOW PREPEND vantiro_ OUTPUT_VARIABLE below)
  list(TRANSFORM below APPEND _core OUTPUT_VARIABLE below_core)

  set(core vantiro_${name}_core)
  if(core_sources)
    add_library(${core} ${VANTIRO_LIBRARY_KIND} ${core_sources})
    target_link_libraries(${core} PUBLIC ${below_core})
    # One precompiled header of the standard library serves every window-free library.
    if(name STREQUAL "platform")
      target_precompile_headers(${core} PRIVATE ${VANTIRO_STD_HEADERS})
    else()
      target_precompile_headers(${core} REUSE_FROM vantiro_platform_core)
    endif()
    vantiro_pch_cache_settings(${core})
    vantiro_fuzz_coverage(${core})
    # A shared library's <target>_EXPORTS definition would make the shared precompiled header unusable.
    set_target_properties(${core} PROPERTIES DEFINE_SYMBOL "")
  else()
    add_library(${core} INTERFACE)
    target_link_libraries(${core} INTERFACE ${below_core})
  endif()

  set(window vantiro_${name})
  if(VANTIRO_BUILD_GUI AND window_sources)
    add_library(${window} ${VANTIRO_LIBRARY_KIND} ${window_sources})
    target_link_libraries(${window} PUBLIC ${core} ${below})
    # Likewise one of the standard library and wx serves every window library.
    if(name STREQUAL "platform")
      target_precompile_headers(${window} PRIVATE ${VANTIRO_STD_HEADERS} <wx/wx.h>)
    else()
      target_precompile_headers(${window} REUSE_FROM vantiro_platform)
    endif()
    vantiro_pch_cache_settings(${window})
    set_target_properties(${window} PROPERTIES DEFINE_SYMBOL "")
  elseif(VANTIRO_BUILD_GUI)
    add_library(${window} INTERFACE)
    target_link_libraries(${window} INTERFACE ${core} ${below})
  else()
    add_library(${window} INTERFACE)
    target_link_libraries(${window} INTERFACE ${core})
  endif()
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

# vantiro_floor_link_checks(library ...)
# Links the objects of each given library once more, as a shared library <library>_links built with
# -Wl,--no-undefined against the <library>_links of the libraries it links (other libraries as they are):
# a reference from a floor to one above it, or from a window-free library to window code, then fails to
# link. Only links: the objects are the build's own, so the check costs no compile. The objects are
# position-independent executable code, which may go into a shared library once its own symbols bind
# locally (-Bsymbolic); the sanitizer runtime is linked as the shared one, which a library may name.
function(vantiro_floor_link_checks)
  set(checked ${ARGN})
  foreach(library IN LISTS checked)
    get_target_property(kind ${library} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${library} LINK_LIBRARIES)
    endif()
    set(mapped)
    foreach(link IN LISTS links)
      if(link IN_LIST checked)
        list(APPEND mapped ${link}_links)
      elseif(link)
        list(APPEND mapped ${link})
      endif()
    endforeach()
    set(check ${library}_links)
    if(kind STREQUAL "INTERFACE_LIBRARY")
      add_library(${check} INTERFACE)
      target_link_libraries(${check} INTERFACE ${mapped})
      continue()
    endif()
    add_library(${check} SHARED $<TARGET_OBJECTS:${library}>)
    target_link_libraries(${check} PUBLIC ${mapped})
    target_link_options(${check} PRIVATE -Wl,--no-undefined -Wl,-Bsymbolic)
    if((VANTIRO_SANITIZE OR VANTIRO_FUZZ OR VANTIRO_TSAN) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_link_options(${check} PRIVATE -shared-libsan)
    endif()
    set_target_properties(${check} PROPERTIES LINKER_LANGUAGE CXX
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floor_links)
  endforeach()
endfunction()

# vantiro_gcc_false_positive(WARNING file ...)
# Turns off one GCC warning for the named files of the calling folder, and only with GCC 12 or later:
# for a warning about the standard library's own code inlined into ours, where our code is right. The
# caller says why beside the call.
function(vantiro_gcc_false_positive warning)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-${warning})
  endif()
endfunction()
