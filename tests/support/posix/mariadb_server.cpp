/*
 * Runs private MariaDB servers for tests and hands out the scratch paths they live in. A server
 * object passes `kMariaDb` to a `ServerProcess`, which calls `bAnswers` until a root login through
 * the folder's socket works. Tests without a server of their own share one, which the environment
 * names or the first call starts.
 */
#include "tests/support/mariadb_server.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/plain_odbc.h"
#include "tests/support/posix/server_process.h"
#include "tests/support/temp_folder.h"

namespace zdoldb::test {
namespace {

bool bAnswers(const std::filesystem::path& folder) {
    try {
        PlainOdbc connection(MariaDbRootLogin(folder / "socket"));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

constexpr ServerScript kMariaDb{"MariaDB", "private-mariadb", bAnswers, SIGKILL};

}  // namespace

std::filesystem::path NewScratchPath(const std::string& stem) {
    // A shared server's constructor calls here before it is complete, so this folder is destroyed
    // after that server.
    static const TempFolder folder;
    static std::atomic<int> count = 0;
    // One count serves all stems: `server` and then `odbc.ini` give `server1` and `odbc.ini2`.
    return folder.path() / (stem + std::to_string(++count));
}

// The driver manager reads the file that the environment names, whenever it looks for a data source.
std::filesystem::path PrivateOdbcIni() {
    static const std::filesystem::path file = [] {
        std::filesystem::path path = NewScratchPath("odbc.ini");
        // Set once, on the first call, over any earlier value.
        setenv("ODBCINI", path.c_str(), true);
        return path;
    }();
    return file;
}

// The driver manager's configuration is the file.
void RegisterDataSource(const std::string&, const std::string&, const std::string&) {}

bool bRunsUnderWine() { return false; }

MariaDbServer::MariaDbServer() : m_process(std::make_unique<ServerProcess>(kMariaDb)) {}
MariaDbServer::~MariaDbServer() = default;

std::string MariaDbServer::socket() const { return (m_process->folder() / "socket").string(); }
void MariaDbServer::Kill() { m_process->Kill(); }
void MariaDbServer::Start() { m_process->Start(); }

std::string SharedMariaDbSocket() {
    if (const char* socket = std::getenv("ZDOLDB_MARIADB_SOCKET")) return socket;
    static const MariaDbServer server;
    return server.socket();
}

}  // namespace zdoldb::test
