# Host runs of the earlier free play with the drum kit (its three top-row buttons, pads played, a take
# saved as the scene is left) and of the earlier song scene in Hard drum play (the drum stave), each
# at two sizes.
add_executable(solo_first_check ${CMAKE_CURRENT_SOURCE_DIR}/tool/SoloFirstCheck.cpp)
target_link_libraries(solo_first_check PRIVATE melvarin_core)
foreach(size 480x800 720x1200)
  add_test(NAME firstgen_solo_${size}
           COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DSCENE=solo-first:128 -DSIZE=${size}
                   -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/solo-first.txt -DSETTINGS= -DFRAMES=200
                   -DCHECK=$<TARGET_FILE:solo_first_check>
                   -DWORK=${CMAKE_BINARY_DIR}/firstgen/solo-${size} -DSCREENS=${CMAKE_BINARY_DIR}/screens
                   -DCHECKS=${CMAKE_CURRENT_SOURCE_DIR}/host/solo-first-checks.cmake
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/host/RunFirstGen.cmake)
  set_tests_properties(firstgen_solo_${size} PROPERTIES TIMEOUT 300)
  add_test(NAME firstgen_drum_stave_${size}
           COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DSCENE=playscene:7:0 -DSIZE=${size}
                   -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/drum-stave.txt -DSETTINGS= -DFRAMES=260
                   -DWORK=${CMAKE_BINARY_DIR}/firstgen/drum-stave-${size} -DSCREENS=${CMAKE_BINARY_DIR}/screens
                   -DCHECKS=${CMAKE_CURRENT_SOURCE_DIR}/host/drum-stave-checks.cmake
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/host/RunFirstGen.cmake)
  set_tests_properties(firstgen_drum_stave_${size} PROPERTIES TIMEOUT 300)
endforeach()
