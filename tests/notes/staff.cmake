# The staff, flute and sequencer showcases run by the desktop host, headless at a portrait and a
# landscape size: the checker writes each script, the host plays it, the checker reads the printed
# lines and the screenshots.
if(TARGET melvarin)
  add_executable(staff_showcase_check ${CMAKE_CURRENT_LIST_DIR}/staff/StaffShowcaseCheck.cpp)
  target_link_libraries(staff_showcase_check PRIVATE stage)
  set(out ${CMAKE_BINARY_DIR}/screens)
  foreach(scene staff staff:game staff:drums flute sequencer)
    string(REPLACE ":" "-" name ${scene})
    foreach(size 480x800 800x480)
      set(check $<TARGET_FILE:staff_showcase_check>)
      melvarin_host_check(NAME showcase_${name}_${size} SIZE ${size} OPEN ${scene} STEM ${name}-${size} TIMEOUT 200
                          MAKE_SCRIPT ${check} script ${name} ${size} ${out}
                          CHECK ${check} check ${name} ${size} ${out} ${out}/${name}-${size}.txt)
    endforeach()
  endforeach()
endif()
