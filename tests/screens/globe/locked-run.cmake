# Locked songs and turning the earth on the globe (cmake -P): the notice for a locked song, a drag,
# and a fling whose spin ends in the next song.
include(${SCRIPTS}/GlobeRunSupport.cmake)

run_globe(locked 480x800 ${SCRIPTS}/locked.txt DOWN)
expect_in(${WORK}/locked-box.txt "MyMessageBox")
expect_in(${WORK}/locked-box.txt "Please earn more points to play this song.\"")
expect_not_in(${WORK}/locked-box.txt "PlayScene2")
expect_not_in(${WORK}/locked-closed.txt "MyMessageBox")
# A drag that ends without sideways speed plays the next song at once; a fling only when its spin ends.
title_in(${WORK}/locked-0.txt "456.0 615.0" first)
title_in(${WORK}/locked-dragged.txt "456.0 615.0" dragged)
title_in(${WORK}/locked-spinning.txt "456.0 615.0" spinning)
title_in(${WORK}/locked-next.txt "456.0 615.0" next)
if(dragged STREQUAL first OR NOT spinning STREQUAL dragged OR next STREQUAL dragged)
  message(FATAL_ERROR "songs \"${first}\", \"${dragged}\", \"${spinning}\", \"${next}\"")
endif()
keep_screenshots()
