# Checks of an earlier menu's run: the demo's notes on its own, the chord two fingers played at once,
# the screen "Start Game" opened, one launch counted.
if(SCENE STREQUAL "mainmenu")
  set(prefix main)
  set(menu MainMenuScene)
  set(next PlayScene2)
else()
  set(prefix start)
  set(menu StartScene)
  set(next SongOnlineSceneEx2)
endif()
expect_match(${WORK}/${prefix}-demo.txt "\n *${menu} ")
expect_match(${WORK}/${prefix}-demo.txt "\"Start Game\"")
expect_match(${WORK}/play.log "^1?[0-9]?[0-9] menu note ")  # before any touch
expect_match(${WORK}/play.log "\n200 menu note ")           # the frame the fingers came down
expect_match(${WORK}/${prefix}-next.txt "\n *${next} ")
expect_match(${WORK}/writable/game2.lib "<key888>1</key888>")
