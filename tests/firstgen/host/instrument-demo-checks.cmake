# Checks of the instrument demo's run: nothing played before the pick, the violin's song after it,
# its notes on screen.
file(STRINGS ${WORK}/play.log demos REGEX " demo ")
if(NOT demos STREQUAL "101 demo demo-violin.sht 99")
  message(FATAL_ERROR "the demonstrations played were \"${demos}\"")
endif()
expect_match(${WORK}/demo-violin.txt "InstrumentDemoLayer")
