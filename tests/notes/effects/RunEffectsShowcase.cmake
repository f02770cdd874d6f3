# Runs `melvarin --open effects` headless at SIZE, keeps its screenshot and printed lines in OUT, and
# hands both to the checker. Called as: cmake -DHOST= -DCHECK= -DSIZE= -DOUT= -P this file.
set(shot ${OUT}/effects-${SIZE}.png)
set(log ${OUT}/effects-${SIZE}.log)
set(work ${OUT}/effects-${SIZE}.run)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/writable)
file(REMOVE ${shot} ${log})
# Frame 70 (1.17 s): the meters were fed for the first second and every timed sprite is on screen.
file(WRITE ${work}/script.txt "at 70 screenshot ${shot}\n")
execute_process(COMMAND ${HOST} --headless --size ${SIZE} --writable ${work}/writable --script ${work}/script.txt
                        --open effects
                OUTPUT_FILE ${log} ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 100)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "melvarin --open effects at ${SIZE} failed (${result}): ${errors}")
endif()
execute_process(COMMAND ${CHECK} ${shot} ${log} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the effects showcase at ${SIZE} does not look right (see above)")
endif()
file(REMOVE_RECURSE ${work})
