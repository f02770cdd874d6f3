# The ranking host runs: the real program, headless with offline audio and fresh settings, opening
# the ranking list against the fixture server or none, and the start menu's achievement panel;
# each step is checked on a node-tree dump and photographed.
add_test(NAME screens_host_ranking
         COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DTOOL=$<TARGET_FILE:screens_run_tool>
                 -DWORK=${CMAKE_BINARY_DIR}/screens-host/ranking -DSCREENS=${CMAKE_BINARY_DIR}/screens
                 -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/ranking -DSUPPORT=${CMAKE_CURRENT_SOURCE_DIR}/tool
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/ranking/ranking-run.cmake)
set_tests_properties(screens_host_ranking PROPERTIES TIMEOUT 900)
# The leak checker trips over the GL driver's thread-local storage; the unit tests check for leaks.
if(MELVARIN_SANITIZE)
  set_tests_properties(screens_host_ranking PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;LP_NUM_THREADS=0")
endif()
