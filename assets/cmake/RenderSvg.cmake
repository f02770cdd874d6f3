# Renders one SVG to a PNG at SCALE times the size its root element's width/height give.
# Usage: cmake -DSVG=in.svg -DPNG=out.png -DSCALE=1 -P RenderSvg.cmake
file(READ ${SVG} text)
string(REGEX MATCH "<svg[^>]*>" root "${text}")
# The leading blank keeps "stroke-width" and the like from matching.
string(REGEX MATCH "[ \t\r\n]width=\"([0-9]+)(px)?\"" _ "${root}")
set(width ${CMAKE_MATCH_1})
string(REGEX MATCH "[ \t\r\n]height=\"([0-9]+)(px)?\"" _ "${root}")
set(height ${CMAKE_MATCH_1})
if(NOT width OR NOT height)
  message(FATAL_ERROR "${SVG}: the root <svg> needs width and height in whole pixels")
endif()
math(EXPR w "${width} * ${SCALE}")
math(EXPR h "${height} * ${SCALE}")
execute_process(COMMAND rsvg-convert -w ${w} -h ${h} -o ${PNG} ${SVG} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${PNG})
  message(FATAL_ERROR "rsvg-convert failed on ${SVG}")
endif()
