# One host run of a first-generation scene (cmake -P) with fresh settings, its script's tap points
# scaled from 480x800 to SIZE. Inputs: MELVARIN, SCRIPT, SCENE, SIZE, WORK, SCREENS, SETTINGS (XML
# lines of the settings store, may be empty), FRAMES (720 unless given).
if(NOT FRAMES)
  set(FRAMES 720)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/writable ${SCREENS})
string(REPLACE "x" ";" size ${SIZE})
list(GET size 0 width)
file(WRITE ${WORK}/writable/game2.lib
     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n${SETTINGS}</userDefaultRoot>\n")

include(${CMAKE_CURRENT_LIST_DIR}/ScaleScript.cmake)
scale_script(${SCRIPT} ${WORK}/script.txt ${width})

# The leak checker trips over the GL driver's thread-local storage in the host; the unit tests check leaks.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env MELVARIN_AUDIO=offline MELVARIN_PLAY_LOG=${WORK}/play.log LP_NUM_THREADS=0
          "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0"
          ${MELVARIN} --headless --lang en --size ${SIZE} --writable ${WORK}/writable/ --script ${WORK}/script.txt
          --frames ${FRAMES} --open ${SCENE}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the ${SCENE} run at ${SIZE} failed (${rc})")
endif()

# Fails unless the file holds the regular expression.
function(expect_match file pattern)
  file(READ ${file} content)
  if(NOT content MATCHES "${pattern}")
    message(FATAL_ERROR "${file} does not match \"${pattern}\"")
  endif()
endfunction()

# The screenshots, named by size, where the other screens' pictures are.
file(GLOB shots ${WORK}/*.png)
foreach(shot IN LISTS shots)
  get_filename_component(name ${shot} NAME_WE)
  file(COPY_FILE ${shot} ${SCREENS}/firstgen-${name}-${SIZE}.png)
endforeach()

# The scene's own checks on the log, the dumps and the settings.
include(${CHECKS})
