# The free-play host check (cmake -P): three takes recorded and saved in the real program from a
# fresh writable directory, then the helper reads what they left.
# Inputs: MELVARIN, CHECK (the helper), WORK (scratch directory), SCREENS, SCRIPTS (the scripts).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/writable ${SCREENS})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env MELVARIN_AUDIO=offline
          ${MELVARIN} --headless --lang en --size 480x800 --writable ${WORK}/writable
          --script ${SCRIPTS}/solo-takes.txt --open solo
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the free-play run failed (${rc})")
endif()
execute_process(COMMAND ${CHECK} takes ${WORK}/writable ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "solo check failed")
endif()
file(GLOB shots ${WORK}/*.png)
file(COPY ${shots} DESTINATION ${SCREENS})
