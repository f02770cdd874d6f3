# Host runs of the two earlier start menus at two sizes: each plays its demo song, a two-finger
# touch plays the coming chord at once, and "Start Game" leads on.
foreach(menu mainmenu startscene)
  foreach(size 480x800 720x1200)
    add_test(NAME firstgen_${menu}_${size}
             COMMAND ${CMAKE_COMMAND} -DMELVARIN=$<TARGET_FILE:melvarin> -DSCENE=${menu} -DSIZE=${size}
                     -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/host/${menu}.txt -DFRAMES=330 -DSETTINGS=
                     -DWORK=${CMAKE_BINARY_DIR}/firstgen/${menu}-${size} -DSCREENS=${CMAKE_BINARY_DIR}/screens
                     -DCHECKS=${CMAKE_CURRENT_SOURCE_DIR}/host/menu-checks.cmake
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/host/RunFirstGen.cmake)
    set_tests_properties(firstgen_${menu}_${size} PROPERTIES TIMEOUT 300)
  endforeach()
endforeach()
# The packing tool's album tools writing under a writable directory.
add_test(NAME firstgen_album_pack
         COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:melvarin_pack> -DASSETS=${MELVARIN_ASSET_DIR}
                 -DWORK=${CMAKE_BINARY_DIR}/firstgen/album-pack -P ${CMAKE_CURRENT_SOURCE_DIR}/host/RunAlbumPack.cmake)
