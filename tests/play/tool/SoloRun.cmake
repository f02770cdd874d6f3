# The free-play and sound-test host check (cmake -P): three takes recorded and saved in the real
# program, and the sound test answered, each from a fresh writable directory; then the helper reads
# what the runs left.
# Inputs: MELVARIN, CHECK (the helper), WORK (scratch directory), SCREENS, SCRIPTS (the scripts).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${SCREENS})

# Runs the program on SCRIPTS/<script>.txt opening `scene`, with fresh settings in WORK/<script>.
function(run_scene script scene)
  file(MAKE_DIRECTORY ${WORK}/${script})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MELVARIN_AUDIO=offline
            ${MELVARIN} --headless --lang en --size 480x800 --writable ${WORK}/${script}
            --script ${SCRIPTS}/${script}.txt --open ${scene}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${script} run failed (${rc})")
  endif()
endfunction()

# Runs a helper step; any failed check fails the test.
function(check_step)
  execute_process(COMMAND ${CHECK} ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "solo check ${ARGV0} failed")
  endif()
endfunction()

run_scene(solo-takes solo)
check_step(takes ${WORK}/solo-takes ${WORK})
run_scene(tutorial tutorial)
check_step(tutorial ${WORK})
file(GLOB shots ${WORK}/*.png)
file(COPY ${shots} DESTINATION ${SCREENS})
