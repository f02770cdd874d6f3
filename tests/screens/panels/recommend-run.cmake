# The recommended-songs panel in the real program (cmake -P): four rows numbered from 1, a row's
# demonstration plays its notes, Play opens the game scene with that song.
include(${SCRIPTS}/PanelsRunSupport.cmake)

run_printing(recommend 480x800 ${SCRIPTS}/recommend.txt --open recommend)
expect_in(${WORK}/recommend.txt "RecommendSongLayer")
expect_in(${WORK}/recommend.txt "\"1. ")
expect_in(${WORK}/recommend.txt "\"Recommended Songs for You\"")
expect_in(${WORK}/recommend-demo.txt "RecommendSongLayer")
expect_in(${WORK}/recommend-play.txt "PlayScene2")
# The game scene names the song of the tapped row.
file(READ ${WORK}/recommend.txt rows)
string(REGEX MATCH "\"2\\. ([^\"]+)\"" row "${rows}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "no second row")
endif()
expect_in(${WORK}/recommend-play.txt "\"${CMAKE_MATCH_1}\"")
expect_not_in(${WORK}/recommend-play.txt "RecommendSongLayer")
keep_screenshots()
