# Converts one ABC tune to a MIDI file, failing on abc2midi's errors (it exits 0 on most of them).
# Usage: cmake -DABC2MIDI=abc2midi -DABC=in.abc -DMID=out.mid -P AbcToMidi.cmake
file(REMOVE ${MID})
execute_process(COMMAND ${ABC2MIDI} ${ABC} -o ${MID} RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0 OR log MATCHES "Error" OR NOT EXISTS ${MID})
  file(REMOVE ${MID})
  message(FATAL_ERROR "abc2midi failed on ${ABC}:\n${log}")
endif()
