# Albums on the song server (cmake -P): an album list from --assets names the fixture server as the
# source of an album; its songs list, download (or fail) and play; with the server down only the
# album's header shows.
include(${SCRIPTS}/ScreensRunSupport.cmake)
file(MAKE_DIRECTORY ${WORK}/served/piano/band_db/songs)
file(WRITE ${WORK}/served/piano/band_db/album_online.txt
     "{\"count\":2,\"limitNum\":2,\"songs\":[[\"g1.mid\",\"Online One\",\"Artist\",3,0,0,10,0,0,\"\"],"
     "[\"g2.mid\",\"Online Two\",\"Artist\",3,0,0,10,0,0,\"\"]]}")
execute_process(COMMAND ${TOOL} song ${WORK}/served/piano/band_db/songs/g1.mid RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot write the song")
endif()

run_program(online ${SCRIPTS}/online.txt ASSETS ${SCRIPTS}/online-assets)
expect_in(${WORK}/online-albums.txt "\"Songs Online\"")
expect_in(${WORK}/online-album.txt "\"1. Online One\"")
expect_in(${WORK}/online-album.txt "\"2. Online Two\"")
expect_in(${WORK}/online-requests.txt "GET /piano/band_db/album_online.txt")
expect_in(${WORK}/online-failed.txt "\"Failed to download")
expect_not_in(${WORK}/online-failed-later.txt "MyMessageBox")
expect_in(${WORK}/online-requests.txt "GET /piano/band_db/songs/g1.mid")
expect_in(${WORK}/online-play.txt "PlayScene2")
expect_in(${WORK}/online-play.txt "\"Online One\"")
expect_in_packed(${WORK}/online/mydownloaded.pls "\"g1.mid\"")

run_program(down ${SCRIPTS}/online-down.txt DOWN ASSETS ${SCRIPTS}/online-assets)
expect_in(${WORK}/down-album.txt "\"Songs Online\"")
expect_not_in(${WORK}/down-album.txt "\"1. ")
keep_screenshots()
