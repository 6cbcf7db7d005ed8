// Private MariaDB servers, and the scratch folder that they and the test databases live in.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace zdoldb::test {

// A path that nothing has used yet, in a folder of this program's own that is removed at its end.
std::filesystem::path NewScratchPath(const std::string& stem);

// A server for one test, which may kill it. It starts with the object and dies with it. One that does
// not start throws `std::runtime_error`.
class MariaDbServer {
public:
    MariaDbServer();
    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;
    ~MariaDbServer();

    std::string socket() const { return m_folder / "socket"; }

    // Ends it as a crash does.
    void Kill();

    // Starts it again on the same data, and waits until it answers.
    void Start();

private:
    std::filesystem::path m_folder;
    pid_t m_process = 0;
};

// The socket of the server that all other tests share: that of `scripts/with-databases`, or else one
// that is started for this program.
std::string SharedMariaDbSocket();

// The ODBC connection string of a server's administrator.
std::string MariaDbRootLogin(const std::string& socket);

}  // namespace zdoldb::test
