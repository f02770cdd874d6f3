# Host runs of the "lanes" developer scene: lane taps, keyboard keys and demonstration, at two sizes.
add_executable(lane_host_check ${CMAKE_CURRENT_LIST_DIR}/host/LaneHostCheck.cpp)
target_include_directories(lane_host_check PRIVATE ${CMAKE_SOURCE_DIR}/tests/audio/engine
                                                   ${CMAKE_SOURCE_DIR}/tests/audio/midi)
target_link_libraries(lane_host_check PRIVATE melvarin_core GTest::gtest)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screens)
foreach(run lanes keys demo)
  foreach(size 480x800 1280x800)
    add_test(NAME lanes_host_${run}_${size}
             COMMAND lane_host_check ${run} $<TARGET_FILE:melvarin> ${CMAKE_BINARY_DIR}/screens ${size})
    set_tests_properties(lanes_host_${run}_${size} PROPERTIES TIMEOUT 300)
  endforeach()
endforeach()
