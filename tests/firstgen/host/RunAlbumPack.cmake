# The packing tool's album tools (cmake -P): songs and lists land in the writable directory's "midi/"
# folder, and a bad command line is refused. Inputs: TOOL, ASSETS, WORK.
file(REMOVE_RECURSE ${WORK})

# Runs the tool with the arguments; fails unless it exits with `expected`.
function(run_tool expected)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL ${expected})
    message(FATAL_ERROR "melvarin_pack ${ARGN} exited with ${rc}, not ${expected}")
  endif()
endfunction()

run_tool(0 --writable ${WORK} --assets ${ASSETS} --album-songs)
run_tool(0 --writable ${WORK} --assets ${ASSETS} --album-lists)
run_tool(2 --writable ${WORK} --assets ${ASSETS} --album-songs --album-lists)
run_tool(2 --assets ${ASSETS} --album-songs)
foreach(name lvxiuzi.sht albumlist_flute.pls albumlist_flute_en.pls playlist_en_2.pls playlist_jingxuan.pls
             playlist_jingxuan_t.pls)
  if(NOT EXISTS ${WORK}/midi/${name})
    message(FATAL_ERROR "melvarin_pack wrote no midi/${name}")
  endif()
endforeach()
