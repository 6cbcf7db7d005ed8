// Which provider a connection is taken to have, and the string that it is opened with.
#include "oledb/ado/connection_target.h"

#include "tests/support/services.h"

namespace zdoldb {
namespace {

// Names match without regard to case or to blanks around them, and with a version suffix such as
// ".1". Extended properties matter only within a known family: dBase or Paradox turns Jet or ACE
// into JetFiles, but does nothing for the last row. That row also shows that SQLOLEDB inside a
// longer name is no match, whereas Pervasive.SQL is found in the middle of one.
TEST(ConnectionTarget, TellsTheProviderByItsName) {
    const struct {
        TextView name;
        ProviderKind kind;
        DbmsKind database;
    } kCases[] = {
        {u"", ProviderKind::Odbc, DbmsKind::Generic},
        {u"  msdasql.1 ", ProviderKind::Odbc, DbmsKind::Generic},
        {u"SQLOLEDB", ProviderKind::SqlServer, DbmsKind::SqlServer},
        {u"sqlncli11", ProviderKind::SqlServer, DbmsKind::SqlServer},
        {u"MSOLEDBSQL", ProviderKind::SqlServer, DbmsKind::SqlServer},
        {u"OraOLEDB.Oracle.1", ProviderKind::Oracle, DbmsKind::Oracle},
        {u"MSDAORA", ProviderKind::MsOracle, DbmsKind::Oracle},
        {u"MySQLProv", ProviderKind::MySql, DbmsKind::MySql},
        {u"IBMDADB2", ProviderKind::Db2, DbmsKind::Db2},
        {u"Microsoft.Jet.OLEDB.4.0", ProviderKind::Jet, DbmsKind::Jet},
        {u"Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0;", ProviderKind::Ace, DbmsKind::Jet},
        {u"Microsoft.Jet.OLEDB.4.0;Extended Properties=dBase IV;", ProviderKind::JetFiles, DbmsKind::Jet},
        {u"Microsoft.ACE.OLEDB.12.0;Extended Properties=Paradox 5.x;", ProviderKind::JetFiles, DbmsKind::Jet},
        {u"The Pervasive.SQL provider", ProviderKind::Pervasive, DbmsKind::Jet},
        {u"Norvade.QbSql", ProviderKind::QbSql, DbmsKind::QbSql},
        {u"Not SQLOLEDB;Extended Properties=dBase IV;", ProviderKind::Other, DbmsKind::Generic},
    };
    for (const auto& provider : kCases) {
        const ConnectionTarget target({.provider = provider.name});
        // The kind and the database are compared separately because several kinds share a
        // database, as Jet, Ace, JetFiles and Pervasive do.
        EXPECT_EQ(target.Provider().kind, provider.kind) << ToUtf8(provider.name);
        EXPECT_EQ(target.Provider().nGetDbmsKind(), provider.database) << ToUtf8(provider.name);
    }
}

TEST(ConnectionTarget, KnowsWhatEachProviderAndDriverSetApart) {
    using enum DbmsKind;
    // The driver decides the database only under ProviderKind::Odbc. SqlServer with a Db2 driver
    // remains SqlServer, yet that driver still changes the locale. Access through ODBC has the Jet
    // database without belonging to the Jet family. Pervasive counts as Jet when it is the
    // provider and as Generic when it is the driver, and changes the locale both ways.
    const struct {
        ProviderKind kind;
        OdbcDriverKind driver;
        DbmsKind database;
        bool jetFamily;
        bool changesLocale;
    } kCases[] = {
        {ProviderKind::Other, OdbcDriverKind::None, Generic, false, false},
        {ProviderKind::Jet, OdbcDriverKind::None, Jet, true, false},
        {ProviderKind::Oracle, OdbcDriverKind::None, Oracle, false, false},
        {ProviderKind::MsOracle, OdbcDriverKind::None, Oracle, false, false},
        {ProviderKind::SqlServer, OdbcDriverKind::None, SqlServer, false, false},
        {ProviderKind::MySql, OdbcDriverKind::None, MySql, false, false},
        {ProviderKind::Pervasive, OdbcDriverKind::None, Jet, false, true},
        {ProviderKind::JetFiles, OdbcDriverKind::None, Jet, true, false},
        {ProviderKind::QbSql, OdbcDriverKind::None, QbSql, false, false},
        {ProviderKind::Db2, OdbcDriverKind::None, Db2, false, false},
        {ProviderKind::Ace, OdbcDriverKind::None, Jet, true, false},
        {ProviderKind::SqlServer, OdbcDriverKind::Db2, SqlServer, false, true},

        {ProviderKind::Odbc, OdbcDriverKind::None, Generic, false, false},
        {ProviderKind::Odbc, OdbcDriverKind::Other, Generic, false, false},
        {ProviderKind::Odbc, OdbcDriverKind::Access, Jet, false, false},
        {ProviderKind::Odbc, OdbcDriverKind::Oracle, Oracle, false, false},
        {ProviderKind::Odbc, OdbcDriverKind::SqlServer, SqlServer, false, false},
        {ProviderKind::Odbc, OdbcDriverKind::MySql, MySql, false, false},
        {ProviderKind::Odbc, OdbcDriverKind::Pervasive, Generic, false, true},
        {ProviderKind::Odbc, OdbcDriverKind::Db2, Db2, false, true},
        {ProviderKind::Odbc, OdbcDriverKind::QbSql, QbSql, false, false},
    };
    for (const auto& [kind, driver, database, jetFamily, changesLocale] : kCases) {
        // Built directly from its two parts, so this table does not depend on how names are
        // recognized.
        const ProviderIdentity provider{kind, driver};
        EXPECT_EQ(provider.nGetDbmsKind(), database) << nValueOf(kind) << " " << nValueOf(driver);
        EXPECT_EQ(provider.bIsJetFamily(), jetFamily) << nValueOf(kind);
        EXPECT_EQ(provider.bChangesLocale(), changesLocale) << nValueOf(kind) << " " << nValueOf(driver);
    }
}

struct StringCase {
    AdoConnectionParameters parameters;
    const char16_t* expected;
};

// Whole strings are compared, so the order of the keys, their spelling and the separators are all
// part of what callers rely on.
void ExpectStrings(std::initializer_list<StringCase> cases) {
    for (const StringCase& connection : cases) {
        EXPECT_EQ(ConnectionTarget(connection.parameters).BuildConnectionString(),
                  CNatString(connection.expected));
    }
}

// Parameters carry a password only in scrambled form, while the expected strings hold it in plain
// text, so building the string has to undo the scrambling.
CNatPassword Password(TextView plain) { return CNatPassword::Scramble(plain); }

TEST(ConnectionTarget, WritesEachProvidersString) {
    // For shop.mdb, a password without a user goes out as the Jet database password, and with a
    // user as the ordinary one. ACE gets the ordinary key even without a user.
    constexpr TextView kJet = u"Microsoft.Jet.OLEDB.4.0";
    // The provider's text brings its own property along. A data source ending in .xlsx, in
    // whatever case, turns "Excel 12.0" into "Excel 12.0 Xml", while .xls leaves it. The property
    // keeps its own semicolon, hence the two in a row in the result.
    constexpr TextView kExcel = u"Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0;";
    // The extended info can override the other parameters. Its "initial catalog" suppresses the
    // one made from the database, whatever the case of the key. Its "provider" moves to the front,
    // leaves A=1 and B=2 behind, and changes the database's key from Database to Initial Catalog.
    // Blanks around the provider, the source, the database and the extended info are dropped.
    ExpectStrings({
        {{.provider = u" SQLOLEDB ",
          .dataSource = u" srv ",
          .database = u" shop",
          .extendedInfo = u" App=x ",
          .userId = u"ann",
          .password = Password(u"pw")},
         u"Provider=SQLOLEDB;Data source=srv;Initial Catalog=shop;App=x;user id=ann;password=pw"},
        {{.provider = u"MySQLProv", .database = u"shop", .extendedInfo = u"initial catalog=other"},
         u"Provider=MySQLProv;initial catalog=other"},
        {{.dataSource = u"dsn", .database = u"shop", .userId = u"", .password = Password(u"")},
         u"Data source=dsn;Database=shop;user id=;password="},
        {{.dataSource = u"tns", .database = u"shop", .extendedInfo = u"A=1;provider=MSDAORA;B=2"},
         u"Provider=MSDAORA;Data source=tns;Initial Catalog=shop;A=1;B=2"},

        {{.provider = kJet, .dataSource = u"shop.mdb", .password = Password(u"pw")},
         u"Provider=Microsoft.Jet.OLEDB.4.0;Data source=shop.mdb;Jet OLEDB:Database Password=pw"},
        {{.provider = kJet, .dataSource = u"shop.mdb", .userId = u"ann", .password = Password(u"pw")},
         u"Provider=Microsoft.Jet.OLEDB.4.0;Data source=shop.mdb;user id=ann;password=pw"},
        {{.provider = kJet, .dataSource = u"a.mdb", .password = Password(u"pw")},
         u"Provider=Microsoft.Jet.OLEDB.4.0;Data source=a.mdb;password=pw"},
        {{.provider = u"Microsoft.ACE.OLEDB.12.0", .dataSource = u"shop.accdb", .password = Password(u"pw")},
         u"Provider=Microsoft.ACE.OLEDB.12.0;Data source=shop.accdb;password=pw"},

        {{.provider = kExcel, .dataSource = u"book.XLSX"},
         u"Provider=Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0 Xml;;Data source=book.XLSX"},
        {{.provider = kExcel, .dataSource = u"book.xls"},
         u"Provider=Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0;;Data source=book.xls"},
    });
}

TEST(ConnectionTarget, NoValueAddsAKey) {
    // A semicolon inside a bare value would end it and start a new key, so such a value is
    // enclosed in double quotes and its own quotes are doubled: f;"g becomes "f;""g". A data
    // source that already is one complete quoted value stays as it is. "a";Mode="x" merely begins
    // and ends with quotes, since the first pair closes after the a, and is therefore quoted as a
    // whole. A quote in the middle, as in O'Brien, needs nothing.
    ExpectStrings({
        {{.dataSource = u"a;Mode=x", .database = u"b;c", .userId = u"d;e", .password = Password(u"f;\"g")},
         uR"(Data source="a;Mode=x";Database="b;c";user id="d;e";password="f;""g")"},
        {{.dataSource = uR"("a;""b")", .userId = u"'c;d'"}, uR"(Data source="a;""b";user id="'c;d'")"},
        {{.dataSource = uR"("a";Mode="x")", .userId = u"'open"},
         uR"(Data source="""a"";Mode=""x""";user id="'open")"},
        {{.userId = u" \"", .password = Password(u"\"quoted\"")}, uR"(user id=" """;password="""quoted""")"},
        {{.password = Password(u" pw")}, uR"(password=" pw")"},
        {{.userId = u"O'Brien", .password = Password(u"a\"b=c {d}")}, u"user id=O'Brien;password=a\"b=c {d}"},
    });
}

// Quotes that a user begins and ends with, and blanks around it, are its own, as in a password.
TEST(ConnectionTarget, SendsTheUserAndThePasswordAsGiven) {
    // In the first row, taking the outer quotes as finished quoting would let the semicolons
    // between them split the value into further keys. Blanks around a user or a password are kept
    // by quoting, a tab included, where a provider or a data source would be trimmed. Braces have
    // no special meaning here.
    ExpectStrings({
        {{.userId = uR"(";drop;t=")"}, uR"(user id=""";drop;t=""")"},
        {{.userId = uR"("")", .password = Password(uR"("")")}, uR"(user id="""""";password="""""")"},
        {{.userId = u" ann ", .password = Password(u"\tpw")}, u"user id=\" ann \";password=\"\tpw\""},
        {{.userId = u"{ann}", .password = Password(u"{pw}")}, u"user id={ann};password={pw}"},
    });
}

}  // namespace
}  // namespace zdoldb
