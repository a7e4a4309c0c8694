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

# vantiro_add_test(NAME SOURCES a.cpp ... [LIBS ...] [GUI] [LABELS ...])
# A GUI test runs under Xvfb and carries the label "gui".
function(vantiro_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vantiro_test_support GTest::gtest GTest::gmock)
  if(T_GUI)
    target_link_libraries(${name} PRIVATE vantiro_gui_test_main)
    add_test(NAME ${name}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-test-home.sh
                     xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS "gui;${T_LABELS}")
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-test-home.sh $<TARGET_FILE:${name}>)
    if(T_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;VANTIRO_DATA_DIR=${CMAKE_SOURCE_DIR}/data")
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

# Every test_*.cpp of the calling folder is one test program; one that includes a wx header is a
# GUI test. LIBS are linked to each.
function(vantiro_folder_tests)
  cmake_parse_arguments(T "" "" "LIBS;GUI_LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(source IN LISTS tests)
    get_filename_component(stem ${source} NAME_WE)
    file(STRINGS ${source} wx_includes REGEX "^#include <wx/")
    if(wx_includes)
      if(VANTIRO_BUILD_GUI)
        vantiro_add_test(${folder}_${stem} SOURCES ${source} LIBS vantiro_core ${T_LIBS} ${T_GUI_LIBS} GUI)
      endif()
    else()
      vantiro_add_test(${folder}_${stem} SOURCES ${source} LIBS vantiro_core ${T_LIBS})
    endif()
  endforeach()
endfunction()
