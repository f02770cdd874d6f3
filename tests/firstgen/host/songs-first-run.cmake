# One host run of the earlier song browser (cmake -P) against the screens' fixture server, its script's
# points scaled from 480x800 to SIZE. Inputs: MELVARIN, TOOL, SCRIPTS (the screens' run helpers),
# SCRIPT, SIZE, WORK, SCREENS.
include(${SCRIPTS}/ScreensRunSupport.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ScaleScript.cmake)

# Both server sections (today's free songs and the new songs) get this first page of 30.
file(MAKE_DIRECTORY ${WORK}/served/piano/band_db)
set(songs "")
foreach(i RANGE 0 9)
  math(EXPR status "10 + ${i} % 3")
  if(songs)
    string(APPEND songs ",")
  endif()
  string(APPEND songs "[\"t${i}.mid\",\"Tune ${i}\",\"A\",3,0,0,${status},0,0,\"\"]")
endforeach()
file(WRITE ${WORK}/served/piano/band_db/song_list_ex.php "{\"count\":30,\"limitNum\":10,\"songs\":[${songs}]}")

string(REPLACE "x" ";" size ${SIZE})
list(GET size 0 width)
scale_script(${SCRIPT} ${WORK}/script.txt ${width})
run_program(songs ${WORK}/script.txt --open songs-first)

# The root: today's free songs (four, collapsed) and the featured albums; the server was asked for both lists.
expect_in(${WORK}/songs-requests.txt "listStyle=6&startPage=0")
expect_in(${WORK}/songs-requests.txt "listStyle=1&startPage=0")
foreach(text "Today's Free Songs" "- Tune 3" "[LV: 2]" "Featured Songs" "  Folk Songs of the World")
  expect_in(${WORK}/root.txt "\"${text}\"")
endforeach()
expect_not_in(${WORK}/root.txt "\"- Tune 4\"")
# The album tapped opens on its songs.
expect_in(${WORK}/album.txt "\"Folk Songs of the World\"")
expect_in(${WORK}/album.txt "\"- Greensleeves\"")
# Back at the root, scrolled: the MIDI world and the new songs.
foreach(text "MIDI World" "  My MIDI songs" "New Songs")
  expect_in(${WORK}/lower.txt "\"${text}\"")
endforeach()
expect_not_in(${WORK}/lower.txt "\"- Greensleeves\"")
# Back at the root stays there.
expect_in(${WORK}/after-back.txt "SongOnlineScene2")
expect_in(${WORK}/after-back.txt "\"  My MIDI songs\"")

# The pictures, named by size, where the other screens' pictures are.
file(GLOB shots ${WORK}/*.png)
foreach(shot IN LISTS shots)
  get_filename_component(name ${shot} NAME_WE)
  file(COPY_FILE ${shot} ${SCREENS}/firstgen-songs-first-${name}-${SIZE}.png)
endforeach()
