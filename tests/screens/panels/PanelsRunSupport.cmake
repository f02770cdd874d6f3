# Runs of the program without a server whose printed lines are kept (cmake -P), on top of the
# screens' checks. Inputs: MELVARIN, WORK, SCREENS, SUPPORT.
include(${SUPPORT}/ScreensRunSupport.cmake)

# Runs the program at `size` with `script` on the writable folder WORK/<name>, printing into
# WORK/<name>.out; extra arguments go to the program.
function(run_printing name size script)
  file(MAKE_DIRECTORY ${WORK}/${name})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MELVARIN_AUDIO=offline
            ${MELVARIN} --headless --lang en --size ${size} --writable ${WORK}/${name}/ --script ${script} ${ARGN}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_FILE ${WORK}/${name}.out ERROR_FILE ${WORK}/${name}.err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} run failed (${rc})")
  endif()
endfunction()
