// The root enumerator of OLE DB.
#pragma once

#include <span>
#include <string_view>

#include "platform/oledb.h"

namespace zdoldb::odbc {

struct Source {
    std::string_view name;
    std::string_view description;
    DBSOURCETYPEENUM type = DBSOURCETYPE_DATASOURCE;
};

inline constexpr Source kOwnProviders[] = {
    {"MSDASQL", "OLE DB Provider for ODBC Drivers"},
    {"MySQLProv", "OLE DB Provider for MySQL and MariaDB"},
};

// Makes an enumerator of these sources, which must outlive it.
HRESULT CreateEnumerator(std::span<const Source> sources, REFIID id, void** object);

}  // namespace zdoldb::odbc
