# The online song browser's host runs: the real program, headless at 480x800 with offline audio and
# fresh settings, against the fixture song server; each step is checked on a node-tree dump and
# photographed.
add_test(NAME screens_host_songs_online
         COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DTOOL=$<TARGET_FILE:screens_run_tool>
                 -DWORK=${CMAKE_BINARY_DIR}/screens-host/songs-online -DSCREENS=${CMAKE_BINARY_DIR}/screens
                 -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/browser -DSUPPORT=${CMAKE_CURRENT_SOURCE_DIR}/tool
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/browser/songs-online-run.cmake)
set_tests_properties(screens_host_songs_online PROPERTIES TIMEOUT 900)
# The leak checker trips over the GL driver's thread-local storage; the unit tests check for leaks.
if(MELVARIN_SANITIZE)
  set_tests_properties(screens_host_songs_online PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;LP_NUM_THREADS=0")
endif()
