# Fails when an include crosses the edge of our own ADO: it stands on the platform alone, and neither the
# platform nor the library's layers above it include it.
cmake_minimum_required(VERSION 3.25)

function(report source line why)
    file(RELATIVE_PATH shown "${SOURCE}" "${source}")
    message(SEND_ERROR "${shown} ${why}: ${line}")
endfunction()

file(GLOB_RECURSE sources "${SOURCE}/src/ado_on_odbc/*")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^#include \"")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^#include \"(ado_on_odbc|platform)/")
            report("${source}" "${line}" "includes more than the platform")
        endif()
    endforeach()
endforeach()

file(GLOB_RECURSE sources "${SOURCE}/src/*")
list(FILTER sources EXCLUDE REGEX "/src/ado_on_odbc/")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^#include \"ado_on_odbc/")
    foreach(line IN LISTS lines)
        report("${source}" "${line}" "includes our own ADO")
    endforeach()
endforeach()
