# One group of tests in the calling folder: NAME_tests built from every *.cpp there (include dir tests/,
# screenshots into build/screens, the asset dir defined), then every *.cmake file there, each adding its
# host runs (melvarin_host_check below serves them). With SCENE_FIXTURES the tests also reach the core, sound
# and audio fixtures (loopback server, widgets, song builders). A macro, so the included files keep the
# folder's scope.
include_guard(GLOBAL)

macro(melvarin_test_group name)
  cmake_parse_arguments(group "SCENE_FIXTURES" "" "" ${ARGN})
  file(GLOB ${name}_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(${name}_test_sources)
    add_executable(${name}_tests ${${name}_test_sources})
    target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name}_tests PRIVATE melvarin_core GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE MELVARIN_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/screens"
                                                     MELVARIN_ASSET_DIR="${MELVARIN_ASSET_DIR}")
    if(group_SCENE_FIXTURES)
      find_package(PkgConfig REQUIRED)
      pkg_check_modules(SCENE_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
      target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/core ${CMAKE_SOURCE_DIR}/tests/sound
                                                       ${CMAKE_SOURCE_DIR}/tests/audio/midi
                                                       ${CMAKE_SOURCE_DIR}/tests/audio/engine)
      target_link_libraries(${name}_tests PRIVATE PkgConfig::SCENE_HTTPLIB)
      target_compile_definitions(${name}_tests
                                 PRIVATE MELVARIN_CORE_FIXTURES="${CMAKE_SOURCE_DIR}/tests/core/fixtures")
    endif()
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
  file(GLOB ${name}_host_runs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(run ${${name}_host_runs})
    include(${run})
  endforeach()
endmacro()

# A test NAME running `melvarin --open OPEN` headless at SIZE with a helper's checks, through
# RunCheckedHost.cmake. Files go to build/screens as STEM.script, STEM.txt (printed lines) and
# STEM-writable; the script is what the MAKE_SCRIPT command prints, else the caller writes STEM.script;
# CHECK is the command that judges the run; FRESH, files removed first; TIMEOUT is the test's, in seconds.
function(melvarin_host_check)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;SIZE;OPEN;STEM;TIMEOUT" "MAKE_SCRIPT;CHECK;FRESH")
  if(NOT TARGET melvarin)
    return()
  endif()
  set(out ${CMAKE_BINARY_DIR}/screens)
  string(REPLACE ";" "|" make_script "${arg_MAKE_SCRIPT}")
  string(REPLACE ";" "|" check "${arg_CHECK}")
  string(REPLACE ";" "|" fresh "${arg_FRESH}")
  math(EXPR run_timeout "${arg_TIMEOUT} - 20")
  add_test(NAME ${arg_NAME}
           COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:melvarin> -DSIZE=${arg_SIZE} -DOPEN=${arg_OPEN} -DOUT=${out}
                   -DWORK=${out}/${arg_STEM}-writable -DSCRIPT=${out}/${arg_STEM}.script
                   -DPRINTED=${out}/${arg_STEM}.txt -DMAKE_SCRIPT=${make_script} -DCHECK=${check} -DFRESH=${fresh}
                   -DTIMEOUT=${run_timeout} -P ${CMAKE_SOURCE_DIR}/tests/RunCheckedHost.cmake)
  set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
endfunction()
