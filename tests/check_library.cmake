# Checks what the built LIBRARY exports and, for the DLL, what it imports.
cmake_minimum_required(VERSION 3.25)

set(entries
    CheckVersion CommandeComposante Execution ExternalTermLibrary bDLLCompatible
    bExternalInitLibrary bInitZLCalcFromVM bInitZLConvFromVM piQueryInterface)
set(windows_libraries advapi32 bcrypt kernel32 msvcrt ntdll ole32 oleaut32)

# Sets `out` to the sorted list of what the group of `pattern` matches in `text`.
function(find_all out pattern text)
    string(REGEX MATCHALL "${pattern}" found "${text}")
    list(TRANSFORM found REPLACE "${pattern}" "\\1")
    list(SORT found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

if(LIBRARY MATCHES "\\.dll$")
    execute_process(COMMAND ${OBJDUMP} --private-headers ${LIBRARY} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)

    # A list cannot hold the brackets around an export's number.
    string(REGEX MATCH "Name Pointer\\] Table\n(\t[^\n]*\n)*" names "${headers}")
    string(REGEX REPLACE "[][]" "|" names "${names}")
    find_all(exports "\t\\| *[0-9]+\\| ([^\n]+)" "${names}")

    string(TOLOWER "${headers}" headers)
    find_all(imports "dll name: ([^\n]+)\\.dll" "${headers}")
    if(NOT "kernel32" IN_LIST imports)
        message(SEND_ERROR "The imports cannot be read")
    endif()
    list(REMOVE_ITEM imports ${windows_libraries})
    if(imports)
        message(SEND_ERROR "Imports what is no part of Windows: ${imports}")
    endif()
else()
    execute_process(COMMAND ${NM} --dynamic --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    find_all(exports "[0-9a-f]+ . ([^\n]+)" "${symbols}")

    # AddressSanitizer marks the variables that it watches.
    list(FILTER exports EXCLUDE REGEX "^__odr_asan")
endif()

if(NOT exports STREQUAL entries)
    message(SEND_ERROR "Exports ${exports}\ninstead of ${entries}")
endif()
