# The options in the real program (cmake -P): the menu's button opens them with the sound test
# alone, the back key returns; with the page menu the tap option is stored at once.
include(${SCRIPTS}/PanelsRunSupport.cmake)

run_printing(options 480x800 ${SCRIPTS}/options.txt)
expect_in(${WORK}/options.txt "PianoSettingsView")
expect_in(${WORK}/options.txt "\"Options\"")
expect_not_in(${WORK}/options.txt "\"Notification\"")
expect_in(${WORK}/options.txt "TutorialScene")
expect_in(${WORK}/options-back.txt "StartScene2")
expect_not_in(${WORK}/options-back.txt "PianoSettingsView")

run_printing(pages 1280x800 ${SCRIPTS}/pages.txt --open settings-pages)
expect_in(${WORK}/pages-play.txt "\"[X]  Only when tapping inside a note\"")
expect_in(${WORK}/pages-play.txt "\"[  ]  Play when tapping anywhere\"")
expect_in(${WORK}/pages-anywhere.txt "\"[X]  Play when tapping anywhere\"")
expect_in(${WORK}/pages/game2.lib "<key001>1</key001>")
keep_screenshots()
