# The batch command of the real program against committed tables.
if(TARGET kinemax)
  add_test(NAME e2e_batch_tables
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/batch/run-batch.sh $<TARGET_FILE:kinemax>)
  # A run stopped by a signal keeps every whole row it computed.
  add_test(NAME e2e_batch_stopped
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/batch/stop-batch.sh $<TARGET_FILE:kinemax>)
  # Without a glyph set a batch runs and the window does not.
  add_test(NAME e2e_batch_no_glyph_set
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/batch/noglyph-batch.sh $<TARGET_FILE:kinemax>
                   ${KINEMAX_DATA_DIR})
  set_tests_properties(e2e_batch_no_glyph_set PROPERTIES SKIP_RETURN_CODE 77)
  # The sanitizers reserve far more address space than the limit allows.
  if(NOT KINEMAX_SANITIZE)
    add_test(NAME e2e_batch_out_of_memory
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/batch/oom-batch.sh $<TARGET_FILE:kinemax>)
  endif()
endif()
