# The game-mode host check (cmake -P): a demonstration, a planned played run, a run without taps and
# a short keyboard-style run of album 3's song 9 in the real program, each from freshly seeded settings.
# Inputs: MELVARIN, CHECK (the helper), WORK (scratch directory), SCREENS, SCRIPTS (this folder).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${SCREENS})

# Runs the program on `script` with fresh settings in WORK/<name>, logging to WORK/<name>.log.
function(run_game name script)
  set(writable ${WORK}/${name})
  file(MAKE_DIRECTORY ${writable})
  execute_process(COMMAND ${CHECK} seed ${writable} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "seeding ${name} failed")
  endif()
  # The leak checker trips over the GL driver's thread-local storage in the host; the unit tests check leaks.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MELVARIN_AUDIO=offline MELVARIN_PLAY_LOG=${WORK}/${name}.log LP_NUM_THREADS=0
            "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0"
            ${MELVARIN} --headless --lang en --size 480x800 --writable ${writable} --script ${script} --open play:3:9
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} run failed (${rc})")
  endif()
endfunction()

# Runs a helper step; any failed check fails the test.
function(check_step)
  execute_process(COMMAND ${CHECK} ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gamemode check ${ARGV0} failed")
  endif()
endfunction()

run_game(learn ${SCRIPTS}/gamemode-learn.txt)
check_step(plan ${WORK}/learn.log ${WORK}/pass-script.txt ${WORK}/pass-expected.txt)
run_game(pass ${WORK}/pass-script.txt)
check_step(check-pass ${WORK}/pass.log ${WORK}/pass-expected.txt ${WORK}/pass)
run_game(fail ${SCRIPTS}/gamemode-fail.txt)
check_step(check-fail ${WORK}/fail.log ${WORK}/fail)
run_game(keys ${SCRIPTS}/gamemode-keys.txt)
file(GLOB shots ${WORK}/*.png)
file(COPY ${shots} DESTINATION ${SCREENS})
