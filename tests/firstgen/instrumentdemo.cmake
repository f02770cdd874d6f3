# Host run of the instrument demonstration screen: the violin picked from the dragged list.
add_test(NAME firstgen_instrument_demo_480x800
         COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DSCENE=instrument-demo -DSIZE=480x800
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/instrument-demo.txt -DFRAMES=210 -DSETTINGS=
                 -DWORK=${CMAKE_BINARY_DIR}/firstgen/instrument-demo -DSCREENS=${CMAKE_BINARY_DIR}/screens
                 -DCHECKS=${CMAKE_CURRENT_SOURCE_DIR}/host/instrument-demo-checks.cmake
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/host/RunFirstGen.cmake)
set_tests_properties(firstgen_instrument_demo_480x800 PROPERTIES TIMEOUT 300)
