# Checks of the Hard drum run: the stave with notes on it, the Hard mode, the pads' taps judged.
expect_match(${WORK}/drum-stave.txt "StaveView")
expect_match(${WORK}/drum-stave.txt "StaveNoteSprite")
expect_match(${WORK}/drum-stave.txt "\"Mode: Hard\"")
expect_match(${WORK}/play.log "\n[0-9]+ tap -?[0-9]+\n")
