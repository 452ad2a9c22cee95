# Runs one kidney-run script on the app package and compares its standard output with the
# golden file EXPECTED (by default the one beside it: NAME.txt -> NAME.expected). A first line
# "#! FLAGS" gives kidney-run flags. With the environment variable REEL_RECORD=1 the golden file
# is written instead.
# -DKIDNEY_RUN=program -DSCRIPT=file [-DEXPECTED=file] -DPACKAGE=dir
if(NOT EXISTS ${PACKAGE}/shell.reel)
    message("no package at ${PACKAGE}: skipped")
    return()
endif()
if(NOT EXPECTED)
    string(REGEX REPLACE "\\.txt$" ".expected" EXPECTED ${SCRIPT})
endif()
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(flags "")
if(first MATCHES "^#!(.*)$")
    separate_arguments(flags UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
set(COMMAND ${KIDNEY_RUN} --package ${PACKAGE} ${flags} --script ${SCRIPT})
include(${CMAKE_CURRENT_LIST_DIR}/golden.cmake)
