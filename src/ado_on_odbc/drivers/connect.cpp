#include "ado_on_odbc/drivers/connect.h"

#include "ado_on_odbc/odbc/api.h"
#include "ado_on_odbc/odbc/configuration.h"

namespace zdoldb::odbc {
namespace {

enum class Known { No, Sqlite, MariaDb };

// Some quirks are settled in the connection string, so the driver is recognised before it is loaded.
Known Recognise(const Login& login) {
    if (login.provider == Login::Provider::MySql) return Known::MariaDb;
    const std::string file = DriverFileName(login.attributes.Effective("Driver"));
    if (bHolds(file, "sqlite3odbc")) return Known::Sqlite;
    return bIsMariaDbDriver(file) ? Known::MariaDb : Known::No;
}

// The clients of drivers that know accounts, those of MariaDB and PostgreSQL among them, log an empty
// user in as the account of the process, which is not the one asked for. SQLite's knows none.
void RefuseEmptyUser(const Login& login, Known driver) {
    const std::string* user = login.attributes.pFind("UID");
    if (driver != Known::Sqlite && user && user->empty())
        Fail(DB_SEC_E_AUTH_FAILED, "An empty user would log in as another account.");
}

std::unique_ptr<Driver> ConnectUnknown(const Login& login) {
    auto link = std::make_shared<Link>(login.attributes.Join(), LinkTraits{}, login.timeouts);

    // Whatever its driver is called, this server has to be told what a backslash means.
    const std::string product = link->InfoText(SQL_DBMS_NAME);
    if (bHolds(product, "MySQL") || bHolds(product, "MariaDB")) return ConnectMariaDb(login);

    if (login.isReadOnly) link->SetReadOnly();
    DatabaseFacts facts;
    if (link->InfoText(SQL_IDENTIFIER_QUOTE_CHAR) == "`") {
        facts.quote = '`';
        facts.lexicon.nameQuotes = "`";
    }
    if (product == "PostgreSQL") return ConnectedPostgreSql(std::move(link), facts);
    return std::make_unique<Driver>(std::move(link), facts);
}

}  // namespace

std::unique_ptr<Driver> Connect(const Login& login) {
    const Known driver = Recognise(login);
    RefuseEmptyUser(login, driver);
    switch (driver) {
        case Known::Sqlite: return ConnectSqlite(login);
        case Known::MariaDb: return ConnectMariaDb(login);
        default: return ConnectUnknown(login);
    }
}

void CreateDatabase(const Login& login) {
    const Known driver = Recognise(login);
    RefuseEmptyUser(login, driver);
    switch (driver) {
        case Known::Sqlite: return CreateSqliteDatabase(login);
        case Known::MariaDb: return CreateMariaDbDatabase(login);
        default: Fail(adErrFeatureNotAvailable, "A database cannot be created through this driver.");
    }
}

}  // namespace zdoldb::odbc
