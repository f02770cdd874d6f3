# The staff, flute and sequencer showcases run by the desktop host, headless at a portrait and a
# landscape size: the checker writes each script, the host plays it, the checker reads the printed
# lines and the screenshots.
if(TARGET melvarin)
  add_executable(staff_showcase_check ${CMAKE_CURRENT_LIST_DIR}/staff/StaffShowcaseCheck.cpp)
  target_link_libraries(staff_showcase_check PRIVATE stage)
  foreach(scene staff staff:game staff:drums flute sequencer)
    string(REPLACE ":" "-" name ${scene})
    foreach(size 480x800 800x480)
      add_test(NAME showcase_${name}_${size}
               COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:melvarin> -DCHECK=$<TARGET_FILE:staff_showcase_check>
                       -DSCENE=${scene} -DNAME=${name} -DSIZE=${size} -DOUT=${CMAKE_BINARY_DIR}/screens
                       -P ${CMAKE_CURRENT_LIST_DIR}/staff/RunStaffShowcase.cmake)
      set_tests_properties(showcase_${name}_${size} PROPERTIES TIMEOUT 200)
    endforeach()
  endforeach()
endif()
