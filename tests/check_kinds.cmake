# Fails when a source of the engine or the component names a kind of database or of provider: they ask
# the connection's record of what sets its database apart (src/sql/dbms_traits.h).
cmake_minimum_required(VERSION 3.25)

set(names DbmsKind ProviderKind OdbcDriverKind nGetDbmsKind bIsSqlServer bIsOracle bIsJetFamily)
list(JOIN names "|" pattern)

file(GLOB_RECURSE sources "${SOURCE}/src/engine/*" "${SOURCE}/src/component/*")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "(^|[^A-Za-z0-9_])(${pattern})([^A-Za-z0-9_]|$)")
    foreach(line IN LISTS lines)
        file(RELATIVE_PATH shown "${SOURCE}" "${source}")
        message(SEND_ERROR "${shown} names a kind: ${line}")
    endforeach()
endforeach()
