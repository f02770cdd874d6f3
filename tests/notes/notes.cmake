# Host runs of the notes showcase: each case at 480x800 and 800x1280, screenshots into build/screens and a
# checker of the printed lines and the pictures.
add_executable(notes_showcase_check ${CMAKE_CURRENT_LIST_DIR}/host/NoteShowcaseCheck.cpp)
target_include_directories(notes_showcase_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(notes_showcase_check PRIVATE stage)

set(NOTES_SHOTS ${CMAKE_BINARY_DIR}/screens)
file(MAKE_DIRECTORY ${NOTES_SHOTS})

# One host run: NAME, the --open arguments, frames to run, screenshot frames ("endN": frame N, checked for an
# empty screen), and script lines of input placed before the screenshots ("@" between lines, each line
# "WxH:line" for one window size only).
function(notes_showcase name open frames shots input)
  foreach(size 480x800 800x1280)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/notes-${name}-${size}.txt)
    set(lines "")
    set(checks "")
    string(REPLACE "@" ";" taps "${input}")
    foreach(tap ${taps})
      if(tap MATCHES "^${size}:(.*)$")
        string(APPEND lines "${CMAKE_MATCH_1}\n")
      endif()
    endforeach()
    foreach(shot ${shots})
      if(shot MATCHES "^end([0-9]+)$")
        set(frame ${CMAKE_MATCH_1})
        set(png ${NOTES_SHOTS}/notes-${name}-${size}-end.png)
      else()
        set(frame ${shot})
        set(png ${NOTES_SHOTS}/notes-${name}-${size}-${frame}.png)
      endif()
      string(APPEND lines "at ${frame} screenshot ${png}\n")
      list(APPEND checks ${png} ${frame})
    endforeach()
    file(WRITE ${script} "${lines}")
    string(REPLACE ";" "\\;" checks "${checks}")
    add_test(NAME notes_showcase_${name}_${size}
             COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:melvarin> -DCHECK=$<TARGET_FILE:notes_showcase_check>
                     -DCASE=${name} -DSIZE=${size} -DOPEN=notes:${open} -DSCRIPT=${script} -DFRAMES=${frames}
                     -DLINES=${NOTES_SHOTS}/notes-${name}-${size}.log -DSHOTS=${checks}
                     -P ${CMAKE_CURRENT_LIST_DIR}/host/RunShowcase.cmake)
    set_tests_properties(notes_showcase_${name}_${size} PROPERTIES ENVIRONMENT "MELVARIN_AUDIO=offline" TIMEOUT 300)
  endforeach()
endfunction()

# The demonstration starts the song again once complete: the end is taken in the pause before.
notes_showcase(piano "instrument=0,mode=4,song=chopsticks.mid" 3550 "150;330;end3540" "")
notes_showcase(harp "instrument=46,mode=4,song=hot_cross_buns.mid" 400 "150;330" "")
notes_showcase(guitar "instrument=24,mode=4,keys=1,song=hot_cross_buns.mid" 400 "150;330" "")
notes_showcase(flute "instrument=131,mode=4,song=hot_cross_buns.mid" 400 "90;150;330" "")
notes_showcase(clock "instrument=134,mode=4,song=hot_cross_buns.mid" 400 "90;150;330" "")
notes_showcase(playback "instrument=0,mode=8,song=hot_cross_buns.mid" 400 "150;330" "")
notes_showcase(octave "instrument=0,mode=4,keys=octave,song=hot_cross_buns.mid" 400 "150;330" "")
notes_showcase(drums "instrument=128,mode=6,song=demo-drumsong.mid,melody=3" 400 "150;330" "")
# In non-stop play a tap on the earliest coming bubble (64 at 2401, placed by the printed lines of frame 120)
# plays it and moves the clock to its time + 1.
notes_showcase(tap "instrument=0,mode=2,song=hot_cross_buns.mid" 200 "150"
               "480x800:at 121 tap 233 433@800x1280:at 121 tap 388 693")
