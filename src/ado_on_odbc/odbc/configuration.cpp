/*
 * Looks up data sources and drivers through the ODBC installer's functions and gives the answers
 * as UTF-8, with one helper for single entries and a separate walk over the list of installed
 * drivers.
 */
#include "ado_on_odbc/odbc/configuration.h"

#include <array>

#include "ado_on_odbc/odbc/api.h"

namespace zdoldb::odbc {
namespace {

constexpr size_t kLongestEntry = 4096;

std::string Entry(const char* file, const std::string& section, const char* key) {
    // An empty section or key names no entry, so the answer is empty without a call.
    if (section.empty() || !*key) return {};
    std::array<SetupChar, kLongestEntry> value{};
    SetupText sectionText(section), keyText(key), none(""), fileText(file);
    // The buffer starts as zeros and its last unit is not offered, so the text is terminated even
    // when it is cut at 4095 units.
    SQLGetPrivateProfileString(sectionText.get(), keyText.get(), none.get(), value.data(), value.size() - 1,
                               fileText.get());
    return TextFromDriver(value);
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
    if (path.empty()) path = driver;
    // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    // "/usr/lib/libexample.so" gives "libexample.so".
    return path.substr(path.rfind('/') + 1);
}

std::vector<std::string> InstalledDrivers() {
    // The names follow one another, each with its terminator.
    std::array<SetupChar, kLongestEntry + 2> names{};
    WORD length = 0;
    SQLGetInstalledDrivers(names.data(), kLongestEntry, &length);

    std::vector<std::string> drivers;
    const std::basic_string_view<SetupChar> all(names.data(), names.size());
    // An empty name ends the list. The names "A" and "BC" start at 0 and 2, and the zero at 5
    // stops the loop. The two units beyond the size given to the call stay zero, so a full buffer
    // ends too, and one left unwritten gives no drivers.
    for (size_t start = 0; all[start] != SetupChar{};) {
        const size_t end = all.find(SetupChar{}, start);
        drivers.push_back(TextFromDriver(all.substr(start, end - start)));
        start = end + 1;
    }
    return drivers;
}

}  // namespace zdoldb::odbc
