# Runs of the whole host program: the README's example script as written, a run without a display,
# and runs that end before their script does.
set(HOST_RUN_DIR ${CMAKE_BINARY_DIR}/host-runs)
file(MAKE_DIRECTORY ${HOST_RUN_DIR})
file(WRITE ${HOST_RUN_DIR}/late.txt "at 2 key menu\nat 50 key menu\n")

# host_run(NAME CODE ARGS... [OUTPUT regex] [WRITES file] [ABSENT file] [ENV NAME=value] [README]): one
# run and its checks.
function(host_run name code)
  cmake_parse_arguments(RUN "README" "OUTPUT;WRITES;ABSENT;ENV" "ARGS" ${ARGN})
  # The arguments travel as one "|"-separated word: ctest would split a list.
  string(REPLACE ";" "|" args "--writable;${HOST_RUN_DIR}/;${RUN_ARGS}")
  set(defines -DEXE=$<TARGET_FILE:melvarin> "-DARGS=${args}" -DCODE=${code})
  foreach(key OUTPUT WRITES ABSENT ENV)
    if(RUN_${key})
      list(APPEND defines "-D${key}=${RUN_${key}}")
    endif()
  endforeach()
  if(RUN_README)
    list(APPEND defines -DREADME=${CMAKE_SOURCE_DIR}/README.md -DSCRIPT=${HOST_RUN_DIR}/readme.txt)
  endif()
  add_test(NAME host_${name} COMMAND ${CMAKE_COMMAND} ${defines} -P ${CMAKE_SOURCE_DIR}/tests/platform/host/RunHost.cmake
           WORKING_DIRECTORY ${HOST_RUN_DIR})
  set_tests_properties(host_${name} PROPERTIES TIMEOUT 90)
endfunction()

# The test scene's pictures stay out of the player's writable directory.
host_run(readme_example 0 README ARGS --headless --size 240x400 --script ${HOST_RUN_DIR}/readme.txt
         WRITES ${HOST_RUN_DIR}/shot.png ABSENT ${HOST_RUN_DIR}/test_ring.png)
host_run(no_display 2 ENV SDL_VIDEODRIVER=dummy OUTPUT "no display to open a window on, use --headless")
host_run(no_display_screenshot 0 ENV SDL_VIDEODRIVER=dummy ARGS --frames 2 --screenshot ${HOST_RUN_DIR}/nodisplay.png
         WRITES ${HOST_RUN_DIR}/nodisplay.png)
host_run(script_left_unplayed 1 ARGS --headless --frames 10 --script ${HOST_RUN_DIR}/late.txt
         OUTPUT "1 script events not played")
host_run(screenshot_not_written 1 ARGS --headless --frames 2 --screenshot ${HOST_RUN_DIR}/absent/x.png
         OUTPUT "cannot write screenshot")
