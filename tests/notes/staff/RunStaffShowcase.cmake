# One host run of a showcase (SCENE, files named by NAME) at SIZE: the checker writes the script, the
# host plays it headless into OUT (screenshots and printed lines), then the checker compares them.
# Expects HOST, CHECK, SCENE, NAME, SIZE and OUT.
set(work ${OUT}/${NAME}-${SIZE}-writable)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(script ${OUT}/${NAME}-${SIZE}.script)
set(printed ${OUT}/${NAME}-${SIZE}.txt)
execute_process(COMMAND ${CHECK} script ${NAME} ${SIZE} ${OUT} OUTPUT_FILE ${script} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "no script for ${NAME} at ${SIZE}")
endif()
execute_process(COMMAND ${HOST} --headless --size ${SIZE} --writable ${work}/ --script ${script} --open ${SCENE}
                OUTPUT_FILE ${printed} ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 180)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "melvarin --open ${SCENE} at ${SIZE} ended with ${result}: ${errors}")
endif()
execute_process(COMMAND ${CHECK} check ${NAME} ${SIZE} ${OUT} ${printed} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the ${SCENE} showcase at ${SIZE} does not show what it should (see above)")
endif()
file(REMOVE_RECURSE ${work})
