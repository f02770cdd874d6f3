# The globe's developer entries (cmake -P): the first globe layer alone draws the earth at its start
# angles; globe:54 and globe:55 open the world screen and send it the command.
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
keep_screenshots()
