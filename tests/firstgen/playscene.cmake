# Host runs of the earlier song scene at two sizes: taps judged in Easy, the result counting up, the
# score booked once into the settings.
foreach(size 480x800 720x1200)
  add_test(NAME firstgen_playscene_${size}
           COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DSCENE=playscene:3:9 -DSIZE=${size}
                   -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/playscene.txt
                   "-DSETTINGS=<key001>1</key001><key100>0</key100><key6666>1</key6666>"
                   -DWORK=${CMAKE_BINARY_DIR}/firstgen/playscene-${size} -DSCREENS=${CMAKE_BINARY_DIR}/screens
                   -DCHECKS=${CMAKE_CURRENT_SOURCE_DIR}/host/playscene-checks.cmake
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/host/RunFirstGen.cmake)
  set_tests_properties(firstgen_playscene_${size} PROPERTIES TIMEOUT 300)
endforeach()
