# One headless host run checked by a helper: the MAKE_SCRIPT command prints the script into SCRIPT (or
# SCRIPT is already written), the host plays it with a fresh writable folder, then the CHECK command
# reads what came out. Commands and FRESH (files removed first) are "|"-separated. Expects HOST, SIZE,
# OPEN, OUT (working folder), WORK (writable folder), SCRIPT, PRINTED, CHECK and TIMEOUT.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(REPLACE "|" ";" fresh "${FRESH}")
file(REMOVE ${PRINTED} ${fresh})
if(MAKE_SCRIPT)
  string(REPLACE "|" ";" make_script "${MAKE_SCRIPT}")
  execute_process(COMMAND ${make_script} OUTPUT_FILE ${SCRIPT} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "no script for ${OPEN} at ${SIZE}")
  endif()
endif()
execute_process(COMMAND ${HOST} --headless --size ${SIZE} --writable ${WORK}/ --script ${SCRIPT} --open ${OPEN}
                WORKING_DIRECTORY ${OUT} OUTPUT_FILE ${PRINTED} ERROR_VARIABLE errors RESULT_VARIABLE result
                TIMEOUT ${TIMEOUT})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "melvarin --open ${OPEN} at ${SIZE} ended with ${result}: ${errors}")
endif()
string(REPLACE "|" ";" check "${CHECK}")
execute_process(COMMAND ${check} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the ${OPEN} showcase at ${SIZE} does not show what it should (see above)")
endif()
file(REMOVE_RECURSE ${WORK})
