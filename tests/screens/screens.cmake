# The screens' host runs: the real program, headless at 480x800 with offline audio and fresh
# settings, tapped through the start menu, the song browser, the picker and the upload panel by
# scripts, against a fixture server; each step is checked on a node-tree dump and photographed.
add_executable(screens_run_tool ${CMAKE_CURRENT_SOURCE_DIR}/tool/ScreenRunTool.cpp)
target_include_directories(screens_run_tool PRIVATE ${CMAKE_SOURCE_DIR}/tests/core ${CMAKE_SOURCE_DIR}/tests/audio/midi
                                                    ${CMAKE_SOURCE_DIR}/tests/audio/engine)
target_link_libraries(screens_run_tool PRIVATE melvarin_core PkgConfig::SCENE_HTTPLIB GTest::gtest)
target_compile_definitions(screens_run_tool PRIVATE MELVARIN_CORE_FIXTURES="${CMAKE_SOURCE_DIR}/tests/core/fixtures")

foreach(run menu midi online)
  add_test(NAME screens_host_${run}
           COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DTOOL=$<TARGET_FILE:screens_run_tool>
                   -DWORK=${CMAKE_BINARY_DIR}/screens-host/${run} -DSCREENS=${CMAKE_BINARY_DIR}/screens
                   -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/tool -P ${CMAKE_CURRENT_SOURCE_DIR}/tool/${run}-run.cmake)
  set_tests_properties(screens_host_${run} PROPERTIES TIMEOUT 900)
  # The leak checker trips over the GL driver's thread-local storage; the unit tests check for leaks.
  if(MELVARIN_SANITIZE)
    set_tests_properties(screens_host_${run} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;LP_NUM_THREADS=0")
  endif()
endforeach()
