# Host runs of the moderator's melody tool at two sizes over album 3's song 9.
foreach(size 480x800 720x1200)
  add_test(NAME firstgen_melody_tool_${size}
           COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DSCENE=melody-tool:3:9 -DSIZE=${size}
                   -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/melody-tool.txt -DFRAMES=70 -DSETTINGS=
                   -DWORK=${CMAKE_BINARY_DIR}/firstgen/melody-tool-${size} -DSCREENS=${CMAKE_BINARY_DIR}/screens
                   -DCHECKS=${CMAKE_CURRENT_SOURCE_DIR}/host/melody-tool-checks.cmake
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/host/RunFirstGen.cmake)
  set_tests_properties(firstgen_melody_tool_${size} PROPERTIES TIMEOUT 300)
endforeach()
