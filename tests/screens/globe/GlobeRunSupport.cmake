# Shared steps of the globe's host runs (cmake -P), on top of the screens' checks. Inputs: MELVARIN,
# TOOL, CHECK (globe_check), EARTH (the map), WORK, SCREENS, SUPPORT.
include(${SUPPORT}/ScreensRunSupport.cmake)

# The lights the globe has before the server answers (English), and the ones the fixture server sends.
set(builtin_lights "-74.0,40.4 -122.25,37.48 -77.02,38.54 -87.0,41.5 0.1,51.3 151.0,-33.0")
set(served_lights "-100.0,45.0 -60.0,-10.0 -80.0,25.0")
file(MAKE_DIRECTORY ${WORK}/served/login)
file(WRITE ${WORK}/served/login/statinfo_gl.php
     "{\"stat\":[{\"info\":[9,-100,45]},{\"info\":[4,-60,-10]},{\"info\":[2,-80,25]}]}")

# Runs the program at `size` with `script` on the writable folder WORK/<name> against the fixture
# server (absent after DOWN), its printed lines into WORK/<name>.out and its play log into
# WORK/<name>.log; SETTINGS XML, when given after SETTINGS, seeds the settings (the packed copy the
# game starts from); words after ARGS go to the program.
function(run_globe name size script)
  cmake_parse_arguments(arg "DOWN" "SETTINGS" "ARGS" ${ARGN})
  set(writable ${WORK}/${name})
  file(MAKE_DIRECTORY ${writable})
  if(arg_SETTINGS)
    file(WRITE ${writable}/game2.lib
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n${arg_SETTINGS}</userDefaultRoot>\n")
    execute_process(COMMAND ${TOOL} pack ${writable}/game2.lib RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot seed the settings of ${name}")
    endif()
  endif()
  set(down "")
  if(arg_DOWN)
    set(down --down)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MELVARIN_AUDIO=offline MELVARIN_PLAY_LOG=${WORK}/${name}.log
            ${TOOL} serve ${WORK}/served ${WORK}/${name}-requests.txt ${down} --
            ${MELVARIN} --headless --net-sync --lang en --size ${size} --writable ${writable}/ --script ${script}
            ${arg_ARGS}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_FILE ${WORK}/${name}.out ERROR_FILE ${WORK}/${name}.err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} run failed (${rc})")
  endif()
endfunction()

# Fails unless globe_check finds the map and the lights where the globe at these angles shows them.
function(expect_globe shot yaw pitch radius lights)
  execute_process(COMMAND ${CHECK} ${WORK}/${shot} ${EARTH} ${yaw} ${pitch} ${radius} "${lights}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE printed)
  message(STATUS "${printed}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${shot} does not show the globe as it should")
  endif()
endfunction()

# The text of the title label (right-aligned at `at`, "X Y" as the dump prints it) in a dump.
function(title_in file at out)
  file(READ ${file} content)
  string(REGEX MATCH "LabelTTF - ${at} 1 \"([^\"]*)\"" found "${content}")
  if(NOT found)
    message(FATAL_ERROR "${file} has no title at ${at}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
