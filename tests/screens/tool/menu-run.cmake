# The start menu in the real program (cmake -P): its demo plays and a tap plays the coming chord at
# once; "Start Game" leads through the albums to a due song whose prompt opens the play-mode menu;
# back, back ends the program, and each launch counts itself.
include(${SCRIPTS}/ScreensRunSupport.cmake)

run_program(browse ${SCRIPTS}/menu-browse.txt)
expect_in(${WORK}/menu-start.txt "StartScene2")
expect_in(${WORK}/menu-start.txt "\"Start Game\"")
expect_in(${WORK}/browse.log " menu note ")
expect_in(${WORK}/browse.log "\n210 menu note ")
expect_in(${WORK}/menu-albums.txt "SongOnlineSceneEx2")
expect_in(${WORK}/menu-albums.txt "\"Folk Songs of the World\"")
expect_in(${WORK}/menu-album.txt "\"1. Greensleeves\"")
expect_in(${WORK}/menu-album.txt "\"GO!\"")
expect_not_in(${WORK}/menu-album.txt "\"2. ")
expect_in(${WORK}/menu-prompt.txt "fewer than 8 mistakes\"")
expect_in(${WORK}/menu-play.txt "PlayScene2")
expect_in(${WORK}/menu-play.txt "\"Greensleeves\"")

run_program(leave ${SCRIPTS}/menu-leave.txt --frames 600)
if(EXISTS ${WORK}/leave.log)
  expect_not_in(${WORK}/leave.log " menu note ")
endif()
set(settings ${WORK}/leave/game2.lib)  # the settings store
expect_in(${settings} "<key888>1</key888>")
run_program(leave ${SCRIPTS}/menu-leave.txt --frames 600)
expect_in(${settings} "<key888>2</key888>")
keep_screenshots()
