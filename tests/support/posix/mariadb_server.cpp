#include "tests/support/mariadb_server.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/plain_odbc.h"
#include "tests/support/temp_folder.h"

namespace zdoldb::test {
namespace {

using namespace std::chrono_literals;

bool bAnswers(const std::string& socket) {
    try {
        PlainOdbc connection(MariaDbRootLogin(socket));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace

std::filesystem::path NewScratchPath(const std::string& stem) {
    static const TempFolder folder;
    static std::atomic<int> count = 0;
    return folder.path() / (stem + std::to_string(++count));
}

// The driver manager reads the file that the environment names, whenever it looks for a data source.
std::filesystem::path PrivateOdbcIni() {
    static const std::filesystem::path file = [] {
        std::filesystem::path path = NewScratchPath("odbc.ini");
        setenv("ODBCINI", path.c_str(), true);
        return path;
    }();
    return file;
}

// The driver manager's configuration is the file.
void RegisterDataSource(const std::string&, const std::string&, const std::string&) {}

bool bRunsUnderWine() { return false; }

MariaDbServer::MariaDbServer() : m_folder(NewScratchPath("server")) {
    std::filesystem::create_directory(m_folder);
    Start();
}

MariaDbServer::~MariaDbServer() {
    Kill();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void MariaDbServer::Kill() {
    if (m_process <= 0) return;
    kill(m_process, SIGKILL);
    waitpid(m_process, nullptr, 0);
    m_process = 0;
}

void MariaDbServer::Start() {
    Kill();
    m_process = fork();
    if (m_process == 0) {
        // A test that crashes must not leave its server behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execl(ZDOLDB_SCRIPTS "/private-mariadb", "private-mariadb", m_folder.c_str(), nullptr);
        _exit(EXIT_FAILURE);
    }

    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (m_process > 0 && std::chrono::steady_clock::now() < deadline) {
        if (bAnswers(socket())) return;
        if (waitpid(m_process, nullptr, WNOHANG) != 0) m_process = 0;
        std::this_thread::sleep_for(50ms);
    }
    Kill();
    std::ostringstream log;
    log << std::ifstream(m_folder / "log").rdbuf();
    throw std::runtime_error("The MariaDB server did not start:\n" + log.str());
}

std::string SharedMariaDbSocket() {
    if (const char* socket = std::getenv("ZDOLDB_MARIADB_SOCKET")) return socket;
    static const MariaDbServer server;
    return server.socket();
}

}  // namespace zdoldb::test
