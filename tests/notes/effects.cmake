# The effects showcase run by the desktop host, headless at a portrait and a landscape size: a
# screenshot into build/screens and its printed lines, then a checker reads both.
if(TARGET melvarin)
  add_executable(effects_showcase_check ${CMAKE_CURRENT_LIST_DIR}/effects/EffectsShotCheck.cpp)
  target_include_directories(effects_showcase_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(effects_showcase_check PRIVATE stage)
  set(out ${CMAKE_BINARY_DIR}/screens)
  foreach(size 480x800 1280x800)
    set(shot ${out}/effects-${size}.png)
    # Frame 70 (1.17 s): the meters were fed for the first second and every timed sprite is on screen.
    file(WRITE ${out}/effects-${size}.script "at 70 screenshot ${shot}\n")
    melvarin_host_check(NAME effects_showcase_${size} SIZE ${size} OPEN effects STEM effects-${size} TIMEOUT 120
                        FRESH ${shot} CHECK $<TARGET_FILE:effects_showcase_check> ${shot} ${out}/effects-${size}.txt)
  endforeach()
endif()
