// Private MariaDB servers, and the scratch folder that they and the test databases live in.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace zdoldb::test {

class ServerProcess;

// A path that nothing has used yet, in a folder of this program's own that is removed at its end. Under
// Wine it is written as the host's drivers read it, which Wine's drive Z: maps.
std::filesystem::path NewScratchPath(const std::string& stem);

// The private ODBC configuration of this program, which the driver manager reads data sources from.
std::filesystem::path PrivateOdbcIni();

// Gives the platform's own configuration a data source of that file. Windows keeps them in its registry.
void RegisterDataSource(const std::string& name, const std::string& driverName,
                        const std::string& attributes);

// A server for one test, which may kill it. It starts with the object and dies with it. One that does
// not start throws `std::runtime_error`. Under Wine there is none.
class MariaDbServer {
public:
    MariaDbServer();

    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;
    ~MariaDbServer();

    std::string socket() const;

    // Ends it as a crash does.
    void Kill();

    // Starts it again on the same data, and waits until it answers.
    void Start();

private:
    std::unique_ptr<ServerProcess> m_process;
};

// Whether this is a Windows program under Wine, beside the host's drivers and the host's shared server.
bool bRunsUnderWine();

// Skips a test that cannot run under Wine, and says why.
#define SKIP_UNDER_WINE(reason) \
    if (::zdoldb::test::bRunsUnderWine()) GTEST_SKIP() << "Under Wine " reason

// The socket of the server that all other tests share: that of `scripts/with-databases`, or else one
// that is started for this program.
std::string SharedMariaDbSocket();

// The ODBC connection string of a server's administrator.
std::string MariaDbRootLogin(const std::string& socket);

}  // namespace zdoldb::test
