# One host run of the keyboards showcase at SIZE: the checker writes the script, the host plays it
# headless into OUT (screenshots and printed lines), then the checker compares what came out.
# Expects HOST, CHECK, SIZE and OUT.
file(MAKE_DIRECTORY ${OUT}/keyboards-${SIZE}-writable)
set(script ${OUT}/keyboards-${SIZE}.script)
set(printed ${OUT}/keyboards-${SIZE}.txt)
execute_process(COMMAND ${CHECK} script ${SIZE} OUTPUT_FILE ${script} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "no script for ${SIZE}")
endif()
execute_process(COMMAND ${HOST} --headless --size ${SIZE} --writable ${OUT}/keyboards-${SIZE}-writable/
                        --script ${script} --open keyboards
                WORKING_DIRECTORY ${OUT} OUTPUT_FILE ${printed} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the host ended with ${result}")
endif()
execute_process(COMMAND ${CHECK} check ${SIZE} ${printed} ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the keyboards showcase at ${SIZE} does not show what it should")
endif()
