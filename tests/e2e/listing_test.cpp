// The lists of tables, columns, schemas, foreign keys, types and providers, and the capability report.
#include "core/containers.h"
#include "core/host_string.h"
#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

using enum ListFlag;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::UnorderedElementsAre;

// Compares the text lists that a connection or the library returns, cut into records at line ends
// and into UTF-8 strings, so that matchers can check them with or without regard to order. Within
// a record, fields are parted by tabs. The Listing tests mostly fill the database with CreateShop
// and then list it through Db() or a connection of their own. The OracleListing tests fill
// dictionary tables on the very connection that they list from.
std::vector<std::string> Split(TextView list, TextView separator = u"\r\n") {
    std::vector<std::string> pieces;
    for (const CNatString& piece : CNatStringList::Split(list, separator)) pieces.push_back(ToUtf8(piece));
    return pieces;
}

class Listing : public DatabaseTest {
protected:
    // The names hold an apostrophe, a space, an accent and double quotes, so a list that quotes
    // names wrongly shows. `region` comes before the table whose key refers to it, and the view
    // after the table that it reads. The key b_region names country before code, the reverse of
    // their order in its own table.
    void CreateShop() {
        Sql("CREATE TABLE region (country INTEGER NOT NULL, code INTEGER NOT NULL, PRIMARY KEY (country, "
            "code))");
        Sql(R"(CREATE TABLE "l'été" ("my id" INTEGER PRIMARY KEY, boss INTEGER, code INTEGER, country INTEGER,)"
            R"( CONSTRAINT a_boss FOREIGN KEY (boss) REFERENCES "l'été" ("my id") ON DELETE SET NULL,)"
            R"( CONSTRAINT b_region FOREIGN KEY (country, code) REFERENCES region (country, code))"
            R"( ON UPDATE CASCADE ON DELETE CASCADE))");
        Sql(R"(CREATE TABLE "Say ""hi""" (id INTEGER PRIMARY KEY, UNIQUE (id)))");
        Sql("CREATE VIEW all_regions AS SELECT * FROM region");
    }
};
ON_EACH_DATABASE(Listing);

TEST_P(Listing, ListsTablesAndViewsByTheirFlags) {
    // A database without tables gives an empty text, not an error.
    EXPECT_EQ(Db().ListTables(Tables | Views | Sorted), u"");
    CreateShop();

    EXPECT_EQ(Db().ListTables({}), u"");
    EXPECT_THAT(Split(Db().ListTables(Tables)), UnorderedElementsAre("l'été", "region", "Say \"hi\""));
    // No procedure exists, so that flag adds nothing to the views.
    EXPECT_EQ(Db().ListTables(Views | Procedures), u"all_regions");
    EXPECT_THAT(ToUtf8(Db().ListTables(Tables | Views)), EndsWith("\r\nall_regions"));
    // Sorting mixes views with tables and ignores case: by bytes, "Say" would come before
    // "all_regions". Extended records have four fields, of which the second and third are empty
    // here.
    EXPECT_THAT(Split(Db().ListTables(Tables | Views | Sorted | Extended)),
                ElementsAre("all_regions\t\t\tVIEW", "l'été\t\t\tTABLE", "region\t\t\tTABLE",
                            "Say \"hi\"\t\t\tTABLE"));
    // Without flags, an SQL connection lists the tables in sorted order and leaves the view out.
    EXPECT_EQ(Library().ConnectSql(Parameters()).ListTables(), u"l'été\r\nregion\r\nSay \"hi\"");
}

TEST_P(Listing, ListsSystemTablesApart) {
    // On SQLite an AUTOINCREMENT key makes the database create sqlite_sequence, which must not
    // appear among the ordinary tables.
    Sql("CREATE TABLE t (id " + Database().AutomaticKey() + ")");
    EXPECT_EQ(Db().ListTables(Tables), u"t");

    ConnectionParameters parameters = Parameters();
    if (!Database().isSqlite()) parameters.database = u"information_schema";
    EXPECT_THAT(
        Split(Library().Connect(parameters).ListTables(SystemTables | Extended)),
        Contains(Database().isSqlite() ? "sqlite_sequence\t\t\tSYSTEM TABLE" : "TABLES\t\t\tSYSTEM TABLE"));
}

TEST_P(Listing, ListsColumnsWithoutTheCompositeKeys) {
    CreateShop();
    host::SqlConnection connection = Library().ConnectSql(Parameters());
    EXPECT_EQ(connection.ListColumns(u"region"), u"country\r\ncode");
    EXPECT_EQ(connection.ListColumns(u"l'été"), u"my id\r\nboss\r\ncode\r\ncountry");
    EXPECT_EQ(ErrorOf([&] { connection.ListColumns(u"nowhere"); }).table, "nowhere");
}

TEST_P(Listing, ListsTheForeignKeysFromAndToATable) {
    CreateShop();

    // SQLite keeps no names of keys.
    const std::string boss = (Database().isSqlite() ? "l'été_fk_1" : "a_boss") +
                             std::string("\tl'été\tmy id\t0,N\tl'été\tboss\t0,1");
    // The columns stand in the order of the constraint, country before code, on both sides.
    // SQLite's made-up names number the keys of a table from 1.
    const std::string region = (Database().isSqlite() ? "l'été_fk_2" : "b_region") +
                               std::string("\tregion\tcountry,code\t0,N\tl'été\tcountry,code\t0,1");

    EXPECT_THAT(Split(Db().ListForeignKeys(u"*")), ElementsAre(boss, region));
    // Extended adds two fields for the update and delete rules: equal where both are CASCADE,
    // different where only the deletion has a rule.
    EXPECT_THAT(Split(Db().ListForeignKeys(u"l'été", Extended)),
                ElementsAre(boss + "\t2021\t2023", region + "\t2022\t2022"));
    // A table is found whatever the case of its name, and keys that refer to it count as well as
    // its own.
    EXPECT_THAT(Split(Db().ListForeignKeys(u"REGION")), ElementsAre(region));
    EXPECT_EQ(Db().ListForeignKeys(u"Say \"hi\""), u"");
    // An unknown table gives an empty list here, whereas ListColumns fails.
    EXPECT_EQ(Db().ListForeignKeys(u"nowhere"), u"");

    CNatTypedValue list;
    // A description narrows the list to its table even though the name passed is "*". The database
    // has no table `Regions`, so the stored name has to be the one that counts.
    const HostRef<ITableDesc> described =
        TableBuilder(u"Regions").StoredAs(u"region").Column(u"code", ColumnType::Int32).Build();
    host::Call(Db().component(), &IComponent::bGetForeignKeys, &list, u"*", described.get(),
               Db().description(), 0u);
    EXPECT_EQ(ToUtf8(list.text()), region);
}

TEST_P(Listing, ListsSchemasWhereTheDatabaseHasThem) {
    if (Database().isSqlite()) {
        EXPECT_THAT(ErrorOf([&] { Db().ListSchemas(); }).fullText, HasSubstr("SCHEMATA"));
        return;
    }
    const std::string own = ToUtf8(Parameters().database);
    // Without flags the schemas stand on one line, parted by tabs.
    EXPECT_THAT(Split(Db().ListSchemas(), u"\t"), IsSupersetOf({own, std::string("information_schema")}));
    // With flags each schema has its own line, its name followed by its items. A schema without
    // matching items keeps the tab after its name, hence this check before CreateShop.
    EXPECT_THAT(Split(Db().ListSchemas(Tables)), Contains(own + "\t"));

    CreateShop();
    EXPECT_THAT(Split(Db().ListSchemas(Views)), Contains(own + "\tall_regions"));
    EXPECT_THAT(Split(Db().ListSchemas(Tables | Views | Sorted)),
                Contains(own + "\tall_regions\tl'été\tregion\tSay \"hi\""));
}

TEST_P(Listing, ListsTheProvidersTypes) {
    const std::vector<std::string> types = Split(AsciiLower(Db().ListProviderTypes()));
    // A name, a tab and a number. GoogleTest has no such regular expression on Windows.
    const auto isNameAndNumber = [](const std::string& line) {
        const size_t tab = line.find('\t');
        const auto isNameCharacter = [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   std::string_view(" ()_").find(c) != std::string_view::npos;
        };
        // The check for a character after the tab is needed because all_of accepts an empty range,
        // so "varchar" and a bare tab would pass. A second tab fails, as it is no digit.
        return tab != line.npos && tab > 0 &&
               std::all_of(line.begin(), line.begin() + tab, isNameCharacter) && tab + 1 < line.size() &&
               std::all_of(line.begin() + tab + 1, line.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Each also holds for an empty list; the next check makes sure that there are types.
    EXPECT_THAT(types, testing::Each(testing::Truly(isNameAndNumber)));
    EXPECT_THAT(types,
                AllOf(Contains(testing::StartsWith("varchar\t")), Contains(testing::StartsWith("double\t"))));
}

TEST_P(Listing, ReportsWhatTheFirstTableSupports) {
    // A view alone does not count as a table to report on.
    Sql("CREATE VIEW a_view AS SELECT 1 AS one");
    EXPECT_EQ(ErrorOf([&] { Db().ReportCapabilities(u""); }).id, Err::DatabaseHasNoTable);

    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    const std::string report = ToUtf8(Db().ReportCapabilities(u""));
    EXPECT_THAT(report, AllOf(HasSubstr("[Connection parameters]"), HasSubstr("[Recordset 1]"),
                              HasSubstr("CapacitiesSupported = <adAddNew;")));
    // An empty name picks the first table, and `t` is the only one, so both reports must agree.
    EXPECT_EQ(ToUtf8(Db().ReportCapabilities(u"t")), report);
    EXPECT_EQ(ErrorOf([&] { Db().ReportCapabilities(u"nowhere"); }).table, "nowhere");
}

TEST_P(Listing, FailsWithTheErrorOfItsConnection) {
    // The database goes before the description is used, so the failure arises in connecting.
    Database().Drop();
    const HostRef<IConnectionDesc> gone = host::MakeConnectionDesc(Parameters());
    // Appends the connection and a number to the arguments, as the three methods end with the same
    // two parameters.
    const auto errorOf = [&](auto operation, auto... arguments) {
        return ErrorOf([&] { host::Call(Library().component(), operation, arguments..., gone.get(), 1u); })
            .id;
    };
    CNatTypedValue list;
    CNatVmString schemas;
    EXPECT_EQ(errorOf(&IComponent::bListTables, &list), Err::ConnectFailed);
    EXPECT_EQ(errorOf(&IComponent::bListSchemas, &schemas), Err::ConnectFailed);
    EXPECT_EQ(errorOf(&IComponent::bGetForeignKeys, &list, u"*", nullptr), Err::ConnectFailed);
}

TEST_P(Listing, ListsTheInstalledProviders) {
    EXPECT_THAT(Split(Library().ListProviders()),
                ElementsAre(EndsWith("\tMSDASQL"), EndsWith("\tMySQLProv")));
}

// SQLite stands in for Oracle, with an attached database as the schema SYS.
class OracleListing : public DatabaseTest {
protected:
    host::SqlConnection Connect(std::optional<CNatString> user) {
        // Turns "A=1;B=2" into one attribute per line, each ended by a line break.
        std::string attributes = Database().OdbcConnectionString() + '\n';
        std::ranges::replace(attributes, ';', '\n');
        host::SqlConnection oracle = Library().ConnectSql(
            {.provider = u"MSDASQL", .source = AddDataSource("Oracle", attributes), .user = std::move(user)});
        // The attached database lives in memory and belongs to this connection alone, so the
        // tables must be made through it, after ATTACH, and every call of Connect starts afresh.
        // The row whose table name is NULL must appear in no list.
        for (const char16_t* sql : {
                 u"ATTACH ':memory:' AS SYS",
                 u"CREATE TABLE SYS.ALL_TABLES (OWNER VARCHAR(30), TABLE_NAME VARCHAR(30))",
                 u"CREATE TABLE SYS.ALL_VIEWS (OWNER VARCHAR(30), VIEW_NAME VARCHAR(30))",
                 u"CREATE TABLE SYS.ALL_SYNONYMS (OWNER VARCHAR(30), SYNONYM_NAME VARCHAR(30), TABLE_OWNER "
                 u"VARCHAR(30))",
                 u"INSERT INTO SYS.ALL_TABLES VALUES ('SCOTT', 'EMP'), ('SCOTT', 'OLD EMP'), ('O''HARA', "
                 u"'BILLS'),"
                 u" ('LBACSYS', 'LABELS'), ('SYS', 'DUAL'), ('SCOTT', NULL)",
                 u"INSERT INTO SYS.ALL_VIEWS VALUES ('ANN', 'SALES'), ('MDDATA', 'MAPS')",
                 u"INSERT INTO SYS.ALL_SYNONYMS VALUES ('PUBLIC', 'STAFF', 'SCOTT'), ('PUBLIC', 'DUAL', "
                 u"'SYS')",
             }) {
            oracle.Execute(sql);
        }
        return oracle;
    }
};
INSTANTIATE_TEST_SUITE_P(, OracleListing, testing::Values(Route::Sqlite), testing::PrintToStringParamName());

TEST_P(OracleListing, ListsFromTheDictionary) {
    // Neither flags nor user gives the tables of ordinary owners, but Sorted alone gives nothing.
    // Sorting goes by the bare owner: "O'HARA" stands between LBACSYS and SCOTT despite its
    // quotes, and STAFF under PUBLIC, before SCOTT.
    const struct {
        // An absent or empty user sets no limit. Otherwise the whole text is compared with the
        // owner of a table, ignoring case, so `x' OR '1'='1` matches none. Views of other owners
        // stay in: scott still gets ANN.SALES.
        std::optional<CNatString> user;
        ListFlags flags;
        std::vector<std::string> records;
    } kCases[] = {
        {{}, {}, {"SCOTT.EMP", "SCOTT.\"OLD EMP\"", "\"O'HARA\".BILLS"}},
        {u"", SystemTables | Sorted, {"LBACSYS.LABELS", "SYS.DUAL"}},
        {{},
         Tables | SystemTables | Sorted,
         {"LBACSYS.LABELS", "\"O'HARA\".BILLS", "SCOTT.EMP", "SCOTT.\"OLD EMP\"", "SYS.DUAL"}},
        {u"o'hara", Tables, {"\"O'HARA\".BILLS"}},
        {u"x' OR '1'='1", Tables, {}},
        {u"scott",
         Tables | Views | Procedures | Sorted | Extended,
         {"ANN.SALES\t\tANN\tVIEW", "STAFF\t\tPUBLIC\tSYNONYM", "SCOTT.EMP\t\tSCOTT\tTABLE",
          "SCOTT.\"OLD EMP\"\t\tSCOTT\tTABLE"}},
        {{}, Sorted, {}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Split(Connect(c.user).ListTables(c.flags)), c.records) << c.flags.bits();
}

TEST_P(OracleListing, FailsWithoutTheDictionary) {
    host::SqlConnection oracle = Connect({});
    // Dropped only after Connect has made it, so that listing views fails with the database's
    // error instead of giving an empty list.
    oracle.Execute(u"DROP TABLE SYS.ALL_VIEWS");
    EXPECT_THAT(ErrorOf([&] { oracle.ListTables(Views); }).fullText, HasSubstr("ALL_VIEWS"));
}

}  // namespace
}  // namespace zdoldb::test
