/*
 * Provides the socket folder of the PostgreSQL server that tests share: the environment's if it
 * names one, else that of a server started on the first call, which counts as up once `bAnswers`
 * can log in.
 */
#include "tests/support/postgresql_server.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/plain_odbc.h"
#include "tests/support/posix/server_process.h"

namespace zdoldb::test {
namespace {

bool bAnswers(const std::filesystem::path& folder) {
    try {
        PlainOdbc connection(PostgreSqlRootLogin(folder) + ";Database=postgres");
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// An immediate shutdown takes the processes of the connections along.
constexpr ServerScript kPostgreSql{"PostgreSQL", "private-postgresql", bAnswers, SIGQUIT};

}  // namespace

std::string SharedPostgreSqlSocketFolder() {
    if (const char* folder = std::getenv("ZDOLDB_POSTGRESQL_SOCKET_FOLDER")) return folder;
    // Static, so later calls reuse it and it ends with the program.
    static const ServerProcess server(kPostgreSql);
    return server.folder();
}

}  // namespace zdoldb::test
