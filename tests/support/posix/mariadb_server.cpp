#include "tests/support/posix/mariadb_server.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/posix/plain_odbc.h"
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
    static const TempFolder folder;
    static std::atomic<int> count = 0;
    return folder.path() / (stem + std::to_string(++count));
}

MariaDbServer::MariaDbServer() : m_process(kMariaDb) {}

std::string SharedMariaDbSocket() {
    if (const char* socket = std::getenv("ZDOLDB_MARIADB_SOCKET")) return socket;
    static const MariaDbServer server;
    return server.socket();
}

std::string MariaDbRootLogin(const std::string& socket) {
    return "Driver={MariaDB Unicode};Charset=utf8mb4;UID=root;Socket=" + socket;
}

}  // namespace zdoldb::test
