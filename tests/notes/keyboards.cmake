# The keyboard tests: the core fixtures they build on, and the host runs of the keyboards showcase
# at a portrait and a landscape size, each checked by its printed notes and screenshot pixels.
target_compile_definitions(notes_tests PRIVATE MELVARIN_CORE_FIXTURES="${CMAKE_SOURCE_DIR}/tests/core/fixtures")

add_executable(keyboard_showcase_check ${CMAKE_CURRENT_SOURCE_DIR}/showcase/KeyboardShowcaseCheck.cpp)
target_link_libraries(keyboard_showcase_check PRIVATE stage)
set(out ${CMAKE_BINARY_DIR}/screens)
foreach(size 480x800 1280x800)
  melvarin_host_check(NAME keyboards_showcase_${size} SIZE ${size} OPEN keyboards STEM keyboards-${size} TIMEOUT 300
                      MAKE_SCRIPT $<TARGET_FILE:keyboard_showcase_check> script ${size}
                      CHECK $<TARGET_FILE:keyboard_showcase_check> check ${size} ${out}/keyboards-${size}.txt ${out})
endforeach()
