# The online song browser in the real program (cmake -P): from the local albums to the newest songs
# and their second page, then a typed search and a keyword's search, each asked of the fixture server.
include(${SUPPORT}/ScreensRunSupport.cmake)

# Every list page the server gives: 20 songs of 45 (three pages); and three keywords.
set(songs "")
foreach(i RANGE 1 20)
  if(i GREATER 1)
    string(APPEND songs ",")
  endif()
  string(APPEND songs "[\"s${i}.mid\",\"Song ${i}\",\"Artist\",0,0,0,12,0,0,\"s${i}.mid\"]")
endforeach()
file(MAKE_DIRECTORY ${WORK}/served/piano/band_db)
file(WRITE ${WORK}/served/piano/band_db/song_list_ex.php "{\"count\":45,\"limitNum\":20,\"songs\":[${songs}]}")
# The server puts four bytes before the keyword document.
file(WRITE ${WORK}/served/piano/band_db/word_list_ex.php
     "----{\"songs\":[[\"Waltz\",3],[\"Ballad\",2],[\"March\",1]]}")

run_program(lists ${SCRIPTS}/songs-online.txt --open songs-online)
expect_in(${WORK}/online0-albums.txt "SongToolbar")
expect_in(${WORK}/online0-albums.txt "\"Featured\"")
expect_in(${WORK}/online0-albums.txt "\"Favourites\"")
expect_not_in(${WORK}/online0-albums.txt "\"Page ")
expect_in(${WORK}/online0-newest.txt "\"1. Song 1\"")
expect_in(${WORK}/online0-newest.txt "\"Page 1/3\"")
expect_in(${WORK}/online0-next.txt "\"21. Song 1\"")
expect_in(${WORK}/online0-next.txt "\"Page 2/3\"")
expect_in(${WORK}/lists-requests.txt "GET /piano/band_db/song_list_ex.php?listStyle=0&startPage=0&")
expect_in(${WORK}/lists-requests.txt "GET /piano/band_db/song_list_ex.php?listStyle=0&startPage=1&")

run_program(search ${SCRIPTS}/songs-search.txt --open songs-online:69)
expect_in(${WORK}/online0-panel.txt "SongSearchView")
expect_in(${WORK}/online0-panel.txt "\"Ballad\"")
expect_in(${WORK}/online0-typed.txt "\"waltz\"")
expect_not_in(${WORK}/online0-searched.txt "SongSearchView")
expect_in(${WORK}/online0-searched.txt "\"1. Song 1\"")
expect_in(${WORK}/search-requests.txt "GET /piano/band_db/word_list_ex.php")
expect_in(${WORK}/search-requests.txt "listStyle=4&startPage=0&jsonFormat=1&verifyStatus=10&listFreeSong=0&searchValue=waltz&")

run_program(keyword ${SCRIPTS}/songs-keyword.txt --open songs-online:69)
expect_not_in(${WORK}/online0-keyword.txt "SongSearchView")
expect_in(${WORK}/online0-keyword.txt "\"1. Song 1\"")
expect_in(${WORK}/keyword-requests.txt "&searchValue=Ballad&")
keep_screenshots()
