# After the run: cmake -DDATA=FOLDER -P CheckTestData.cmake fails when a test wrote into the shared data folder (a file
# added, removed or changed since GenerateTestData.cmake wrote FOLDER.sha1), so that no test leans on another's change.
include(${CMAKE_CURRENT_LIST_DIR}/TestDataHashes.cmake)
if(NOT EXISTS "${DATA}.sha1")
  message(FATAL_ERROR "${DATA}.sha1 is missing: the fixture generated_data did not run")
endif()
file(READ "${DATA}.sha1" before)
test_data_hashes("${DATA}" after)
if(NOT before STREQUAL after)
  file(WRITE "${DATA}.after.sha1" "${after}")
  execute_process(COMMAND diff "${DATA}.sha1" "${DATA}.after.sha1")
  message(FATAL_ERROR "a test changed the shared data folder ${DATA} (above: < as written, > as left); a test that "
    "changes data works on a copy")
endif()
