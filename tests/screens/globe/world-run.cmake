# The globe from the start menu's "Piano World >>" at 480x800 and 1280x800 (cmake -P), offline and
# against the fixture server: at once and 2 s later the map and the lights (built in, or served) show
# where the globe's angles put them, and again after the GL context was lost.
include(${SCRIPTS}/GlobeRunSupport.cmake)

# size, the "Piano World >>" button (window pixels), the globe's radius there (176 x the UI scale)
foreach(case "480x800;240;620;176" "1280x800;960;500;293.333")
  list(GET case 0 size)
  list(GET case 1 x)
  list(GET case 2 y)
  list(GET case 3 radius)
  foreach(mode offline online)
    set(name ${mode}-${size})
    file(WRITE ${WORK}/${name}.txt
         "at 120 tap ${x} ${y}\n"
         "at 160 dump ${name}-0.txt\nat 160 screenshot globe-${name}-0.png\n"
         "at 280 screenshot globe-${name}-2s.png\n"
         "at 290 lose-context\nat 291 screenshot globe-${name}-lost.png\nat 291 dump ${name}-lost.txt\n")
    # Served lights are there by the first draw: with --net-sync the answer comes in the next frame.
    if(mode STREQUAL offline)
      run_globe(${name} ${size} ${WORK}/${name}.txt DOWN)
      set(lights "${builtin_lights}")
    else()
      run_globe(${name} ${size} ${WORK}/${name}.txt)
      expect_in(${WORK}/${name}-requests.txt "GET /login/statinfo_gl.php")
      set(lights "${served_lights}")
    endif()
    expect_in(${WORK}/${name}.out "GL_DEPTH_BITS 16")
    expect_in(${WORK}/${name}-0.txt "PlayWorldScene")
    expect_in(${WORK}/${name}-0.txt "Earth3DLayer")
    expect_in(${WORK}/${name}-0.txt "\"Play >>\"")
    expect_in(${WORK}/${name}-lost.txt "Earth3DLayer")
    foreach(shot 0 2s lost)
      expect_globe(globe-${name}-${shot}.png 93 -19.5 ${radius} "${lights}")
    endforeach()
  endforeach()
endforeach()
keep_screenshots()
