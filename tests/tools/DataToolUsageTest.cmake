# kestrova-data's command line: help on request, and an option it does not know refused before anything is written.
# Usage: cmake -DTOOL=<kestrova-data> -DWORK=<scratch folder> -P tests/tools/DataToolUsageTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Arguments (comma-separated), exit status, what stdout and stderr must match, a folder that must not appear.
set(cases
  "--help|0|^usage: kestrova-data FOLDER .*\n  WriteFolderSkeleton\n|^$|--help"
  "-h|0|^usage: kestrova-data FOLDER|^$|-h"
  "--bogus|2|^$|^kestrova-data: unknown option --bogus\nusage: kestrova-data FOLDER|--bogus"
  "out,-x|2|^$|unknown option -x\n|out"
  "out,WriteFonts,--help|0|^usage: |^$|out"
  "|2|^$|^usage: kestrova-data FOLDER|")

set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 arguments)
  list(GET fields 1 expectedStatus)
  list(GET fields 2 expectedOut)
  list(GET fields 3 expectedErr)
  list(GET fields 4 absent)
  string(REPLACE "," ";" arguments "${arguments}")
  execute_process(COMMAND "${TOOL}" ${arguments} WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(name "kestrova-data ${arguments}")
  if(NOT status STREQUAL expectedStatus)
    string(APPEND failures "${name}: status ${status}, not ${expectedStatus}\n")
  endif()
  if(NOT out MATCHES "${expectedOut}")
    string(APPEND failures "${name}: stdout does not match ${expectedOut}:\n${out}\n")
  endif()
  if(NOT err MATCHES "${expectedErr}")
    string(APPEND failures "${name}: stderr does not match ${expectedErr}:\n${err}\n")
  endif()
  if(absent AND EXISTS "${WORK}/${absent}")
    string(APPEND failures "${name}: wrote ${absent}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
