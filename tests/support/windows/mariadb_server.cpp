// Under Wine, the drivers are the host's: they are handed the host's paths, and reach only the server that
// `scripts/with-databases` starts on the host.
#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include <sstream>

#include "ado_on_odbc/odbc/api.h"
#include "platform/utf8.h"
#include "tests/support/mariadb_server.h"
#include "tests/support/postgresql_server.h"
#include "tests/support/temp_folder.h"

namespace zdoldb::test {
namespace {

// Wine's drive Z: is the host's root, and the tests run on it, so a path from the root is the same file to
// a Windows program and to the host.
const std::filesystem::path kHostTemp = "/tmp";

std::string Required(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value)
        throw std::runtime_error(std::string("Under Wine the environment must name ") + variable + ".");
    return value;
}

}  // namespace

std::filesystem::path NewScratchPath(const std::string& stem) {
    static const TempFolder folder(kHostTemp);
    static std::atomic<int> count = 0;
    // A narrow text would be read in the code page of Windows, not as UTF-8.
    const std::filesystem::path path = folder.path() / FromUtf8(stem + std::to_string(++count));
    return path.generic_u16string();
}

// The driver manager runs on the host, so it reads the host's environment, which the program can only read.
std::filesystem::path PrivateOdbcIni() { return Required("ODBCINI"); }

// What the library and our own ADO read of a data source comes from the registry, through the functions
// that write it.
void RegisterDataSource(const std::string& name, const std::string& driverName,
                        const std::string& attributes) {
    const auto write = [&](const std::string& section, const std::string& key, const std::string& value) {
        odbc::SetupText sectionText(section), keyText(key), valueText(value), file("ODBC.INI");
        if (!SQLWritePrivateProfileString(sectionText.get(), keyText.get(), valueText.get(), file.get()))
            throw std::runtime_error("The registry takes no data source " + name + ".");
    };
    write("ODBC Data Sources", name, driverName);
    std::istringstream lines(attributes);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals != line.npos) write(name, line.substr(0, equals), line.substr(equals + 1));
    }
}

bool bRunsUnderWine() { return true; }

// No server process of the tests' own runs under Wine.
class ServerProcess {};

MariaDbServer::MariaDbServer() { throw std::runtime_error("Under Wine no private server is started."); }
MariaDbServer::~MariaDbServer() = default;
std::string MariaDbServer::socket() const { return {}; }
void MariaDbServer::Kill() {}
void MariaDbServer::Start() {}

std::string SharedMariaDbSocket() { return Required("ZDOLDB_MARIADB_SOCKET"); }
std::string SharedPostgreSqlSocketFolder() { return Required("ZDOLDB_POSTGRESQL_SOCKET_FOLDER"); }

}  // namespace zdoldb::test
