# cmake -DPROGRAM=<GoogleTest program> -DOUTPUT=<file> -P ListTestSuites.cmake: writes the program's test suites to
# OUTPUT as `set(SUITES ...)`, for the test declarations of kestrova_test(... ONE_PROCESS_PER_SUITE).
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # A suite's line starts at the margin ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."); its tests are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${PROGRAM} lists no test suite:\n${listing}")
endif()
file(WRITE "${OUTPUT}" "set(SUITES \"${suites}\")\n")
