/*
 * Starts a database server through a script in a child process and ends it by signal. `Start` ends
 * any earlier child, forks, and polls `bAnswers` until the server answers, the child exits or the
 * time is up. `m_process` is above zero just while there is a child to signal and reap, so `End`
 * can be called repeatedly.
 */
#include "tests/support/posix/server_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/mariadb_server.h"

namespace zdoldb::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kLongestStart = 120s;
constexpr auto kPollInterval = 50ms;

}  // namespace

ServerProcess::ServerProcess(const ServerScript& script)
    : m_script(script), m_folder(NewScratchPath("server")) {
    std::filesystem::create_directory(m_folder);
    Start();
}

ServerProcess::~ServerProcess() {
    End(m_script.endSignal);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void ServerProcess::End(int signal) {
    if (m_process <= 0) return;
    kill(m_process, signal);
    // Reaping waits until the child is gone, before its folder is removed or used again.
    waitpid(m_process, nullptr, 0);
    m_process = 0;
}

void ServerProcess::Start() {
    Kill();
    m_process = fork();
    if (m_process == 0) {
        // A test that crashes must not leave its server behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const std::string file = std::string(ZDOLDB_SCRIPTS "/") + m_script.file;
        execl(file.c_str(), m_script.file, m_folder.c_str(), nullptr);
        // Reached when `execl` fails; `_exit` skips the exit handlers and static destructors
        // copied from the parent.
        _exit(EXIT_FAILURE);
    }

    const auto deadline = std::chrono::steady_clock::now() + kLongestStart;
    while (m_process > 0 && std::chrono::steady_clock::now() < deadline) {
        if (m_script.bAnswers(m_folder)) return;
        // Nonzero means that the child has ended and is reaped, so its number must not be
        // signalled again.
        if (waitpid(m_process, nullptr, WNOHANG) != 0) m_process = 0;
        std::this_thread::sleep_for(kPollInterval);
    }
    Kill();
    std::ostringstream log;
    log << std::ifstream(m_folder / "log").rdbuf();
    throw std::runtime_error(std::string("The ") + m_script.name + " server did not start:\n" + log.str());
}

}  // namespace zdoldb::test
