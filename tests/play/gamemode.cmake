# The game-mode host check: three runs of the real program (demonstration, planned play, no taps)
# with a helper that seeds the settings, plans the taps and checks logs, dumps and settings.
add_executable(gamemode_check ${CMAKE_CURRENT_SOURCE_DIR}/tool/GameModeCheck.cpp)
target_link_libraries(gamemode_check PRIVATE melvarin_core)
add_test(NAME gamemode_host_check
         COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DCHECK=$<TARGET_FILE:gamemode_check>
                 -DWORK=${CMAKE_BINARY_DIR}/gamemode-check -DSCREENS=${CMAKE_BINARY_DIR}/screens
                 -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/tool -P ${CMAKE_CURRENT_SOURCE_DIR}/tool/GameModeRun.cmake)
set_tests_properties(gamemode_host_check PROPERTIES TIMEOUT 1800)
