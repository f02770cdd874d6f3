# The effects showcase run by the desktop host, headless at a portrait and a landscape size: a
# screenshot into build/screens and its printed lines, then a checker reads both.
if(TARGET melvarin)
  add_executable(effects_showcase_check ${CMAKE_CURRENT_LIST_DIR}/effects/EffectsShotCheck.cpp)
  target_include_directories(effects_showcase_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(effects_showcase_check PRIVATE stage)
  foreach(size 480x800 1280x800)
    add_test(NAME effects_showcase_${size}
             COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:melvarin> -DCHECK=$<TARGET_FILE:effects_showcase_check>
                     -DSIZE=${size} -DOUT=${CMAKE_BINARY_DIR}/screens
                     -P ${CMAKE_CURRENT_LIST_DIR}/effects/RunEffectsShowcase.cmake)
    set_tests_properties(effects_showcase_${size} PROPERTIES TIMEOUT 120)
  endforeach()
endif()
