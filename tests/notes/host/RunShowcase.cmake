# Runs the notes showcase headless with a script and hands its printed lines and screenshots to the checker.
# Variables: HOST, CHECK, CASE, SIZE (WxH), OPEN (the --open argument), SCRIPT, FRAMES, LINES, SHOTS (PNG;FRAME;...).
execute_process(COMMAND ${HOST} --headless --size ${SIZE} --frames ${FRAMES} --script ${SCRIPT} --open ${OPEN}
                OUTPUT_FILE ${LINES} ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the showcase run failed (${result}): ${errors}")
endif()
string(REPLACE "x" ";" dims ${SIZE})
execute_process(COMMAND ${CHECK} ${CASE} ${LINES} ${dims} ${SHOTS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the showcase check of ${CASE} at ${SIZE} failed; lines in ${LINES}")
endif()
