/*
 * Looks up data sources in ODBC.INI and drivers in ODBCINST.INI through unixODBC's installer
 * functions. An entry that is not found comes back as an empty text, which the callers take as the
 * sign to fall back on another source.
 */
#include "platform/posix/ado/odbc/configuration.h"

#include <array>

#include "platform/posix/ado/odbc/api.h"

namespace zdoldb::odbc {
namespace {

constexpr size_t kLongestEntry = 4096;

std::string Entry(const char* file, const std::string& section, const char* key) {
    if (section.empty() || !*key) return {};
    std::array<char, kLongestEntry> value{};
    SQLGetPrivateProfileString(section.c_str(), key, "", value.data(), value.size(), file);
    return value.data();
}

}  // namespace

std::string DataSourceAttribute(const std::string& source, const char* key) {
    return Entry("ODBC.INI", source, key);
}

std::string DataSourceDriverName(const std::string& source) {
    const std::string listed = DataSourceAttribute("ODBC Data Sources", source.c_str());
    return listed.empty() ? DataSourceAttribute(source, "Driver") : listed;
}

std::string DriverFileName(const std::string& driver) {
    std::string path = Entry("ODBCINST.INI", driver, "Driver");
    // A driver without an entry of its own is taken as a path itself. Without a slash, `rfind`
    // gives `npos`, and adding 1 wraps to 0, which keeps the whole name.
    if (path.empty()) path = driver;
    return path.substr(path.rfind('/') + 1);
}

std::vector<std::string> InstalledDrivers() {
    // The names follow one another, each with its terminator.
    std::array<char, kLongestEntry + 2> names{};
    WORD length = 0;
    SQLGetInstalledDrivers(names.data(), kLongestEntry, &length);

    std::vector<std::string> drivers;
    // Ends at an empty name. The array is zeroed and 2 longer than the call is told, so there is
    // one even when the names fill it.
    for (const char* name = names.data(); *name; name += drivers.back().size() + 1)
        drivers.emplace_back(name);
    return drivers;
}

}  // namespace zdoldb::odbc
