# The world globe's host runs: the real program, headless with offline audio and fresh settings, from
# the start menu's "Piano World >>" at two window sizes, offline and against the fixture server; each
# picture of the turning earth is judged by globe_check, each step by its node-tree dump.
add_executable(globe_check ${CMAKE_CURRENT_SOURCE_DIR}/globe/GlobeCheck.cpp)
target_link_libraries(globe_check PRIVATE melvarin_core)

foreach(run world locked open entries)
  add_test(NAME globe_host_${run}
           COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DTOOL=$<TARGET_FILE:screens_run_tool>
                   -DCHECK=$<TARGET_FILE:globe_check> -DEARTH=${MELVARIN_ASSET_DIR}/Earth.jpg
                   -DWORK=${CMAKE_BINARY_DIR}/globe-host/${run} -DSCREENS=${CMAKE_BINARY_DIR}/screens
                   -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/globe -DSUPPORT=${CMAKE_CURRENT_SOURCE_DIR}/tool
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/globe/${run}-run.cmake)
  set_tests_properties(globe_host_${run} PROPERTIES TIMEOUT 900)
  # The leak checker trips over the GL driver's thread-local storage; the unit tests check for leaks.
  if(MELVARIN_SANITIZE)
    set_tests_properties(globe_host_${run} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;LP_NUM_THREADS=0")
  endif()
endforeach()
