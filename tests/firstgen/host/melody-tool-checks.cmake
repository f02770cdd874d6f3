# Checks of the melody tool's run: channel rows with their programs, the tapped row muted and the
# melody, then unmuted; no loading indicator for a request that was never sent.
expect_match(${WORK}/melody-tool-muted.txt "\"频道：2 乐器：32 - 原声贝司\"")
expect_match(${WORK}/melody-tool-muted.txt "\">>静音\"")
expect_match(${WORK}/melody-tool-muted.txt "\"旋律:2-")
expect_match(${WORK}/melody-tool-unmuted.txt "\">>    \"")
expect_match(${WORK}/melody-tool-unmuted.txt "\"旋律:2-")
file(READ ${WORK}/melody-tool-unmuted.txt dump)
if(dump MATCHES "LoadingSprite")
  message(FATAL_ERROR "a loading indicator shows for a request that was not sent")
endif()
