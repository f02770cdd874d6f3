# Shared steps of the screens' host runs (cmake -P): fresh folders, one run of the program against
# the fixture server, and checks on dumps, logs and files. Inputs: MELVARIN, TOOL, WORK, SCREENS.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${SCREENS})

# Runs the program with `script` on the writable folder WORK/<name> (kept across runs of one name),
# serving WORK/served, in a window of SIZE (480x800 unless set); extra arguments go to the program.
# Before them, "DOWN" makes the server absent and "ASSETS DIR" fills the asset templates of DIR with
# the server's address into WORK/assets, which the program then searches first.
function(run_program name script)
  set(writable ${WORK}/${name})
  file(MAKE_DIRECTORY ${writable} ${WORK}/served)
  set(serving "")
  set(extra ${ARGN})
  list(LENGTH extra count)
  if(count GREATER 0)
    list(GET extra 0 first)
    if(first STREQUAL "DOWN")
      list(APPEND serving --down)
      list(REMOVE_AT extra 0)
    endif()
  endif()
  list(LENGTH extra count)
  if(count GREATER 1)
    list(GET extra 0 first)
    if(first STREQUAL "ASSETS")
      list(GET extra 1 templates)
      list(APPEND serving --assets ${templates} ${WORK}/assets)
      list(REMOVE_AT extra 0 1)
      list(APPEND extra --assets ${WORK}/assets/)
    endif()
  endif()
  if(NOT SIZE)
    set(SIZE 480x800)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MELVARIN_AUDIO=offline MELVARIN_PLAY_LOG=${WORK}/${name}.log
            ${TOOL} serve ${WORK}/served ${WORK}/${name}-requests.txt ${serving} --
            ${MELVARIN} --headless --net-sync --lang en --size ${SIZE} --writable ${writable}/ --script ${script} ${extra}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} run failed (${rc})")
  endif()
endfunction()

# Fails unless the file holds `text`.
function(expect_in file text)
  file(READ ${file} content)
  string(FIND "${content}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} lacks \"${text}\"")
  endif()
endfunction()

# Fails unless the packed file (a stored list) holds `text`.
function(expect_in_packed file text)
  execute_process(COMMAND ${TOOL} unpack ${file} ${file}.txt RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${file} is missing or does not unpack")
  endif()
  expect_in(${file}.txt "${text}")
endfunction()

# Fails when the file holds `text`.
function(expect_not_in file text)
  file(READ ${file} content)
  string(FIND "${content}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${file} holds \"${text}\"")
  endif()
endfunction()

# The screenshots of the runs go where the other screens' pictures are.
function(keep_screenshots)
  file(GLOB shots ${WORK}/*.png)
  if(shots)
    file(COPY ${shots} DESTINATION ${SCREENS})
  endif()
endfunction()
