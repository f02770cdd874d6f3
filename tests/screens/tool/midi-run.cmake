# A MIDI file from outside (cmake -P): "My MIDI songs" lists it under the two special rows; the
# picker plays it; sharing sends it under a typed name; choosing a channel and Play lead to the
# play-mode menu while the stored list keeps the file unchosen; with the server down the upload fails.
include(${SCRIPTS}/ScreensRunSupport.cmake)
execute_process(COMMAND ${TOOL} song ${WORK}/Tune.MID RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot write the song")
endif()

run_program(share ${SCRIPTS}/midi-share.txt --midi ${WORK}/Tune.MID)
expect_in(${WORK}/midi-list.txt "\"My MIDI songs\"")
expect_in(${WORK}/midi-list.txt "\"Import my MIDI songs\"")
expect_in(${WORK}/midi-list.txt "\"1. Tune.MID\"")
expect_in(${WORK}/midi-picker.txt "SongMelodySelectView")
expect_in(${WORK}/midi-picker.txt "\"(CH: 0) Acoustic Grand Piano \"")
expect_in(${WORK}/midi-picker.txt "\"(CH: 1) Acoustic Guitar (nylon) \"")
expect_in(${WORK}/midi-uploaded.txt "\"Tune.MID uploaded successfully...\"")
expect_in(${WORK}/share-requests.txt "POST /piano/user_song_db/song_receive_process_ex.php")
expect_in(${WORK}/share-requests.txt "part songName=My%20tune")
expect_in(${WORK}/share-requests.txt "part melody=98")
expect_not_in(${WORK}/midi-chosen.txt "UploadSongLayer")
expect_in(${WORK}/midi-play.txt "PlayScene2")
expect_in_packed(${WORK}/share/user_midi.pls "98,")

run_program(offline ${SCRIPTS}/midi-offline.txt DOWN --midi ${WORK}/Tune.MID)
expect_in(${WORK}/offline-upload.txt "\"Tune.MID upload failed...\"")
expect_in(${WORK}/offline-upload.txt "\"Upload\"")
keep_screenshots()
