# All albums open (cmake -P): "Play >>" on the globe opens the game scene with the globe's song, and a
# run without a single tap ends failed and is booked so.
include(${SCRIPTS}/GlobeRunSupport.cmake)

run_globe(open 480x800 ${SCRIPTS}/open.txt DOWN SETTINGS "<key200>800</key200>\n")
title_in(${WORK}/open-0.txt "456.0 615.0" song)
expect_in(${WORK}/open-play.txt "PlayScene2")
expect_in(${WORK}/open-play.txt "\"${song}\"")
expect_in(${WORK}/open.log " end failed ")
keep_screenshots()
