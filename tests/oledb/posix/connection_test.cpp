// The connection: how it opens, what it learns of its provider, and what its errors tell.
#include <clocale>
#include <set>

#include "host/table_builder.h"
#include "oledb/ado/connection_report.h"
#include "tests/oledb/posix/scripted_connection.h"
#include "tests/support/databases.h"

namespace zdoldb::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// Tests script `provider` first and then make a connection: Connect returns one that is already
// open, Describe one that has yet to be opened. Making another replaces the connection behind Db()
// and Ado(), while canned results stay in force for it.
class OleDbConnection : public ScriptedConnection {
protected:
    // Each row carries the same LiteralName, so the code under test can tell the literals apart
    // only by the number in the Literal column.
    void CanLiterals(std::initializer_list<std::pair<DBLITERALENUM, TextView>> literals) {
        CannedResult result{{{"LiteralName"}, {"LiteralValue"}, {"Literal", adInteger}}};
        for (const auto& [id, text] : literals)
            result.rows.push_back({Variant::Text(u"name"), Variant::Text(text), Variant::Int32(id)});
        provider.Can(adSchemaDBInfoLiterals, result);
    }

    CNatString Quoted(TextView name) {
        CNatString quoted;
        // A refusal is recorded but does not stop the test; the caller then compares whatever the
        // string holds.
        EXPECT_TRUE(Db().bQuoteIdentifier(name, quoted, nullptr));
        return quoted;
    }
};

// The library takes its own option, the command timeout, out of the extended info and sets it as a
// property, so the string given to Open keeps just App=x of that text. The password comes last.
TEST_F(OleDbConnection, SetsOnlyWhatTheProgramAsksFor) {
    Connect({.provider = u"P",
             .source = u"s",
             .password = u"pw",
             .extendedInfo = u"ZD Command Timeout=0;App=x",
             .access = AccessMode::ReadOnly});
    EXPECT_EQ(provider.CallsOf("Connection.put_Mode").at(0).number(0), adModeRead);
    // Zero is a value that was asked for, so it has to be set like any other number and not be
    // taken for "not given".
    EXPECT_EQ(provider.CallsOf("Connection.put_CommandTimeout").at(0).number(0), 0);
    // Nothing in the parameters mentions this timeout, so the provider must be left with its own
    // default.
    EXPECT_THAT(provider.CallsOf("Connection.put_ConnectionTimeout"), IsEmpty());
    EXPECT_EQ(ToUtf8(provider.CallsOf("Connection.Open").at(0).arguments[0].text()),
              "Provider=P;Data source=s;App=x;password=pw");
}

TEST_F(OleDbConnection, OpensAgainAfterARefusalAndAfterAClose) {
    // The rule is spent by the first Open, so the second attempt below reaches a provider that
    // accepts it.
    provider.On("Connection.Open").Once().Refuse(E_FAIL);
    CNatOleDbConnection& connection = Describe({});
    EXPECT_FALSE(connection.bOpen(nullptr));
    EXPECT_TRUE(connection.bOpen(nullptr));

    provider.On("Connection.Close").Once().Refuse(E_FAIL);
    // A refused close leaves the connection counted as open, which is what lets the caller try the
    // close again.
    EXPECT_FALSE(connection.bClose(nullptr));
    EXPECT_TRUE(connection.bIsConnected());
    EXPECT_TRUE(connection.bClose(nullptr));
    EXPECT_TRUE(connection.bOpen(nullptr));
    // The refused open, the retry and the reopening after the close share one ADO object; a new
    // one for each attempt would raise this count.
    EXPECT_THAT(provider.CallsOf("Connection.New"), SizeIs(1));

    // Describing a new connection drops the open one, which closes it. That is the third call,
    // after the refused close and the one that succeeded.
    Describe({});
    EXPECT_THAT(provider.CallsOf("Connection.Close"), SizeIs(3));
}

// With no provider named, the kind comes from the driver that the data source is registered with.
// Letter case does not matter, as "mysql 8" and "MySQL" show, and a driver that is not recognised
// gives Generic.
TEST_F(OleDbConnection, TellsTheDatabaseBehindADataSource) {
    const std::pair<const char*, DbmsKind> kCases[] = {
        {"Microsoft Access Driver (*.mdb)", DbmsKind::Jet},
        {"ODBC Driver 17 for SQL Server", DbmsKind::SqlServer},
        {"Oracle in home", DbmsKind::Oracle},
        {"mysql 8", DbmsKind::MySql},
        {"IBM DB2 ODBC DRIVER", DbmsKind::Db2},
        {"QUILLBASESQL", DbmsKind::QbSql},
        {"Pervasive ODBC Client Interface", DbmsKind::Generic},
        {"Another", DbmsKind::Generic},
    };
    for (const auto& [driver, kind] : kCases) {
        // The message names the driver, since the loop would otherwise not say which case failed.
        EXPECT_EQ(Connect({.source = AddDataSource(driver, "")}).nGetDbmsKind(), kind) << driver;
    }
    // The data source may also be named inside the extended info, and its driver must be looked up
    // there too.
    const std::u16string named = u"Data Source=" + AddDataSource("MySQL", "");
    EXPECT_EQ(Connect({.extendedInfo = named}).nGetDbmsKind(), DbmsKind::MySql);
}

TEST_F(OleDbConnection, QuotesAsItsProviderSays) {
    CanLiterals({{DBLITERAL_QUOTE, u"["}, {DBLITERAL_QUOTE_SUFFIX, u"]"}, {DBLITERAL_ESCAPE_PERCENT, u"<"}});
    Connect({.provider = u"SQLOLEDB"});
    // A closing quote inside the name is doubled, so a]b becomes [a]]b]; left single, it would end
    // the identifier after the a.
    EXPECT_EQ(Quoted(u"a]b"), u"[a]]b]");
    // The escape literal of the provider becomes the text put before a percent sign in a LIKE
    // pattern.
    EXPECT_EQ(Db().GetLikeTexts().percentPrefix, u"<");

    Connect({.provider = u"MSDAORA"});
    // For this provider a name is quoted when it needs it. The dot has to stay outside quotes, or
    // schema and table would turn into one name; the semicolon in the next case forces the quotes.
    EXPECT_EQ(Ado().QuoteIdentifierForProvider(u"scott.emp"), u"scott.emp");
    EXPECT_EQ(Ado().QuoteIdentifierForProvider(u"a;b"), u"\"a;b\"");

    // A catalog opens the ADO connection by itself.
    CanLiterals({{DBLITERAL_QUOTE, u"`"}});
    // Describe opens nothing, so bOpen has not run here. The literals must be learnt on this path
    // as well, or the next check would not see the backtick.
    EXPECT_EQ(Describe({}).AdoConnection().EnsureConnectionOpenNoThrow().result, S_OK);
    EXPECT_EQ(Quoted(u"a"), u"`a`");

    // A provider that cannot list its literals still has to yield usable names: the refusal is
    // swallowed and double quotes are the fallback.
    provider.On("Connection.OpenSchema").Refuse(adErrFeatureNotAvailable);
    Connect();
    EXPECT_EQ(Quoted(u"a b"), u"\"a b\"");
}

// The list has one line for each type: its name, a tab and the number of the item type, with a
// line break between lines but none after the last.
TEST_F(OleDbConnection, ListsItsProvidersTypes) {
    const auto row = [](TextView name, int32_t type, bool isLong) {
        return std::vector{Variant::Text(name), Variant::Int32(type), Variant::Bool(isLong)};
    };
    // The first two rows share one ADO type and differ in IS_LONG alone, which is why char and
    // text get different numbers, 20 and 7.
    provider.Can(adSchemaProviderTypes,
                 {{{"TYPE_NAME"}, {"DATA_TYPE"}, {"IS_LONG"}},
                  {row(u"char", adChar, false), row(u"text", adChar, true), row(u"time2", 145, false)}});
    CNatTypedValue list;
    ASSERT_TRUE(Connect({.provider = u"SQLOLEDB"}).bGetProviderTypes(list, nullptr));
    EXPECT_EQ(CNatString(list.text()), u"char\t20\r\ntext\t7\r\ntime2\t18");

    // The canned rows still hold type 145, which is accepted under SQLOLEDB. Without that provider
    // name the same number has no item type and loading throws.
    EXPECT_EQ(Thrown([&] { Connect().AdoConnection().LoadProviderTypes(); }).nGetId(),
              Err::UnsupportedAdoType);
    // A failure between two rows must surface as an error, because a list cut short would look
    // like a complete one.
    provider.On("Recordset.MoveNext").Refuse(E_FAIL);
    EXPECT_EQ(Thrown([&] { Ado().LoadProviderTypes(); }).nGetId(), Err::ProviderTypesFailed);
}

// The same item type gets a different name from one provider to the next. The 64-bit identifier
// needs NUMERIC(19,0) because the largest value, 9223372036854775807, has 19 digits.
TEST_F(OleDbConnection, NamesColumnTypesAsItsProviderDoes) {
    const struct {
        TextView provider;
        ColumnType type;
        const char16_t* name;
    } kCases[] = {
        {u"MSDAORA", ColumnType::UnicodeText, u"NVARCHAR2(12)"},
        {u"MSDAORA", ColumnType::AutoId64, u"NUMERIC(19,0)"},
        {u"SQLOLEDB", ColumnType::AutoId32, u"INTEGER  IDENTITY"},
        {u"SQLOLEDB", ColumnType::Time, u"DATETIME"},
        {u"Microsoft.ACE", ColumnType::AutoId32, u"COUNTER"},
        {u"Pervasive.SQL", ColumnType::BinaryMemo, u"LONG RAW"},
        {u"MySQLProv", ColumnType::BinaryMemo, u"LONGBLOB"},
    };
    for (const auto& column : kCases) {
        // A length matters to the text column alone, where the 12 has to come back in
        // NVARCHAR2(12); the other cases pass 0.
        const auto table = host::TableBuilder(u"t")
                               .Column(u"c", column.type, column.type == ColumnType::UnicodeText ? 12 : 0)
                               .Build();
        CNatString name;
        // The result is not checked, but a refusal would still show, as the name would not match.
        Connect({.provider = column.provider})
            .bGetColumnTypeSql(*HostRef<IItemDesc>::Adopt(table->piGetItem(0)), name, nullptr);
        EXPECT_EQ(name, CNatString(column.name));
    }
}

// A size of NULL is no limit.
TEST_F(OleDbConnection, NamesABinaryColumnOfAnUnknownDatabaseAfterItsLargestLongBinaryType) {
    const auto row = [](TextView name, int32_t type, Variant size) {
        return std::vector{Variant::Text(name), Variant::Int32(type), std::move(size)};
    };
    // In the first case varbinary has no limit but is not a long type, so it does not compete, and
    // longblob wins over mediumblob and blob. Its size, 4294967295, is given as a double because
    // it does not fit a signed 32-bit number. In the second case the NULL size beats 65535. The
    // third has no long binary type at all and falls back to LONG RAW.
    const struct {
        std::vector<std::vector<Variant>> types;
        const char16_t* name;
    } kCases[] = {
        {{row(u"blob", adLongVarBinary, Variant::Int32(65535)),
          row(u"varbinary", adVarBinary, Variant::Null()),
          row(u"longblob", adLongVarBinary, Variant::Double(4294967295.0)),
          row(u"mediumblob", adLongVarBinary, Variant::Int32(16777215))},
         u"longblob"},
        {{row(u"blob", adLongVarBinary, Variant::Int32(65535)),
          row(u"bytea", adLongVarBinary, Variant::Null())},
         u"bytea"},
        {{row(u"varbinary", adVarBinary, Variant::Int32(255))}, u"LONG RAW"},
    };
    // The column needs just 16 bytes, yet the largest type is expected: the choice does not look
    // for the closest fit.
    const auto table = host::TableBuilder(u"t").Column(u"c", ColumnType::Binary, 16).Build();
    for (const auto& [types, name] : kCases) {
        // The rows are canned before Connect, so that each new connection learns the types of its
        // own case.
        provider.Can(adSchemaProviderTypes, {{{"TYPE_NAME"}, {"DATA_TYPE"}, {"COLUMN_SIZE"}}, types});
        CNatString sql;
        ASSERT_TRUE(Connect({.provider = u"Other"})
                        .bGetColumnTypeSql(*HostRef<IItemDesc>::Adopt(table->piGetItem(0)), sql, nullptr));
        EXPECT_EQ(sql, CNatString(name));
    }
}

TEST_F(OleDbConnection, WritesATimeForSqlServerAsADateTime) {
    const auto literal = [&](TextView name, TextView digits) {
        CNatTextBuffer text = Connect({.provider = name}).NewTextBuffer();
        // The value is text marked as a time, six digits for hours, minutes and seconds: 101112 is
        // 10:11:12.
        const CNatTypedValue time = CNatTypedValue::FromText(digits, TypeCode::WideTimeText);
        return Db().bValueToSqlLiteral(text, time, {}, nullptr) ? text.pszGetTextW() : u"refused";
    };
    // The literal for SQLOLEDB has a date part as well, so a year has to appear in front of the
    // time; other providers get the ODBC time escape.
    EXPECT_THAT(ToUtf8(literal(u"SQLOLEDB", u"101112")), AllOf(HasSubstr("2000"), HasSubstr("10:11:12")));
    EXPECT_EQ(literal(u"Other", u"101112"), u"{t '10:11:12.000'}");
    // Blank text means no value and gives NULL, not midnight.
    EXPECT_EQ(literal(u"SQLOLEDB", u"  "), u"NULL");
    // The digits are parsed before anything is written, so text that is no time makes the
    // conversion return false.
    EXPECT_EQ(literal(u"SQLOLEDB", u"1'--"), u"refused");
}

// What the library asks of a real database's own schemas.
class ARealDatabase : public ScriptedConnection, public testing::WithParamInterface<Route> {
protected:
    // The body runs after the members are built, so `database` exists by the time its parameters
    // are read.
    ARealDatabase() : ScriptedConnection(ScriptedProvider::kAsGiven) { Connect(ParametersOf(database)); }

    TestDatabase database{GetParam()};
};
// The tests below run once for each known route, with the printed route as the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(, ARealDatabase, testing::ValuesIn(kEachKnownRoute),
                         testing::PrintToStringParamName());

TEST_P(ARealDatabase, ListsItsTypesAndQuotesAsItSays) {
    CNatTypedValue list;
    ASSERT_TRUE(Db().bGetProviderTypes(list, nullptr));
    std::set<std::string> codes;
    // GetPart yields nothing past the last part, and that ends the loop.
    for (size_t i = 0; const auto line = GetPart(list.text(), i, kNewLine); ++i) {
        const std::string text = ToUtf8(*line);
        EXPECT_THAT(text, testing::MatchesRegex("[^\t]+\t[0-9]+")) << i;
        codes.insert(text.substr(text.find('\t') + 1));
    }
    // A database may offer further types, so the codes are checked as a superset. Several types
    // may share a code, which the set folds into one.
    EXPECT_THAT(codes, testing::IsSupersetOf({"1", "3", "4", "7", "12", "16", "19", "20"}));

    CNatString quoted;
    EXPECT_TRUE(Db().bQuoteIdentifier(u"a b", quoted, nullptr));
    EXPECT_EQ(quoted, u"`a b`");
}

// ---- Errors ----

TEST_F(OleDbConnection, AnErrorCarriesEveryRecordOfTheProvider) {
    // The facts of an error come from different records. State and description are those of the
    // first one, but its native number is 0, so the base code is the 7 of the second. The system
    // text lists all three.
    provider.On("Connection.BeginTrans")
        .Refuse(E_FAIL, {{"First", "01000", 0}, {"Second", "42000", 7}, {"Third", "", 9}});
    const _CXErrorModule17 error = Thrown([&] { Ado().BeginAdoTransaction(); });

    EXPECT_EQ(error.nGetId(), Err::BeginTransactionFailed);
    // This is the result of the refused call itself, not a number out of the records.
    EXPECT_EQ(nAdoCodeOf(error), E_FAIL);
    EXPECT_EQ(error.GetInfoNumber(EIT_BASECODE), 7);
    EXPECT_EQ(CNatString(error.pszGetInfoText(EIT_ODBCCODE)), u"01000");
    EXPECT_EQ(CNatString(error.pszGetInfoText(EIT_ODBCDESCRIPTION)), u"First");
    // The result is shown as a signed number and in hex: 0x80004005 less 2^32 is -2147467259.
    EXPECT_THAT(ToUtf8(error.pszGetSystemText()),
                AllOf(HasSubstr("\tSQL State = 01000\r\n\tError Number = -2147467259 "
                                "(0x80004005)\r\n\r\n\r\n\tDescription = Second\r\n"),
                      HasSubstr("\tNative Error Number = 9 (0x9)\r\n")));
    EXPECT_THAT(ToUtf8(error.pszGetExtraText()), HasSubstr("IEZDOLDB=105.12\r\n"));
}

TEST_F(OleDbConnection, AnErrorIsToldEvenWhenTheRecordsCannotBeRead) {
    provider.On("Connection.CommitTrans").Refuse(E_FAIL, {{"Why", "", 0}});
    // With the Errors collection unreadable, "Why" can reach the text only by another way, and
    // this second failure must not take the place of CommitFailed.
    provider.On("Connection.get_Errors").Refuse(E_UNEXPECTED);
    const _CXErrorModule17 error = Thrown([&] { Ado().CommitAdoTransaction(); });
    EXPECT_EQ(error.nGetId(), Err::CommitFailed);
    EXPECT_THAT(ToUtf8(error.pszGetSystemText()),
                AllOf(HasSubstr("Description = Why"), HasSubstr("(0x80004005)")));
}

TEST_F(OleDbConnection, NoErrorOrReportShowsAPassword) {
    // The password appears in three places, each of which has to be masked: in an option that
    // follows the provider name, in its own field and in the extended info.
    const host::ConnectionParameters parameters = {.provider = u"Scripted;Jet OLEDB:Database Password=sesame",
                                                   .source = u"shop",
                                                   .user = u"ann",
                                                   .password = u"sesame",
                                                   .extendedInfo = u"PWD=sesame;App=x"};
    // These calls follow one another while a connection opens, so the error is built at three
    // different stages.
    for (const char* member : {"Connection.New", "Connection.put_Mode", "Connection.Open"}) {
        for (const bool crashes : {false, true}) {
            // Once spends the rule in its own round; otherwise it would stop later rounds before
            // they reach their stage.
            ProviderRule& rule = provider.On(member).Once();
            crashes ? rule.Crash() : rule.Refuse(E_FAIL);
            CNatErrorInfo error;
            EXPECT_FALSE(Describe(parameters).bOpen(&error));
            EXPECT_EQ(error.error().nGetId(), crashes ? Err::ProviderFault : Err::ConnectFailed) << member;
            // Asking for "Scripted" proves that the dump does contain the connection string.
            // Without it an empty dump would pass.
            EXPECT_THAT(Dump(error.error()), AllOf(HasSubstr("Scripted"), Not(HasSubstr("sesame"))))
                << member;
        }
    }
    // Just the value of PWD is replaced, and the options around it stay readable.
    EXPECT_THAT(ToUtf8(DumpConnectionSettings(Ado(), ReportParameters::With)),
                AllOf(HasSubstr("PWD=***;App=x"), Not(HasSubstr("sesame"))));
}

// After a fault the provider's objects are not to be called again. Closing must still succeed and
// mark both recordset and connection as closed, though no call goes out.
TEST_F(OleDbConnection, AProviderThatFaultsIsNotAskedToClose) {
    const Ref<CAdoCursor> rows = Open(u"SELECT 1");
    provider.On("Recordset.MoveNext").Crash();
    EXPECT_EQ(Thrown([&] { rows->MoveNextRecord(); }).nGetId(), Err::ProviderFault);

    // The log is emptied here so that the last check covers the closing alone.
    provider.calls.clear();
    rows->CloseIfOpen();
    EXPECT_TRUE(Db().bClose(nullptr));
    EXPECT_FALSE(rows->bIsOpen() || Db().bIsConnected());
    EXPECT_THAT(provider.calls, IsEmpty());
}

TEST_F(OleDbConnection, RestoresTheLocaleThatAProviderChanges) {
    // The condition is used for its side effect. It switches the locale during Open and returns
    // false when that worked, so the rule does not apply and the open goes on as usual.
    provider.On("Connection.Open").When([](const ProviderCall&) {
        return !std::setlocale(LC_ALL, "C.UTF-8");
    });
    Connect({.provider = u"Other"});
    // For most providers the change is left alone, which also proves that the condition above did
    // run.
    EXPECT_STRNE(std::setlocale(LC_ALL, nullptr), "C");
    Connect({.provider = u"Pervasive.SQL"});
    // The locale in force before this second Connect was not "C" either. As the setting belongs to
    // the whole process, ending on "C" also keeps the change from reaching later tests.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

// ---- The report ----

TEST_F(OleDbConnection, ReportsWhatATablesRecordsetSupports) {
    // The canned rows answer the report's own SELECT, so no table t has to exist.
    provider.Can("FROM", {{{"a"}}});
    provider.On("Recordset.Supports")
        .When([](const ProviderCall& call) {
            // These three options make up the capacities shown in the report: 0x80000 + 0x2000 +
            // 0x200 = 0x82200.
            return bIsOneOf(call.number(0), adFind, adBookmark, adMovePrevious);
        })
        .Answer(Variant::Bool(true));
    // The general rule has to come after the one with a condition, as the first rule that fits
    // decides.
    provider.On("Recordset.Supports").Answer(Variant::Bool(false));

    CNatTypedValue report;
    Connect({.provider = u"SQLOLEDB",
             .source = u"srv",
             .database = u"shop",
             .user = u"ann",
             .commandTimeout = 5});
    ASSERT_TRUE(Db().bReportTableCapabilities(report, u"t", CursorOption::ReadOnly, nullptr));
    // The report asks what the recordset can do, not what it holds, so one record is the most it
    // may fetch.
    EXPECT_EQ(provider.statements.back().maxRecords, 1);

    CNatString text = report.text();
    // The expected text is a raw string with plain line feeds, while the report uses the library's
    // own line breaks.
    text.ReplaceAll(kNewLine, u"\n");
    EXPECT_EQ(ToUtf8(text), R"(
[Connection parameters]
DataSource = <srv>
Initial Catalog = <>
Provider = <SQLOLEDB>
User = <ann>
Extended Info = <Initial Catalog=shop>
Access = <Read/Write>

[Connection settings]
ConnectionTimeout = <-1>
CommandTimeout = <5>

[Data format]
Query Parameter Checked = <0> = <>
Query Parameter Needing conversion = <96> = <BOOLDECIMAL>
DecimalSeparator = <Undefined>
DateFormat = <Undefined>

[Cursor settings Match]
LockType = <adLockUnspecified>, Location = <adUseNone>, Type = <adOpenUnspecified>, Capacities = <ffffffff>
LockType = <adLockUnspecified>, Location = <adUseNone>, Type = <adOpenUnspecified>, Capacities = <ffffffff>
LockType = <adLockReadOnly>, Location = <adUseServer>, Type = <adOpenKeyset>, Capacities = <82200>

[Recordset 1]
Settings = <LockType = <adLockReadOnly>, Location = <adUseServer>, Type = <adOpenKeyset>, Capacities = <82200>>
CapacitiesSupported = <adBookmark;adFind;adMovePrevious;>
CapacitiesNotsupported = <adAddNew;adApproxPosition;adDelete;adHoldRecords;adIndex;adNotify;adResync;adSeek;adUpdate;adUpdateBatch;>
QBFunctionsSupported = <QPositionCourante;QAvance;QRecule;QLitPremier;QLitSuivant;QLitPrecedent;QRecherche;>
QBFunctionsNotsupported = <QAjoute;QSupprime;QModifie;>

)");
}

TEST_F(OleDbConnection, ReportsATableThatNoCursorServesButNotOneThatIsMissing) {
    CNatTypedValue report;
    // Here t does not exist yet: the call fails and leaves the report NULL, not half written.
    EXPECT_FALSE(Db().bReportTableCapabilities(report, u"t", {}, nullptr));
    EXPECT_TRUE(report.isNull());

    Run(u"CREATE TABLE t (a INTEGER)");
    provider.On("Recordset.Supports").Answer(Variant::Bool(false));
    // Once the table exists, a provider that denies each capacity is a finding and not a failure.
    // The report goes on through further cursor settings, to a fifth recordset, and still returns
    // true.
    ASSERT_TRUE(Db().bReportTableCapabilities(report, u"t", {}, nullptr));
    EXPECT_THAT(ToUtf8(report.text()),
                AllOf(HasSubstr("[Recordset 5]"),
                      HasSubstr("CapacitiesSupported = <>\r\nCapacitiesNotsupported = <All>")));
}

}  // namespace
}  // namespace zdoldb::test
