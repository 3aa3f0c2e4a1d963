# The data folder every test program of a run shares: cmake -DTOOL=kestrova-data -DDATA=FOLDER -P GenerateTestData.cmake
# writes it afresh, whole, and beside it FOLDER.sha1, the hash of every file in it, for CheckTestData.cmake.
file(REMOVE_RECURSE "${DATA}" "${DATA}.sha1")
execute_process(COMMAND "${TOOL}" "${DATA}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the data generator failed: ${status}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/TestDataHashes.cmake)
test_data_hashes("${DATA}" hashes)
file(WRITE "${DATA}.sha1" "${hashes}")
