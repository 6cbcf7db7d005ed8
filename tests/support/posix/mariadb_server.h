// Private MariaDB servers, and the scratch folder that they and the test databases live in.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/posix/server_process.h"

namespace zdoldb::test {

// A path that nothing has used yet, in a folder of this program's own that is removed at its end.
std::filesystem::path NewScratchPath(const std::string& stem);

// A server for one test, which may kill it. It starts with the object and dies with it. One that does
// not start throws `std::runtime_error`.
class MariaDbServer {
public:
    MariaDbServer();

    std::string socket() const { return m_process.folder() / "socket"; }

    // Ends it as a crash does.
    void Kill() { m_process.Kill(); }

    // Starts it again on the same data, and waits until it answers.
    void Start() { m_process.Start(); }

private:
    ServerProcess m_process;
};

// The socket of the server that all other tests share: that of `scripts/with-databases`, or else one
// that is started for this program.
std::string SharedMariaDbSocket();

// The ODBC connection string of a server's administrator.
std::string MariaDbRootLogin(const std::string& socket);

}  // namespace zdoldb::test
