# cmake -DCommitted=<table> -DRegenerated=<table> -P CheckEmbeddedConfig.cmake
# Fails, and drops the regenerated table so the next build checks again, when the committed payload table
# differs from the one just generated from Config/.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${Regenerated} ${Committed} RESULT_VARIABLE Differs)
if(Differs)
  file(REMOVE ${Regenerated})
  message(FATAL_ERROR "${Committed} does not match Config/: run scripts/refresh-payloads.sh and commit the result")
endif()
