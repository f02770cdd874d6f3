# The free-play, sound-test, competition and duel host check: the real program's runs, then the
# files, list, settings, logs and node dumps they left.
add_executable(solo_check ${CMAKE_CURRENT_SOURCE_DIR}/tool/SoloCheck.cpp)
target_link_libraries(solo_check PRIVATE melvarin_core)
add_test(NAME solo_host_check
         COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DCHECK=$<TARGET_FILE:solo_check>
                 -DSEED=$<TARGET_FILE:gamemode_check>
                 -DWORK=${CMAKE_BINARY_DIR}/solo-check -DSCREENS=${CMAKE_BINARY_DIR}/screens
                 -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/solo -P ${CMAKE_CURRENT_SOURCE_DIR}/tool/SoloRun.cmake)
set_tests_properties(solo_host_check PROPERTIES TIMEOUT 1200)
