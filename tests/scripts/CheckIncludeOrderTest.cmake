# The include-order check on a small tree under the real link order: it names every planted upward include and
# nothing else, and passes once they are gone.
# Usage: cmake -DROOT=<source tree> -DWORK=<scratch folder> -P tests/scripts/CheckIncludeOrderTest.cmake
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK}/tree")
file(REMOVE_RECURSE "${tree}")
file(COPY "${ROOT}/src/CMakeLists.txt" DESTINATION "${tree}/src")

# Upward includes: file, include line, the header the report names.
set(upward
  "src/shell/Planted.cpp|#include \"game/GameLoop.h\"|game/GameLoop.h"
  "src/interface/Planted.h|  #  include <shell/Input.h>|shell/Input.h"
  "src/shell/Waiting.cpp|#include \"effects/Particle.h\"|effects/Particle.h"
  "tests/audio/PlantedTest.cpp|#include \"screens/MenuScreen.h\"|screens/MenuScreen.h"
  "tests/display/sub/HelperTest.cpp|#include \"StartedProgram.h\"|StartedProgram.h")
# Includes that stay: downward, within the library, standard and unowned headers, tools, lower tests' helpers, and
# a helper of the including library's own tests that a higher library's tests also hold.
set(allowed
  "src/game/Allowed.cpp|#include \"game/GameMode.h\"\n#include \"shell/Input.h\"\n#include <map>\n#include \"gtest/gtest.h\""
  "tools/kestrova-x/Tool.cpp|#include \"screens/MenuScreen.h\""
  "tests/screens/AllowedTest.cpp|#include \"LogCapture.h\""
  "tests/display/sub/OwnTest.cpp|#include \"Own.h\""
  "tests/foundation/LogCapture.h|#pragma once"
  "tests/screens/flow/StartedProgram.h|#pragma once"
  "tests/display/Own.h|#pragma once"
  "tests/main/Own.h|#pragma once")

foreach(entry IN LISTS upward allowed)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 path)
  list(GET fields 1 text)
  file(WRITE "${tree}/${path}" "// fixture\n${text}\n")
endforeach()

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${ROOT}/scripts/CheckIncludeOrder.cmake
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")
run_check(code report)
if(code EQUAL 0)
  string(APPEND failures "the planted tree passed\n")
endif()
foreach(entry IN LISTS upward)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 path)
  list(GET fields 2 header)
  string(FIND "${report}" "${path}: " at)
  string(FIND "${report}" "includes ${header} of" named)
  if(at LESS 0 OR named LESS 0)
    string(APPEND failures "not reported: ${path} including ${header}\n")
  endif()
endforeach()
foreach(entry IN LISTS allowed)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 path)
  string(FIND "${report}" "${path}:" at)
  if(at GREATER_EQUAL 0)
    string(APPEND failures "reported although allowed: ${path}\n")
  endif()
endforeach()
if(NOT report MATCHES "5 include\\(s\\) reach a library above")
  string(APPEND failures "the count of upward includes is not 5\n")
endif()

foreach(entry IN LISTS upward)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 path)
  file(REMOVE "${tree}/${path}")
endforeach()
run_check(code clean)
if(NOT code EQUAL 0)
  string(APPEND failures "the tree without them failed:\n${clean}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}--- report on the planted tree:\n${report}")
endif()
message("${report}")
