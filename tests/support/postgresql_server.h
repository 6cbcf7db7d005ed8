// The private PostgreSQL server of the tests.
#pragma once

#include <string>

namespace zdoldb::test {

// The folder of the socket of the server that all tests share: that of `scripts/with-databases`, or
// else one that is started for this program.
std::string SharedPostgreSqlSocketFolder();

// The ODBC connection string of the server's superuser, without a database. The superuser is the user who
// started the server, and so is ours.
inline std::string PostgreSqlRootLogin(const std::string& socketFolder) {
    return "Driver={PostgreSQL Unicode};Servername=" + socketFolder;
}

}  // namespace zdoldb::test
