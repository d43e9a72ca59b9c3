# ctest -P script: runs COMMAND (a list) and passes only when it fails with an output that matches
# EXPECTED; WILL_FAIL alone would accept any failure, a crash included.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the command succeeded:\n${output}")
endif()
if(NOT output MATCHES "${EXPECTED}")
  message(FATAL_ERROR "the command failed (${result}) without \"${EXPECTED}\":\n${output}")
endif()
