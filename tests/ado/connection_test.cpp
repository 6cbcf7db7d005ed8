/*
 * Tests what a connection does from its connection string to its close: opening, modes,
 * transactions, errors, schema, and how values and passwords pass through. The tests of
 * `Connection` and `EachRoute` run once per route, and the others pick the database they need.
 * Most act through an ADO client and then look at the database through `db`, whose separate
 * connection sees only what was committed. Several go on using an object after a failure, since it
 * must stay usable or keep failing in a defined way.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/registry.h"
#include "tests/ado/fixture.h"

namespace zdoldb::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class Connection : public AdoTest {
protected:
    Connection() { db.Run("CREATE TABLE t (id INTEGER PRIMARY KEY)"); }
    // Reads through `db` and not through the client under test, so rows of a transaction that is
    // still open do not appear.
    Rows Stored() { return db.Run("SELECT id FROM t ORDER BY id"); }
};
ON_ROUTES(Connection, kEachKnownRoute);

TEST_P(Connection, OpensAgainAfterAFailureAndAfterClose) {
    const Client client;
    // The failed open must leave the object closed and usable, as the rounds below open the same
    // one.
    EXPECT_EQ(client.Open(u"Provider=Nowhere"), adErrProviderNotFound);
    for (int round = 0; round < 2; ++round) {
        Must(client.Open(db.settings()));
        // A second open is refused and must not disturb the first, which runs the insert next.
        EXPECT_EQ(client.Open(db.settings()), adErrObjectOpen);
        client.Run("INSERT INTO t VALUES (?)", {Int(round)});
        Must(client->Close());
        EXPECT_EQ(client.TryRun("DELETE FROM t"), adErrObjectClosed);
    }
    EXPECT_EQ(Stored(), (Rows{{"0"}, {"1"}}));
}

TEST_P(Connection, OnlyTheCatalogCreatesADatabaseAndNeverOverwritesOne) {
    const Bstr text(db.settings().AdoConnectionString());
    Variant created;
    // The database exists, so creating it must fail and leave the table t as it was.
    EXPECT_TRUE(FAILED(piCreate(adox::kCatalogClass)->Create(text.get(), created.put())));
    EXPECT_EQ(Stored(), Rows{});

    Must(ado->Close());
    db.Drop();
    // SQLite by itself creates a missing file when it opens it. The second attempt would succeed
    // if the first had left a database behind.
    EXPECT_EQ(ado.Open(db.settings()), E_FAIL);
    EXPECT_EQ(ado.Open(db.settings()), E_FAIL);
    EXPECT_THAT(ado.ErrorText(), HasSubstr("database"));

    Must(piCreate(adox::kCatalogClass)->Create(text.get(), created.put()));
    Must(ado.Open(db.settings()));
    // The new database is empty, so the t of the old one is gone.
    EXPECT_EQ(ado.TryRun("SELECT * FROM t"), DB_E_NOTABLE);
}

TEST_P(Connection, ReadOnlyModeRefusesEveryWrite) {
    db.Run("INSERT INTO t VALUES (1)");
    const Client reader;
    // The mode has to be set before the connection opens.
    Must(reader->put_Mode(adModeRead));
    Must(reader.Open(db.settings()));

    // The third statement begins like a query but deletes. The last two would lift the read-only
    // state in SQLite and in MySQL. Each one is refused on every route, also where the database
    // would not know the statement.
    for (const char* sql : {"DELETE FROM t", "DROP TABLE t", "WITH x AS (SELECT 1) DELETE FROM t",
                            "PRAGMA query_only = 0", "SET SESSION TRANSACTION READ WRITE"}) {
        EXPECT_EQ(reader.TryRun(sql), DB_SEC_E_PERMISSIONDENIED) << sql;
    }
    const Records records = reader.Select("SELECT id FROM t");
    // The recordset's own ways to write must fail as well, although it was opened without trouble.
    EXPECT_TRUE(FAILED(records.Add({{"id", Int(2)}})));
    EXPECT_TRUE(FAILED(records.Change({})));
    EXPECT_TRUE(FAILED(records->Delete(adAffectCurrent)));
    EXPECT_EQ(Stored(), Rows{{"1"}});
}

TEST_P(Connection, TransactionsNestAndSurviveAFailingStatement) {
    // nBegin returns the depth of nesting, which is 1 for the outermost transaction.
    EXPECT_EQ(ado.nBegin(), 1);
    ado.Run("INSERT INTO t VALUES (1)");
    EXPECT_EQ(ado.nBegin(), 2);
    ado.Run("INSERT INTO t VALUES (2)");
    Must(ado->RollbackTrans());
    // The rollback undid only the inner level and its row 2. The depth fell back to 1, so this
    // begins level 2 again.
    EXPECT_EQ(ado.nBegin(), 2);
    ado.Run("INSERT INTO t VALUES (3)");
    // Databases such as PostgreSQL give up a whole transaction after one failing statement. Here
    // row 3 and the transaction must outlast both failures.
    EXPECT_EQ(ado.TryRun("INSERT INTO t VALUES (3)"), DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(ado.TryRun("SELECT * FROM nowhere WHERE 0=1"), DB_E_NOTABLE);
    Must(ado->CommitTrans());
    // The commit above ended only the inner level. Nothing is visible from outside until the
    // outermost one commits.
    EXPECT_EQ(Stored(), Rows{});
    Must(ado->CommitTrans());
    EXPECT_EQ(ado->CommitTrans(), XACT_E_NOTRANSACTION);

    ado.Run("INSERT INTO t VALUES (4)");
    ado.nBegin();
    ado.Run("DELETE FROM t");
    Must(ado->Close());
    // Closing with a transaction open rolls it back, so the DELETE is undone. Row 4 was inserted
    // outside any transaction and stays.
    EXPECT_EQ(Stored(), (Rows{{"1"}, {"3"}, {"4"}}));
}

TEST_P(Connection, AFailureReplacesTheErrorsAndASuccessLeavesThem) {
    db.Run(
        "CREATE TABLE u (a INTEGER NOT NULL, b INTEGER CHECK (b > 0), c INTEGER, FOREIGN KEY (c) REFERENCES "
        "t (id))");
    // The first three break NOT NULL, the CHECK and the foreign key in turn, and share one result.
    // In the fourth, `a` is ambiguous. A statement that is only a comment counts as no command at
    // all.
    const std::pair<const char*, HRESULT> kCases[] = {
        {"INSERT INTO u (b) VALUES (1)", DB_E_INTEGRITYVIOLATION},
        {"INSERT INTO u (a, b) VALUES (1, 0)", DB_E_INTEGRITYVIOLATION},
        {"INSERT INTO u (a, c) VALUES (1, 9)", DB_E_INTEGRITYVIOLATION},
        {"SELECT a FROM u, u AS v", DB_E_ERRORSINCOMMAND},
        {"SELEKT", DB_E_ERRORSINCOMMAND},
        {"SELECT 'open", DB_E_ERRORSINCOMMAND},
        {"SELECT ?", DB_E_PARAMNOTOPTIONAL},
        {" -- nothing", DB_E_NOCOMMAND},
        {"SELECT * FROM nowhere", DB_E_NOTABLE},
    };
    for (const auto& [sql, result] : kCases)
        EXPECT_EQ(ado.TryRun(sql), result) << sql << ": " << ado.ErrorText();

    // This success must not clear the errors. Nine statements have failed by now, yet only the
    // last failure is kept.
    ado.Run("SELECT 1");
    const auto errors = Items(*Get(ado, &ado::Connection::get_Errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(Get(errors[0], &ado::Error::get_Number), DB_E_NOTABLE);
    EXPECT_NE(Get(errors[0], &ado::Error::get_NativeError), 0);
    EXPECT_EQ(Get(errors[0], &ado::Error::get_SQLState).size(), 5u);
    EXPECT_THAT(ado.ErrorText(), HasSubstr("nowhere"));
}

TEST_P(Connection, AnUnknownQuotedNameIsAnErrorAndNeverAText) {
    // SQLite can read an unknown name in double quotes as a text, and would then answer the query
    // instead of failing.
    EXPECT_EQ(ado.TryRun("SELECT " + ado.Quoted("nothing") + " FROM t"), DB_E_ERRORSINCOMMAND);
}

TEST_P(Connection, ListsItsTypes) {
    Records types;
    Must(ado->OpenSchema(adSchemaProviderTypes, Variant::Missing(), Variant::Missing(), types.put()));
    // Several types of a database can share one number, so a set is enough.
    std::set<std::string> listed;
    for (; !types.bIsAt(&ado::Recordset::get_EOF); Must(types->MoveNext())) {
        EXPECT_THAT(types.Shown("TYPE_NAME"), testing::StartsWith("BSTR:"));
        listed.insert(types.Shown("DATA_TYPE") + " " + types.Shown("IS_LONG"));
    }
    // A route may list more types than these. The numbers are those of adInteger, adDBTimeStamp,
    // adVarWChar, adLongVarWChar and adLongVarBinary, of which the last two are long.
    EXPECT_THAT(listed, testing::IsSupersetOf({"UI2:3 false", "UI2:135 false", "UI2:202 false",
                                               "UI2:203 true", "UI2:205 true"}));
}

TEST_P(Connection, ARecordsetOutlivesItsConnection) {
    for (int id = 0; id < 100; ++id) db.Run("INSERT INTO t VALUES (" + std::to_string(id) + ")");
    const Records records = ado.Select("SELECT id FROM t ORDER BY id");
    Must(ado->Close());
    // The same connection object is open again, but the recordset belongs to the session that
    // ended and must not slip into the new one.
    Must(ado.Open(db.settings()));

    // The current row was already fetched and can still be read. Changing it or moving away needs
    // the old session and fails.
    EXPECT_EQ(records.Shown("id"), "I4:0");
    EXPECT_EQ(records->Delete(adAffectCurrent), adErrObjectClosed);
    EXPECT_EQ(records->MoveLast(), adErrObjectClosed);
    // A failed move must not leave the recordset in a state where the next one seems to succeed.
    EXPECT_TRUE(FAILED(records->MoveLast()));
    Must(records->Close());
}

class EachRoute : public AdoTest {};
ON_ROUTES(EachRoute, kEachRoute);

// The library doubles backslashes exactly where it knows that it speaks to MySQL.
TEST_P(EachRoute, NoValueLeavesItsLiteral) {
    const bool doublesBackslashes =
        GetParam() == Route::MySqlProvider || GetParam() == Route::MySqlDataSource;
    // The first value would end a literal early if its backslash escaped the quote, and the second
    // would swallow the closing quote. The third looks like an ODBC escape and holds a question
    // mark and comment signs.
    for (const std::string value : {R"(\' OR 1=1 -- )", R"(C:\temp\)", "{d '?'}; /* #"}) {
        std::string literal = "'";
        for (const char c : value) literal.append(c == '\'' || (c == '\\' && doublesBackslashes) ? 2 : 1, c);
        // Only the bare question mark is a parameter. Those in the literal and in the comment are
        // not, and the apostrophe in the comment must not open a text.
        const Records records =
            ado.Select("SELECT " + literal + "' AS a, ? AS b /* it's ? */", {Text(value)});
        EXPECT_EQ(records.Shown("a"), "BSTR:" + value);
        EXPECT_EQ(records.Shown("b"), "BSTR:" + value);
    }
}

// As the provider of ODBC drivers on Windows does, from what the driver says.
TEST(ConnectionProperties, TellWhereTheDatabaseSortsNull) {
    // START puts NULL first in either direction of sorting. LOW and HIGH treat it as the smallest
    // or the largest value, so its place turns with the direction.
    const std::pair<Route, LONG> kCases[] = {
        {Route::Sqlite, DBPROPVAL_NC_START},
        {Route::GenericMariaDb, DBPROPVAL_NC_LOW},
        {Route::PostgreSql, DBPROPVAL_NC_HIGH},
    };
    for (const auto& [route, collation] : kCases) {
        SCOPED_TRACE(testing::PrintToString(route));
        TestDatabase db(route);
        const Client client(db);
        const ComPtr<ado::Properties> properties = Get(client, &ado::Connection::get_Properties);
        const ComPtr<ado::Property> property = piItem(*properties, Text("null collation order"));
        EXPECT_EQ(Show(Get(property, &ado::Property::get_Value)), "I4:" + std::to_string(collation));
        // The property describes the database, so it can be read but not set.
        EXPECT_EQ(property->put_Value(Int(DBPROPVAL_NC_LOW)), adErrIllegalOperation);
    }
    ComPtr<ado::Properties> properties;
    EXPECT_EQ(Client()->get_Properties(properties.put()), adErrObjectClosed);
}

TEST(ConnectionString, IsReadInAnyCaseWithEmptyPiecesAndQuotes) {
    // Windows' file names hold no "?" and end in no ".".
    const std::u16string path = NewScratchPath("a;b %20'{é}#").u16string();
    // This has empty pieces, spaces around the equals signs, names in mixed case, and a driver
    // whose quoted value holds an equals sign itself. The path is in double quotes because of its
    // semicolon. In the password a doubled quote stands for one, so LoadExt remains part of the
    // password and is not a setting.
    std::u16string text =
        u";; PROVIDER = msdasql.1 ;;extended properties='driver={SQLite3}';initial CATALOG= \"" + path +
        u"\" ;Password=\"x;LoadExt=\"\"evil\";";
    Variant created;
    Must(piCreate(adox::kCatalogClass)->Create(Bstr(text).get(), created.put()));

    const Client client;
    Must(client.Open(text));
    client.Run("CREATE TABLE t (a INTEGER)");
    // The file is found under exactly the path that was quoted, so no character of it was lost or
    // changed.
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

TEST(ConnectionString, BadOnesFailReadablyAndShowNoSecret) {
    const std::pair<std::u16string, HRESULT> kCases[] = {
        {u"Provider=SQLOLEDB", adErrProviderNotFound},
        {u"Data Source=nowhere", E_FAIL},
        {u"Driver=Nothing", E_FAIL},
        {u"Driver=SQLite3", E_FAIL},
        {u"Provider=MySQLProv;Data Source=/nowhere/socket", E_FAIL},
        {u"Provider=MySQLProv;Data Source=127.0.0.1:1", E_FAIL},
        {u"secret", adErrInvalidArgument},
        {u"PWD={secret", adErrInvalidArgument},
        {u"User ID=\"a\"secret", adErrInvalidArgument},
        {u"=secret", adErrInvalidArgument},
        {u"Driver=SQLite3;Database=:memory:;Timeout='1;LoadExt=secret'", adErrInvalidArgument},
    };
    for (const auto& [text, result] : kCases) {
        const Client client;
        // Each text gets a password at its end, and several hold the word in a malformed piece as
        // well. An unclosed brace, for instance, swallows the rest of the string.
        EXPECT_EQ(client.Open(text + u";Password=secret"), result) << ToUtf8(text);
        // More than 20 characters means a real message and not just a code.
        EXPECT_GT(client.ErrorText().size(), 20u);
        EXPECT_THAT(client.ErrorText(), Not(HasSubstr("secret")));
    }
}

TEST(MariaDb, APasswordArrivesAsItIs) {
    TestDatabase db(Route::MySqlProvider);
    ConnectionSettings settings = db.settings();
    settings.user = settings.database;
    const std::string user = ToUtf8(settings.user) + "@localhost";

    for (const std::string password : {"a;UID=root", "{a}};b", "é 'x'"}) {
        // Inside the SQL text the quotes must be doubled. The other two passwords contain none.
        const std::string literal = password == "é 'x'" ? "é ''x''" : password;
        // The first GRANT creates the user, and the later ones only replace its password.
        db.Run("GRANT ALL ON *.* TO " + user + " IDENTIFIED BY '" + literal + "'");
        // The outer quotes belong to the connection string. Without them "a;UID=root" would end at
        // the semicolon and go on as another setting.
        settings.password = u"\"" + FromUtf8(password) + u"\"";
        const Client client;
        Must(client.Open(settings));
        // Shows which account the server really used, so a user name that slipped out of the
        // password would be noticed.
        EXPECT_EQ(client.Select("SELECT CURRENT_USER() AS u").Shown("u"), "BSTR:" + user);

        settings.password = u"wrong";
        EXPECT_EQ(Client().Open(settings), DB_SEC_E_AUTH_FAILED);
    }
    // A user belongs to the server and not to the test's database, so it has to be dropped by
    // itself.
    db.Run("DROP USER " + user);
}

TEST(MariaDb, ADeadServerFailsTheTransactionAndLetsItEnd) {
    SKIP_UNDER_WINE("no private MariaDB server is started, only the host's shared one");
    // The test kills its server, so it needs one that no other test uses.
    MariaDbServer server;
    TestDatabase db(Route::MySqlProvider, &server);
    db.Run("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    const Client ado(db);
    const Records records = ado.Select("SELECT id FROM t");
    // This row is added before the transaction begins, so it is committed and is the only one left
    // at the end.
    Must(records.Add({{"id", Int(1)}}));
    ado.nBegin();
    ado.nBegin();
    Must(records.Add({{"id", Int(2)}}));

    server.Kill();
    server.Start();
    // The server is running again, but the session and its transaction are lost. A silent
    // reconnect would store row 3 outside the transaction that the caller believes to be open.
    EXPECT_EQ(records.Add({{"id", Int(3)}}), E_FAIL);
    // At each level the commit fails while the rollback succeeds, so the caller can unwind both
    // levels.
    for (int level = 0; level < 2; ++level) {
        EXPECT_EQ(ado->CommitTrans(), E_FAIL);
        Must(ado->RollbackTrans());
    }
    // Ending the transaction does not revive the connection. It takes a close and a new open.
    EXPECT_EQ(ado.TryRun("DELETE FROM t"), E_FAIL);
    Must(ado->Close());

    Must(ado.Open(db.settings()));
    EXPECT_EQ(ado.Select("SELECT id FROM t").FirstColumn(), Row{"I4:1"});
}

TEST(MariaDb, ATransactionThatTheServerUndidCannotBeCommitted) {
    TestDatabase db(Route::MySqlProvider);
    const Client ado(db);
    ado.nBegin();
    // 1213 is the error number of a deadlock, after which the server has already rolled back the
    // whole transaction. SIGNAL raises it without a real deadlock.
    EXPECT_TRUE(FAILED(ado.TryRun("SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213")));
    // Even a harmless query fails until the caller rolls back, because anything that ran now would
    // be outside the lost transaction.
    EXPECT_EQ(ado.TryRun("SELECT 1"), E_FAIL);
    EXPECT_EQ(ado->CommitTrans(), E_FAIL);
    Must(ado->RollbackTrans());
    ado.Run("SELECT 1");
}

// Under another name SQLite's driver is one of which nothing is known.
TEST(UnknownDriver, IsAskedForEverything) {
    SKIP_UNDER_WINE("the host's libraries that the program has loaded cannot be listed");
    TestDatabase db(Route::Sqlite);
    db.Run("CREATE TABLE p (id INTEGER PRIMARY KEY, name VARCHAR(9))");
    db.Run("CREATE TABLE c (a INTEGER REFERENCES p (id) ON DELETE CASCADE, b VARCHAR(9))");
    // The values run from 0 to 38, and 38 comes twice because of the min. Those two rows are alike
    // in every column, and the table has no key.
    for (int a = 0; a < 40; ++a) db.Run("INSERT INTO c VALUES (?, 'x')", {std::to_string(std::min(a, 38))});

    std::string loaded;
    // Reads the process's memory map word by word until the path of the driver appears. `db` is
    // open by now, so the driver is loaded.
    for (std::ifstream maps("/proc/self/maps"); maps >> loaded && loaded.find("sqlite3odbc") == loaded.npos;)
        continue;
    const std::filesystem::path other = NewScratchPath("other");
    std::filesystem::copy_file(loaded, other);  // a copy, since Wine makes no links

    const Client ado;
    Must(ado.Open(u"Driver=" + other.u16string() + u";Database=" + db.settings().database));
    EXPECT_EQ(ado.Quoted("a"), "\"a\"");

    const Records records = ado.Select("SELECT b FROM c ORDER BY a");
    Must(records.Change({{"b", Text("first")}}));
    Must(records->MoveLast());
    // Two stored rows match the last one, so it is not clear which is meant. Neither is deleted,
    // as the result below shows.
    EXPECT_EQ(records->Delete(adAffectCurrent), DB_E_CONCURRENCYVIOLATION);
    Must(records.Add({{"b", Text("new")}}));
    // Only the row with a = 0 took the new text, though all forty had the same b and the query did
    // not select a.
    EXPECT_EQ(db.Run("SELECT a, b FROM c WHERE b <> 'x' OR a = 38"),
              (Rows{{"0", "first"}, {"38", "x"}, {"38", "x"}, {"NULL", "new"}}));

    // Its default is not known, so the new row cannot be told from another.
    EXPECT_EQ(records->Delete(adAffectCurrent), DB_E_CONCURRENCYVIOLATION);

    const auto catalog = piCreate(adox::kCatalogClass);
    Must(catalog->put_ActiveConnection(Variant::Object(ado.get())));
    const auto tables = Get(catalog, &adox::Catalog::get_Tables);
    const auto table = piItem(*tables, Text("c"));
    const auto column = piCreate(adox::kColumnClass);
    Must(column->put_Name(B("d").get()));
    // The size is taken from the column, as the append below passes 0 and still gives varchar(7).
    Must(column->put_DefinedSize(7));
    Must(column->put_Attributes(adColNullable));
    Must(Get(table, &adox::Table::get_Columns)->Append(Variant::Object(column.get()), adVarWChar, 0));
    EXPECT_EQ(db.Run("SELECT type FROM pragma_table_info('c') WHERE name = 'd'"), Rows{{"varchar(7)"}});

    const auto key = Items(*Get(table, &adox::Table::get_Keys)).at(0);
    EXPECT_EQ(Get(key, &adox::Key::get_RelatedTable), "p");
    EXPECT_EQ(Get(key, &adox::Key::get_DeleteRule), adRICascade);
    EXPECT_TRUE(Get(Items(*Get(piItem(*tables, Text("p")), &adox::Table::get_Indexes)).at(0),
                    &adox::Index::get_PrimaryKey));
}

TEST(Registry, KnowsTheDataSourcesAndItsVersion) {
    using enum RegistryText::Status;
    const std::u16string source = AddDataSource("Some MySQL Driver", "Driver=SQLite3\n");
    // A test's data source is the user's.
    const auto read = [](std::u16string_view key, std::u16string_view name, size_t maxBytes,
                         RegistryRoot root = RegistryRoot::CurrentUser) {
        const RegistryText value = ReadRegistryText(root, key, name, maxBytes);
        return std::pair(value.status, ToUtf8(value.text));
    };
    // The limit counts bytes of UTF-16 with the closing zero: 17 characters and the zero make 18
    // units, or 36 bytes. With 35 the value is not cut but reported as missing.
    EXPECT_THAT(read(kOdbcDataSourcesKey, source, 36), testing::Pair(Found, "Some MySQL Driver"));
    EXPECT_THAT(read(kOdbcDataSourcesKey, source, 35), testing::Pair(NoValue, ""));
    EXPECT_THAT(read(kOdbcDataSourcesKey, u"nowhere", 256), testing::Pair(NoValue, ""));
    // A missing key is told apart from a missing value in a key that exists.
    EXPECT_THAT(read(uR"(Software\ZENDAR\Nowhere)", source, 256), testing::Pair(NoKey, ""));
    EXPECT_THAT(read(kDataAccessKey, kDataAccessVersionValue, 100, RegistryRoot::LocalMachine),
                testing::Pair(Found, testing::AllOf(testing::Ge("2.6"), testing::Lt("9"))));
}

}  // namespace
}  // namespace zdoldb::test
