# The other-apps panel in the real program (cmake -P): opened by command 105 on the start menu,
# five rows inside the window, Close removes it and the menu's back key warns again.
include(${SCRIPTS}/PanelsRunSupport.cmake)

run_printing(apps 480x800 ${SCRIPTS}/apps.txt --open menu:105)
expect_in(${WORK}/apps.txt "AppListView")
foreach(title "Ostrel - Sound Waves" "Drumly - Drum Pads" "Stringa - Guitar" "Choirlo - Sing Along"
              "Notebook - Sheet Music")
  expect_in(${WORK}/apps.txt "\"${title}\"")
endforeach()
expect_not_in(${WORK}/apps-closed.txt "AppListView")
expect_in(${WORK}/apps-closed.txt "StartScene2")
expect_in(${WORK}/apps.out "Press back again to exit.")
keep_screenshots()
