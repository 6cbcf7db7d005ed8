// Reading texts from the registry.
//
// Linux has none, and answers for two keys only: the data sources from the ODBC configuration (the
// user's and the system's), and the version of its own data-access layer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zdoldb {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Has a value for each ODBC data source: the name of its driver.
constexpr std::u16string_view kOdbcDataSourcesKey = uR"(Software\ODBC\ODBC.INI\ODBC Data Sources)";

// Below the machine's root: the installed version of ADO.
constexpr std::u16string_view kDataAccessKey = uR"(Software\Microsoft\DataAccess)";
constexpr std::u16string_view kDataAccessVersionValue = u"FullInstallVer";

struct RegistryText {
    enum class Status { NoKey, NoValue, Found };

    Status status = Status::NoKey;
    std::u16string text;  // empty unless found
};

// A value that takes more than `maxBytes` as UTF-16, with its terminator, counts as absent.
RegistryText ReadRegistryText(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                              size_t maxBytes);

}  // namespace zdoldb
