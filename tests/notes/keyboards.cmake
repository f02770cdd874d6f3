# The keyboard tests: the core fixtures they build on, and the host runs of the keyboards showcase.
target_compile_definitions(notes_tests PRIVATE MELVARIN_CORE_FIXTURES="${CMAKE_SOURCE_DIR}/tests/core/fixtures")
