# Checks of the song scene's run: judged taps, one end, the count-up under way and finished, the
# total stored once.
expect_match(${WORK}/play.log "\n[0-9]+ tap -?[0-9]+\n")
file(STRINGS ${WORK}/play.log ends REGEX " end ")
list(LENGTH ends count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the run ended ${count} times")
endif()
list(GET ends 0 end)
string(REGEX MATCH "[0-9]+$" total "${end}")
expect_match(${WORK}/playscene-count.txt "PlayDoneMenu")
expect_match(${WORK}/playscene-result.txt "\"Level [0-9]+ Total Score : ${total}\"")
expect_match(${WORK}/playscene-result.txt "\"Replay\"")
expect_match(${WORK}/writable/game2.lib "<key100>${total}</key100>")
