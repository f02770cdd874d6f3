# The free-play, sound-test, competition and duel host check (cmake -P): three takes recorded and
# saved, the sound test answered, a competition without taps and the duel lobby's PLAY in the real
# program, each from a fresh writable directory; then the helper reads what the runs left.
# Inputs: MELVARIN, CHECK (the helper), SEED (the game-mode helper that seeds settings), WORK
# (scratch directory), SCREENS, SCRIPTS (the scripts).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${SCREENS})

# Runs the program on SCRIPTS/<script>.txt opening `scene`, with fresh settings in WORK/<script>.
function(run_scene script scene)
  file(MAKE_DIRECTORY ${WORK}/${script})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MELVARIN_AUDIO=offline MELVARIN_PLAY_LOG=${WORK}/${script}.log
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
# A total of 1000 and the app already rated, as the game-mode check seeds them.
file(MAKE_DIRECTORY ${WORK}/competition)
execute_process(COMMAND ${SEED} seed ${WORK}/competition RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "seeding the competition failed")
endif()
run_scene(competition competition)
check_step(competition ${WORK}/competition ${WORK})
run_scene(duel duel)
check_step(duel ${WORK})
file(GLOB shots ${WORK}/*.png)
file(COPY ${shots} DESTINATION ${SCREENS})
