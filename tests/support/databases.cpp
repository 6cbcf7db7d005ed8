/*
 * Creates an empty database on SQLite, MariaDB or PostgreSQL for a test, describes it to the
 * library, and drops it again. The constructor picks a name, creates the database, on a server
 * through a short-lived administrator connection, and fills in the settings that the library
 * connects with. The test's own SQL takes another path: `Run` opens a plain ODBC connection on
 * first use and keeps it in `m_plain`. `Drop` closes that connection before it removes the
 * database.
 */
#include "tests/support/databases.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "platform/utf8.h"
#include "tests/support/postgresql_server.h"

namespace zdoldb::test {
namespace {

// The account of the private servers that the library logs in with.
const std::string kUser = "tester";
const std::string kPassword = "open-sesame";

void CreateMariaDbDatabase(const std::string& socket, const std::string& name) {
    PlainOdbc root(MariaDbRootLogin(socket));
    // GRANT with a password also creates the account if it is missing, so this can be repeated for
    // each database on the same server.
    root.Run("GRANT ALL ON *.* TO " + kUser + "@localhost IDENTIFIED BY '" + kPassword + "'");
    root.Run("CREATE OR REPLACE DATABASE " + name);
}

// Like MariaDB's, the account may do anything. Whoever may enter the folder of the socket may log in, so
// the password is only passed on.
void CreatePostgreSqlDatabase(const std::string& socketFolder, const std::string& name) {
    PlainOdbc root(PostgreSqlRootLogin(socketFolder) + ";Database=postgres");
    // PostgreSQL has no CREATE ROLE IF NOT EXISTS, and roles belong to the whole server. An
    // existing role is therefore ignored, and so is the unique violation that arises when two
    // programs create it at the same moment.
    root.Run("DO $$ BEGIN CREATE ROLE " + kUser + " SUPERUSER LOGIN PASSWORD '" + kPassword +
             "'; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
    // This has to be a statement of its own, since PostgreSQL refuses CREATE DATABASE inside a
    // transaction block.
    root.Run("CREATE DATABASE " + name + " OWNER " + kUser);
}

ConnectionSettings MariaDbSettings(Route route, const std::string& socket, const std::string& name) {
    ConnectionSettings settings{u"MSDASQL", u"", FromUtf8(name), FromUtf8(kUser), FromUtf8(kPassword), u""};
    if (route == Route::MySqlProvider) {
        settings.provider = u"MySQLProv";
        settings.source = FromUtf8(socket);
    } else if (route == Route::MySqlDataSource) {
        settings.source =
            AddDataSource("MySQL ODBC Driver", "Driver=MariaDB Unicode\nSocket=" + socket + "\n");
    } else {
        settings.extendedInfo = FromUtf8("Driver={MariaDB Unicode};Socket=" + socket);
    }
    return settings;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Route route) {
    // Indexed by the value of the enumerator, so the names must stay in the order of `Route`.
    constexpr const char* kNames[] = {"Sqlite", "MySqlProvider", "MySqlDataSource", "GenericMariaDb",
                                      "PostgreSql"};
    return out << kNames[static_cast<size_t>(route)];
}

std::u16string ConnectionSettings::AdoConnectionString() const {
    std::u16string text = u"Provider=" + provider;
    // An empty value leaves out its key as well. SQLite, without source, user and password, gives
    // "Provider=MSDASQL;Initial Catalog=<path>;Driver=SQLite3;SyncPragma=OFF".
    const auto add = [&](std::u16string_view key, const std::u16string& value) {
        if (!value.empty()) text.append(key).append(value);
    };
    add(u";Data source=", source);
    add(u";Initial Catalog=", database);
    add(u";", extendedInfo);
    add(u";user id=", user);
    add(u";password=", password);
    return text;
}

TestDatabase::TestDatabase(Route route, const MariaDbServer* server) : m_route(route) {
    const std::filesystem::path path = NewScratchPath("test");
    if (isSqlite()) {
        m_name = path.string() + ".db";
        // The temporary stream leaves a file of zero bytes, which SQLite takes for an empty
        // database.
        std::ofstream{m_name};
        m_settings = {u"MSDASQL", u"", FromUtf8(m_name), u"", u"", u"Driver=SQLite3;SyncPragma=OFF"};
    } else if (isPostgreSql()) {
        m_socket = SharedPostgreSqlSocketFolder();
        // The process id keeps the names of programs that share the server apart.
        m_name = path.filename().string() + "_" + std::to_string(getpid());
        CreatePostgreSqlDatabase(m_socket, m_name);
        m_settings = {u"MSDASQL",          u"",
                      FromUtf8(m_name),    FromUtf8(kUser),
                      FromUtf8(kPassword), FromUtf8(PostgreSqlRootLogin(m_socket))};
    } else {
        m_socket = server ? server->socket() : SharedMariaDbSocket();
        // The scratch folder's name tells this program's databases apart from those of others.
        m_name = path.parent_path().filename().string() + "_" + path.filename().string();
        // The name goes unquoted into CREATE and DROP DATABASE, where a hyphen would be a syntax
        // error.
        std::ranges::replace(m_name, '-', '_');
        CreateMariaDbDatabase(m_socket, m_name);
        m_settings = MariaDbSettings(route, m_socket, m_name);
    }
}

TestDatabase::~TestDatabase() {
    try {
        Drop();
    } catch (const std::runtime_error&) {
        // The server is dead, or a connection still holds a lock. The data goes with the server's folder.
    }
}

// Logs in as the server's administrator, not as the account in the settings. For SQLite the
// database is the path of the file.
std::string TestDatabase::OdbcConnectionString() const {
    const std::string login = isSqlite()       ? "Driver=SQLite3;SyncPragma=OFF"
                              : isPostgreSql() ? PostgreSqlRootLogin(m_socket)
                                               : MariaDbRootLogin(m_socket);
    return login + ";Database=" + m_name;
}

void TestDatabase::Connect() {
    m_plain.emplace(OdbcConnectionString());
    if (isSqlite() || isPostgreSql()) return;
    // These are settings of the session, so every new connection needs them again. The modes are
    // added to those already set. With the timeout, a statement that waits for a metadata lock
    // fails after ten seconds.
    m_plain->Run(
        "SET sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES,PIPES_AS_CONCAT,NO_BACKSLASH_ESCAPES'),"
        " lock_wait_timeout = 10");
}

Rows TestDatabase::Run(const std::string& sql, const Row& parameters) {
    if (!m_plain) Connect();
    try {
        return m_plain->Run(sql, parameters);
    } catch (const std::runtime_error& error) {
        // `PlainOdbc` reports a failure only as text, so a lost connection is recognised by the
        // driver's words. Other errors go on to the caller. After a loss the statement is run once
        // more on a new connection, and a second failure is thrown.
        const std::string_view reason = error.what();
        if (reason.find("gone away") == reason.npos && reason.find("Lost connection") == reason.npos) throw;
    }
    Connect();
    return m_plain->Run(sql, parameters);
}

std::string TestDatabase::AutomaticKey() const {
    if (isPostgreSql()) return "SERIAL PRIMARY KEY";
    return isSqlite() ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "INTEGER PRIMARY KEY AUTO_INCREMENT";
}

void TestDatabase::Drop() {
    // The object's own connection could otherwise hold the file or a lock that stands in the way
    // of the removal.
    m_plain.reset();
    if (isSqlite()) {
        // A missing file is no error here, as with IF EXISTS below, so the destructor can follow
        // an explicit `Drop`.
        std::filesystem::remove(m_name);
        return;
    }
    if (isPostgreSql()) {
        // A session cannot drop the database that it is in, hence "postgres". FORCE ends the
        // connections that others still have to it.
        PlainOdbc(PostgreSqlRootLogin(m_socket) + ";Database=postgres")
            .Run("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
        return;
    }
    PlainOdbc root(MariaDbRootLogin(m_socket));
    // If another connection holds a lock, the drop fails after about a second. The destructor
    // swallows that error, while a direct caller of `Drop` gets it.
    root.Run("SET lock_wait_timeout = 1, innodb_lock_wait_timeout = 1");
    root.Run("DROP DATABASE IF EXISTS " + m_name);
}

host::ConnectionParameters ParametersOf(const TestDatabase& database) {
    const ConnectionSettings& settings = database.settings();
    return {.name = u"test",
            .provider = settings.provider,
            .source = settings.source,
            .database = settings.database,
            .user = settings.user,
            .password = settings.password,
            .extendedInfo = settings.extendedInfo};
}

std::u16string AddDataSource(const std::string& driverName, const std::string& attributes) {
    // The statics gather every source added so far, because each call writes the whole file anew:
    // first the list of names, then one section for each name.
    static const std::filesystem::path file = PrivateOdbcIni();
    static std::string list = "[ODBC Data Sources]\n";
    static std::string sections;

    // The driver manager remembers what it has read, so no name is used twice.
    const std::string name = NewScratchPath("source").filename().string();
    list += name + "=" + driverName + "\n";
    sections += "\n[" + name + "]\n" + attributes;
    // The stream is a temporary, so the file is written and closed before the source is registered
    // and its name returned.
    std::ofstream(file) << list << sections;
    RegisterDataSource(name, driverName, attributes);
    return FromUtf8(name);
}

std::string MariaDbRootLogin(const std::string& socket) {
    // Names no database and ends without a semicolon, so that callers can append ";Database=" and
    // a name.
    return "Driver={MariaDB Unicode};Charset=utf8mb4;UID=root;Socket=" + socket;
}

}  // namespace zdoldb::test
