# One group of tests in the calling folder: NAME_tests built from every *.cpp there (include dir tests/,
# screenshots into build/screens, the asset dir defined), then every *.cmake file there, each adding its
# host runs. A macro, so the included files keep the folder's scope.
include_guard(GLOBAL)

macro(melvarin_test_group name)
  file(GLOB ${name}_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(${name}_test_sources)
    add_executable(${name}_tests ${${name}_test_sources})
    target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name}_tests PRIVATE melvarin_core GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE MELVARIN_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/screens"
                                                     MELVARIN_ASSET_DIR="${MELVARIN_ASSET_DIR}")
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
  file(GLOB ${name}_host_runs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(run ${${name}_host_runs})
    include(${run})
  endforeach()
endmacro()
