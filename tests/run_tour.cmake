# Runs the tour on an empty SQLite file, and checks that it prints what the README shows.
#
# cmake -DTOUR=path -DEMULATOR=wine-or-nothing -DREADME=path -DDATABASE=path -P run_tour.cmake
file(READ ${README} readme)
string(REGEX MATCH "```\n(Added [^`]*)```" block "${readme}")
if(NOT block)
    message(FATAL_ERROR "The README shows no output of the tour.")
endif()
set(expected "${CMAKE_MATCH_1}")

file(WRITE ${DATABASE} "")  # to SQLite, an empty file is an empty database
execute_process(COMMAND ${EMULATOR} ${TOUR} ${DATABASE} OUTPUT_VARIABLE printed ERROR_VARIABLE failure
                RESULT_VARIABLE status)
file(REMOVE ${DATABASE})
string(REPLACE "\r\n" "\n" printed "${printed}")

if(NOT status EQUAL 0 OR NOT printed STREQUAL expected)
    message(FATAL_ERROR "The tour ends with ${status}, and prints\n${printed}\n${failure}\ninstead of\n${expected}")
endif()
