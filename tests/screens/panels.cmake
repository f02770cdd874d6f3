# The options, other-apps, recordings and recommended-songs host runs: the real program, headless with offline audio and fresh
# settings, driven by scripts; each step is checked on a node-tree dump and photographed.
foreach(run options apps recordings recommend)
  add_test(NAME panels_host_${run}
           COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DTOOL=$<TARGET_FILE:screens_run_tool>
                   -DWORK=${CMAKE_BINARY_DIR}/panels-host/${run} -DSCREENS=${CMAKE_BINARY_DIR}/screens
                   -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/panels -DSUPPORT=${CMAKE_CURRENT_SOURCE_DIR}/tool
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/panels/${run}-run.cmake)
  set_tests_properties(panels_host_${run} PROPERTIES TIMEOUT 900)
  # The leak checker trips over the GL driver's thread-local storage; the unit tests check for leaks.
  if(MELVARIN_SANITIZE)
    set_tests_properties(panels_host_${run} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;LP_NUM_THREADS=0")
  endif()
endforeach()
