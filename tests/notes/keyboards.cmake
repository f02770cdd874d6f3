# The keyboard tests: the core fixtures they build on, and the host runs of the keyboards showcase
# at a portrait and a landscape size, each checked by its printed notes and screenshot pixels.
target_compile_definitions(notes_tests PRIVATE MELVARIN_CORE_FIXTURES="${CMAKE_SOURCE_DIR}/tests/core/fixtures")

add_executable(keyboard_showcase_check ${CMAKE_CURRENT_SOURCE_DIR}/showcase/KeyboardShowcaseCheck.cpp)
target_link_libraries(keyboard_showcase_check PRIVATE stage)
foreach(size 480x800 1280x800)
  add_test(NAME keyboards_showcase_${size}
           COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:melvarin> -DCHECK=$<TARGET_FILE:keyboard_showcase_check>
                   -DSIZE=${size} -DOUT=${CMAKE_BINARY_DIR}/screens
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/showcase/RunKeyboardShowcase.cmake)
  set_tests_properties(keyboards_showcase_${size} PROPERTIES TIMEOUT 300)
endforeach()
