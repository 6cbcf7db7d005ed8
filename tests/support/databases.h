// The real databases that tests run on, and the routes by which the library reaches them.
//
//     class Browse : public testing::TestWithParam<Route> { TestDatabase db{GetParam()}; };
//     INSTANTIATE_TEST_SUITE_P(, Browse, testing::ValuesIn(kEachDatabase),
//     testing::PrintToStringParamName());
//
// Any number of test programs can run at the same time.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "host/connection_desc.h"
#include "tests/support/mariadb_server.h"
#include "tests/support/plain_odbc.h"

namespace zdoldb::test {

enum class Route {
    Sqlite,           // through "MSDASQL", as a generic database
    MySqlProvider,    // MariaDB through "MySQLProv"
    MySqlDataSource,  // MariaDB through "MSDASQL" and a data source whose driver's name holds "MySQL"
    GenericMariaDb,   // MariaDB through "MSDASQL" and its driver, so taken for a generic database
    PostgreSql,       // through "MSDASQL" and its driver, as a generic database
};

constexpr Route kEachDatabase[] = {Route::Sqlite, Route::MySqlProvider};

// Each database by every route on which it is known for what it is.
constexpr Route kEachKnownRoute[] = {Route::Sqlite, Route::MySqlProvider, Route::MySqlDataSource};
constexpr Route kEachRoute[] = {Route::Sqlite, Route::MySqlProvider, Route::MySqlDataSource,
                                Route::GenericMariaDb};

// Databases of a kind that the library does not know, which it has to ask what it needs.
constexpr Route kEachGenericSource[] = {Route::PostgreSql, Route::GenericMariaDb};

std::ostream& operator<<(std::ostream& out, Route route);

// What a connection description needs.
struct ConnectionSettings {
    std::u16string provider;
    std::u16string source;
    std::u16string database;
    std::u16string user;
    std::u16string password;
    std::u16string extendedInfo;

    // The same for ADO itself.
    std::u16string AdoConnectionString() const;
};

// A fresh, empty database, which is dropped with the object.
class TestDatabase {
public:
    // A MariaDB route goes to `server`, or without one to the shared server.
    explicit TestDatabase(Route route, const MariaDbServer* server = nullptr);
    ~TestDatabase();

    Route route() const { return m_route; }
    bool isSqlite() const { return m_route == Route::Sqlite; }
    bool isPostgreSql() const { return m_route == Route::PostgreSql; }
    const ConnectionSettings& settings() const { return m_settings; }

    // For a connection of the caller's own through plain ODBC.
    std::string OdbcConnectionString() const;

    // `PlainOdbc::Run`, on a connection that commits each statement and outlives a restart of the server.
    // Every database reads the same SQL here: "names" are in double quotes, and a backslash is a
    // character.
    Rows Run(const std::string& sql, const Row& parameters = {});

    // The type and constraints of a column that is an automatic primary key.
    std::string AutomaticKey() const;

    // Leaves the settings naming a database that does not exist.
    void Drop();

private:
    void Connect();

    Route m_route;
    std::string m_socket;  // for PostgreSQL, its folder
    std::string m_name;    // a path for SQLite
    ConnectionSettings m_settings;
    std::optional<PlainOdbc> m_plain;
};

host::ConnectionParameters ParametersOf(const TestDatabase& database);

// Adds a data source to this program's private ODBC configuration, and answers its name. The registry
// gives `driverName` for it; `attributes` are the lines of its section, such as "Driver=SQLite3\n".
std::u16string AddDataSource(const std::string& driverName, const std::string& attributes);

}  // namespace zdoldb::test
