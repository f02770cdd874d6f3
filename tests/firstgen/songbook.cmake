# Host runs of the song book at two sizes: album 3 at start, back to the albums, album 1, then away.
foreach(size 480x800 720x1200)
  add_test(NAME firstgen_songbook_${size}
           COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DSCENE=songbook:3 -DSIZE=${size}
                   -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/songbook.txt -DFRAMES=170 -DSETTINGS=
                   -DWORK=${CMAKE_BINARY_DIR}/firstgen/songbook-${size} -DSCREENS=${CMAKE_BINARY_DIR}/screens
                   -DCHECKS=${CMAKE_CURRENT_SOURCE_DIR}/host/songbook-checks.cmake
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/host/RunFirstGen.cmake)
  set_tests_properties(firstgen_songbook_${size} PROPERTIES TIMEOUT 300)
endforeach()
