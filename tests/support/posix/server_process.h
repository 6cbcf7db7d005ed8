// A private database server, which one of the project's scripts runs in a folder of this program's own.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <filesystem>

namespace zdoldb::test {

struct ServerScript {
    const char* name;  // as a failure to start shows it
    const char* file;  // in scripts/
    bool (*bAnswers)(const std::filesystem::path& folder);
    int endSignal;  // that ends it, and the processes it has started, when the object goes
};

// It starts with the object and dies with it, and with this program. One that does not start throws
// `std::runtime_error` with the server's log.
class ServerProcess {
public:
    explicit ServerProcess(const ServerScript& script);
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess();

    const std::filesystem::path& folder() const { return m_folder; }

    // Ends it as a crash does.
    void Kill() { End(SIGKILL); }

    // Starts it again on the same data, and waits until it answers.
    void Start();

private:
    void End(int signal);

    const ServerScript& m_script;
    std::filesystem::path m_folder;
    pid_t m_process = 0;
};

}  // namespace zdoldb::test
