# The ranking list and the achievement panel in the real program (cmake -P): served rows; with the
# server down the error and Refresh, which fails again; the name the desktop's name dialog answers
# (--user-name) is stored and shown by the start menu's achievement panel, whose OK resumes the demo;
# over the globe the ranking's "[Achievement]" and the achievement panel's OK open each other.
include(${SUPPORT}/ScreensRunSupport.cmake)
file(MAKE_DIRECTORY ${WORK}/served/login)
file(WRITE ${WORK}/served/login/getranking_gl.php
     "{\"ranking\":[{\"info\":[\"Ann\",\"Paris\",\"Level 3\",90000]},{\"info\":[\"Bob\",\"\",\"\",1200]}]}")

run_program(ranking ${SCRIPTS}/online.txt --open ranking --user-name "Ann Lee")
expect_in(${WORK}/ranking-online.txt "RankingScene")
expect_in(${WORK}/ranking-online.txt "\"Global Vellum Ranking\"")
expect_in(${WORK}/ranking-online.txt "\"1. Ann\"")
expect_in(${WORK}/ranking-online.txt "\"Paris , Level 3\"")
expect_in(${WORK}/ranking-online.txt "\"Score: 90000\"")
expect_in(${WORK}/ranking-online.txt "\"2. Bob\"")
expect_not_in(${WORK}/ranking-online.txt "\"Connecting")
expect_in(${WORK}/ranking-requests.txt "GET /login/getranking_gl.php?score=0&")
expect_in(${WORK}/ranking/game2.lib "Ann Lee")

run_program(down ${SCRIPTS}/down.txt DOWN --open ranking --user-name "Ann Lee")
expect_in(${WORK}/ranking-down.txt "\"Unable to get ranking list\"")
expect_in(${WORK}/ranking-down.txt "\"Refresh\"")
expect_not_in(${WORK}/ranking-down.txt "\"1. ")
expect_in(${WORK}/ranking-retried.txt "\"Unable to get ranking list\"")

# The same settings: the achievement panel over the start menu names the stored player.
run_program(ranking ${SCRIPTS}/menu.txt --open menu:54 --frames 600)
expect_in(${WORK}/achievement.txt "AchievementLayer")
expect_in(${WORK}/achievement.txt "\"Ann Lee\"")
expect_in(${WORK}/achievement.txt "\"Score : 0\"")
expect_not_in(${WORK}/achievement-closed.txt "AchievementLayer")
expect_in(${WORK}/achievement-closed.txt "StartScene2")
# The demo rests while the panel is shown (its notes are due from frame 126 on) and resumes after OK.
file(STRINGS ${WORK}/ranking.log notes REGEX " menu note ")
list(LENGTH notes count)
if(count EQUAL 0)
  message(FATAL_ERROR "the demo did not resume after OK")
endif()
list(GET notes 0 first)
string(REGEX MATCH "^[0-9]+" frame "${first}")
if(frame LESS 300)
  message(FATAL_ERROR "the demo played at frame ${frame} while the achievement panel was shown")
endif()

# Over the globe (command 55) each panel opens the other.
run_program(globe ${SCRIPTS}/globe.txt --open globe:55)
foreach(step globe-ranking globe-achievement globe-ranking-again)
  expect_in(${WORK}/${step}.txt "PlayWorldScene")
endforeach()
expect_in(${WORK}/globe-ranking.txt "RankingScene")
expect_in(${WORK}/globe-ranking.txt "\"1. Ann\"")
expect_in(${WORK}/globe-achievement.txt "AchievementLayer")
expect_not_in(${WORK}/globe-achievement.txt "RankingScene")
expect_in(${WORK}/globe-ranking-again.txt "RankingScene")
expect_not_in(${WORK}/globe-ranking-again.txt "AchievementLayer")

# The same rows in a landscape window.
set(SIZE 1280x800)
run_program(wide ${SCRIPTS}/wide.txt --open ranking --user-name "Ann Lee")
unset(SIZE)
expect_in(${WORK}/ranking-wide.txt "\"Score: 90000\"")
keep_screenshots()
