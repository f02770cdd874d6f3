# Host runs of the earlier song browser at two sizes, served by the screens' fixture server: the
# catalogue sections at its root, an album opened from them, and back at the root staying there.
foreach(size 480x800 720x1200)
  add_test(NAME firstgen_songs_first_${size}
           COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DTOOL=$<TARGET_FILE:screens_run_tool>
                   -DSCRIPTS=${CMAKE_SOURCE_DIR}/tests/screens/tool -DSIZE=${size}
                   -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/songs-first.txt
                   -DWORK=${CMAKE_BINARY_DIR}/firstgen/songs-first-${size} -DSCREENS=${CMAKE_BINARY_DIR}/screens
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/host/songs-first-run.cmake)
  set_tests_properties(firstgen_songs_first_${size} PROPERTIES TIMEOUT 300)
  # The leak checker trips over the GL driver's thread-local storage; the unit tests check for leaks.
  if(MELVARIN_SANITIZE)
    set_tests_properties(firstgen_songs_first_${size}
                         PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;LP_NUM_THREADS=0")
  endif()
endforeach()
