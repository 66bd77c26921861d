# The batch command of the real program against committed tables.
if(TARGET kinemax)
  add_test(NAME e2e_batch_tables
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/batch/run-batch.sh $<TARGET_FILE:kinemax>)
endif()
