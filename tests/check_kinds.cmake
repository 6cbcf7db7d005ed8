# Fails when a source names a kind of database or of provider: what sets one apart is a field of its row,
# which the code asks of the connection (src/sql/dbms_traits.h, src/oledb/ado/provider_kind.h).
#
# The engine and the component name no kind at all, nor the kinds' types: they ask the connection's Dbms().
# The statements' layer and the provider's pass a kind on to find its row, so there only naming one kind is
# refused: one of its enumerators, `using enum` of a kinds' type, or a question whether a connection is of
# one kind. The files that may are the rows themselves, the kinds' list, and the code that detects a
# connection's kind from the provider's and the driver's names.
cmake_minimum_required(VERSION 3.25)

set(kinds DbmsKind ProviderKind OdbcDriverKind)
set(predicates nGetDbmsKind bIsSqlServer bIsOracle bIsJetFamily)
list(JOIN kinds "|" kindPattern)
list(JOIN predicates "|" predicatePattern)
set(databases Oracle SqlServer JetFamily Jet MySql Informix Db2 QbSql Pervasive Ace)
list(JOIN databases "|" databasePattern)

set(before "(^|[^A-Za-z0-9_])")
set(after "([^A-Za-z0-9_]|$)")
set(anyKind "${before}(${kindPattern}|${predicatePattern})${after}")
set(oneKind "${before}((${kindPattern})::[A-Za-z]|using enum (${kindPattern})${after}|b(Is|On|IsOn)(${databasePattern})${after})")

set(exempt
    src/sql/dbms_kind.h               # the kinds' list
    src/sql/dbms_traits.h             # the rows of the databases
    src/oledb/ado/provider_kind.h     # the rows of the providers and the drivers
    src/oledb/ado/provider_kind.cpp)  # detects a connection's kind by the provider's and the driver's names

function(check folders pattern)
    set(sources)
    foreach(folder IN LISTS folders)
        file(GLOB_RECURSE found "${SOURCE}/${folder}/*")
        list(APPEND sources ${found})
    endforeach()
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH shown "${SOURCE}" "${source}")
        file(STRINGS "${source}" hits REGEX "${pattern}")
        if(shown IN_LIST exempt OR NOT hits)
            continue()
        endif()
        # One list item a line, with what a list would read in a line held aside until it is shown.
        file(READ "${source}" text)
        string(REPLACE "\\" "<backslash>" text "${text}")
        string(REPLACE ";" "<semicolon>" text "${text}")
        string(REPLACE "[" "<open>" text "${text}")
        string(REPLACE "]" "<close>" text "${text}")
        string(REPLACE "\n" ";" lines "${text}")
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            if(line MATCHES "${pattern}")
                string(REPLACE "<backslash>" "\\" line "${line}")
                string(REPLACE "<semicolon>" ";" line "${line}")
                string(REPLACE "<open>" "[" line "${line}")
                string(REPLACE "<close>" "]" line "${line}")
                message(SEND_ERROR "${shown}:${number} names a kind: ${line}")
            endif()
        endforeach()
    endforeach()
endfunction()

check("src/engine;src/component" "${anyKind}")
check("src/sql;src/oledb" "${oneKind}")
