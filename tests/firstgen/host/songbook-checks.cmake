# Checks of the song book's run: album 3's numbered songs with the back arrow, the album list, album
# 1's songs after its row was tapped, and the game scene after the back key.
expect_match(${WORK}/songbook-album3.txt "\"Piano Level 3\"")
expect_match(${WORK}/songbook-album3.txt "\"1\\. Aura Lee\"")
expect_match(${WORK}/songbook-albums.txt "\"Song Library\"")
expect_match(${WORK}/songbook-albums.txt "\"Easy tunes to start with\"")
expect_match(${WORK}/songbook-album1.txt "\"Piano Level 1\"")
expect_match(${WORK}/songbook-album1.txt "PlayListView")
expect_match(${WORK}/songbook-left.txt "PlayScene2")
