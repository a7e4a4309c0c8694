# Run after a test program is built: lists its test suites and writes a ctest file with one entry per
# suite (PREFIX.Suite), run as `LAUNCHER program --gtest_filter=Suite.*`.
# TEST_EXECUTABLE comes on the command line, the rest from the program's CONFIG file: PREFIX, LAUNCHER,
# ENVIRONMENT, LABELS, WORKING_DIRECTORY, CTEST_FILE.
include("${CONFIG}")
# The listing runs with the tests' environment (leak suppressions under the sanitizers).
foreach(variable IN LISTS ENVIRONMENT)
  if(variable MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # A suite's line starts at the margin and ends its name with a dot; its cases are indented.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(test "${PREFIX}.${suite}")
    string(APPEND script "add_test([==[${test}]==]")
    foreach(part IN LISTS LAUNCHER)
      string(APPEND script " [==[${part}]==]")
    endforeach()
    string(APPEND script " [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n")
    string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
                         " ENVIRONMENT [==[${ENVIRONMENT}]==]")
    if(LABELS)
      string(APPEND script " LABELS [==[${LABELS}]==]")
    endif()
    string(APPEND script ")\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
