# The globe's developer entries (cmake -P): the first globe layer alone draws the earth at its start
# angles; globe:54 and globe:55 open the world screen and send it the command; in Chinese the globe
# starts over China with the Chinese built-in lights.
include(${SCRIPTS}/GlobeRunSupport.cmake)

run_globe(layer3d 480x800 ${SCRIPTS}/entries.txt DOWN ARGS --open layer3d)
expect_in(${WORK}/entry.txt "Layer3D")
file(RENAME ${WORK}/entry.png ${WORK}/globe-layer3d.png)
expect_globe(globe-layer3d.png 90 -20 176 "")
foreach(command 54 55)
  run_globe(globe-${command} 480x800 ${SCRIPTS}/entries.txt DOWN ARGS --open globe:${command})
  expect_in(${WORK}/entry.txt "PlayWorldScene")
  expect_in(${WORK}/entry.txt "Earth3DLayer")
  file(RENAME ${WORK}/entry.png ${WORK}/globe-command-${command}.png)
endforeach()
run_globe(globe-chs 480x800 ${SCRIPTS}/entries.txt DOWN ARGS --lang chs --open globe:0)
file(RENAME ${WORK}/entry.png ${WORK}/globe-chs.png)
expect_globe(globe-chs.png -63.54 -17.92 176 "116.46,39.92 121.29,31.14 121.31,25.03 113.2,23.1")
keep_screenshots()
