// Which cursor a recordset asks for, and how values reach a provider that refuses to bind them.
#include "tests/oledb/posix/scripted_connection.h"
#include "tests/support/databases.h"

namespace zdoldb::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Opens recordsets and runs commands against a scripted provider, then checks the statements that
// reached it. The OpenLadder tests make some cursors unfit through rules in `provider` and read
// the order of the tries from `provider.statements`. The Bindings tests send one statement both as
// a recordset and as a command and follow how refused parameters turn into literals; Literals and
// DriverNames store such literals in a real database and read them back past the wrappers. Rules
// and records stay in `provider` from one open or connection to the next, so a test clears them
// where an earlier step would otherwise count.
class OpenLadder : public ScriptedConnection {
protected:
    // The cursors that an open tries, such as "server keyset, client static".
    std::string Tried(const OpenRequest& request = {}) {
        // Opens the connection now if there is none, so that whatever connecting sends is cleared
        // below and cannot pass for a tried cursor.
        Db();
        provider.statements.clear();
        CNatErrorInfo error;
        bCatchErrors(nullptr, &error, [&] { Open(u"SELECT 1", request); });

        // Indexed by the ADO cursor type: adOpenForwardOnly is 0, adOpenKeyset 1, adOpenDynamic 2
        // and adOpenStatic 3. The order must stay, or the answer names the wrong cursors.
        const char* const kTypes[] = {"forward", "keyset", "dynamic", "static"};
        std::string tried;
        for (const SentStatement& open : provider.statements) {
            tried += std::string(tried.empty() ? "" : ", ") +
                     (open.location == adUseServer ? "server " : "client ") + kTypes[open.cursorType];
        }
        // A failed open still lists its tries, so a refusal at the first cursor reads "server
        // keyset: error 170129".
        return error.bHasError() ? tried + ": error " + std::to_string(error.nGetErrorId()) : tried;
    }

    // Makes the cursors that fit unable to move back, by answering false when a recordset is asked
    // whether it supports adMovePrevious. Questions about other abilities do not match the rule. A
    // rule added later joins the earlier ones, which stay in force.
    void CannotGoBack(std::function<bool(const SentStatement&)> fits) {
        provider.On("Recordset.Supports").Answer(Variant::Bool(false)).When([fits](const ProviderCall& call) {
            return call.number(0) == adMovePrevious && fits(*call.statement);
        });
    }
};

// Each Tried() opens a new cursor object on the same connection, so what is remembered outlasts
// the recordset. The second open starts at server static because keyset failed in the first; the
// pessimistic one starts at keyset again, since nothing has been learnt for that lock type.
TEST_F(OpenLadder, RemembersTheFirstCursorThatServesForItsLockType) {
    CannotGoBack([](const SentStatement& open) { return open.cursorType == adOpenKeyset; });
    EXPECT_EQ(Tried(), "server keyset, server static");
    EXPECT_EQ(Tried(), "server static");
    EXPECT_EQ(Tried({.lock = adLockPessimistic}), "server keyset, server static");
    EXPECT_EQ(provider.statements.back().lockType, adLockPessimistic);

    // Now the remembered server static does not serve either. The open then goes straight to
    // client static, without going back to keyset or through the other server cursors.
    CannotGoBack([](const SentStatement&) { return true; });
    EXPECT_EQ(Tried(), "server static, client static");
}

// With no earlier success to start from, this shows the whole ladder: four server cursors and then
// a client one. Error 170105 stands for having run out of cursors, unlike 170129, which a refused
// open gives.
TEST_F(OpenLadder, EndsWhenNoCursorServes) {
    CannotGoBack([](const SentStatement&) { return true; });
    EXPECT_EQ(Tried(),
              "server keyset, server static, server dynamic, server forward, client static: error 170105");

    // The ladder above has asked Supports many times, so its calls are cleared first. An open that
    // needs nothing special must not ask at all, and neither must the question about bookmarks.
    provider.calls.clear();
    EXPECT_FALSE(Open(u"SELECT 1", {.need = CursorNeed::Any})->bSupportsBookmarks());
    EXPECT_THAT(provider.CallsOf("Recordset.Supports"), IsEmpty());
}

// Another cursor is tried only when an opened recordset does not serve. A statement that yields no
// rows leaves the recordset closed after one try, and a refused open ends the ladder at its first
// cursor.
TEST_F(OpenLadder, EndsAtARefusedOpenAndAtAStatementWithoutRows) {
    EXPECT_FALSE(Open(u"CREATE TABLE t (a INTEGER)")->bIsOpen());
    EXPECT_THAT(provider.statements, SizeIs(1));

    provider.On("Recordset.Open").Refuse(E_FAIL);
    EXPECT_EQ(Tried(), "server keyset: error 170129");
    // The error must carry the statement, its own code and the cursor that was wanted, as that is
    // what tells one failed open from another.
    EXPECT_THAT(Dump(Thrown([&] { Open(u"SELECT 42"); })),
                AllOf(HasSubstr("SELECT 42"), HasSubstr("IEZDOLDB=111.5"),
                      HasSubstr("Wanted = LockType = <adLockOptimistic>, Location = <adUseServer>")));
}

TEST_F(OpenLadder, KeepsToWhatTheProgramAsksFor) {
    // The rule outlives each Connect() in the loop, so in all five cases no server cursor can go
    // back.
    CannotGoBack([](const SentStatement& open) { return open.location == adUseServer; });
    const struct {
        TextView provider;
        CursorOptions options;
        const char* tried;
    } kCases[] = {
        {u"P", CursorOption::Server | CursorOption::Dynamic, "server dynamic"},
        {u"P", CursorOption::Client, "client static"},
        {u"P", CursorOption::Keyset, "server keyset, client keyset"},
        {u"P", CursorOption::Server,
         "server keyset, server static, server dynamic, server forward: error 170105"},
        {u"NORVADE.QBSQL", {}, "client static"},
    };
    // With both place and type fixed, as in "server dynamic", there is nothing else to try, and
    // the cursor is accepted although it cannot go back. With only the type fixed the place may
    // change, from server keyset to client keyset. With only the server fixed its four types are
    // used up and the open fails. Each case gets a new connection, so no cursor remembered from
    // the case before shortens the list.
    for (const auto& asked : kCases) {
        Connect({.provider = asked.provider, .cursor = asked.options});
        EXPECT_EQ(Tried(), asked.tried);
    }

    // The connection's ReadOnly option outranks the lock type in the request: pessimistic is asked
    // for, read-only is sent.
    Connect({.cursor = CursorOption::ReadOnly | CursorOption::Client | CursorOption::Static});
    Tried({.lock = adLockPessimistic});
    EXPECT_EQ(provider.statements.back().lockType, adLockReadOnly);
}

TEST_F(OpenLadder, ARecordsetOpensAgainAfterAnyFailure) {
    Run(u"CREATE TABLE t (a INTEGER)");
    // One object serves all the opens below, since the point is that a failure leaves no state in
    // it that blocks the next open.
    const auto rows = MakeRef<CAdoRecordset>(u"t", Ado(), kNoCacheSize);
    for (const char* member :
         {"Recordset.put_CacheSize", "Recordset.get_State", "Recordset.get_BOF", "Recordset.Supports"}) {
        // Each member fails at a different stage of opening. Once() uses the rule up in the first
        // open, so the second meets a willing provider; Thrown() fails the test if the first did
        // not fail.
        provider.On(member).Once().Refuse(E_FAIL);
        Thrown([&] { rows->bOpenTableRecordset(*Sql(u"SELECT a FROM t"), {}); });
        EXPECT_TRUE(rows->bOpenTableRecordset(*Sql(u"SELECT a FROM t"), {})) << member;
    }

    // The condition 0=1 is true for no row, so the provider describes the columns without sending
    // data. The same object must then still open with rows.
    rows->OpenStructureOnly(u"t");
    EXPECT_EQ(provider.statements.back().text, "SELECT * FROM `t` WHERE 0=1");
    EXPECT_EQ(rows->piNewFieldInfo(0)->pszGetColumnName(), u"a");
    EXPECT_TRUE(rows->bOpenTableRecordset(*Sql(u"SELECT a FROM t"), {}));
}

// Run() executes the text directly instead of opening a recordset through the ladder, and for this
// driver it must still ask for a client cursor, forward-only.
TEST_F(OpenLadder, TheSqlFunctionsAskOraclesDriverForAClientCursor) {
    Connect({.source = AddDataSource("Oracle driver", "")});
    Run(u"SELECT 1");
    EXPECT_EQ(provider.statements.back().location, adUseClient);
    EXPECT_EQ(provider.statements.back().cursorType, adOpenForwardOnly);
}

// The same statement is opened as a recordset, or run as a command.
enum class Way { Open, Command };

// Each test runs once per Way, because both paths must inline values by the same rules. Where they
// differ, the test asks GetParam().
class Bindings : public ScriptedConnection, public testing::WithParamInterface<Way> {
protected:
    // Answers the texts that were tried.
    std::vector<std::string> Send(bool succeeds) {
        // One value from each of three families: a number, a date and a text. The quote in the
        // text shows whether a literal doubles it. Building the text also opens the connection,
        // before the statements are cleared.
        const auto text = Sql(u"DO ?,?,?", {CNatTypedValue::From(7),
                                            CNatTypedValue::FromText(u"20240131", TypeCode::WideDateText),
                                            CNatTypedValue::FromText(u"O'B")});
        provider.Can("DO", {});
        provider.statements.clear();
        // The fixture's error is reused by each Send(), and tests read it afterwards, so it must
        // hold this statement's failure alone.
        error.Reset();
        int64_t affected = 0;
        EXPECT_EQ(GetParam() == Way::Open ? MakeRef<CNatOleDbSqlResult>(Db())->bOpenTable(*text, {}, &error)
                                          : text->bRunAsCommand(affected, &error),
                  succeeds);
        // One text per try, in order, so the size of the answer is the number of tries.
        return provider.StatementTexts();
    }

    CNatErrorInfo error;
};
INSTANTIATE_TEST_SUITE_P(, Bindings, testing::Values(Way::Open, Way::Command));

TEST_P(Bindings, AreInlinedOneFamilyAtATimeAndTheLastIsKept) {
    // Any statement that still binds a date is refused. The first try binds all three values; the
    // second writes out the text, which does not help; the third writes out the date as well and
    // passes.
    provider.RefuseBindings(DB_E_BADTYPE, "DATE:");
    EXPECT_THAT(Send(true), ElementsAre("DO ? ,? ,? ", "DO ? ,? ,'O''B'", "DO ? ,{d '2024-01-31'} ,'O''B'"));
    EXPECT_EQ(Ado().nGetCheckedFamilies(), ValueFamily::DateTime);

    // Only the family whose inlining brought success is remembered. The date is now a literal from
    // the first try, while the text, inlined in vain before, is bound again.
    EXPECT_THAT(Send(true), ElementsAre("DO ? ,{d '2024-01-31'} ,? "));
    EXPECT_THAT(provider.statements[0].parameters, ElementsAre("I4:7", "BSTR:O'B"));
}

// Four tries are the one with everything bound and one more for each of the three families. The
// error returned holds the other three nested. As no try succeeded, no family can be blamed and
// the connection goes on binding them all.
TEST_P(Bindings, TeachNothingWhenEveryTryFails) {
    provider.On("Recordset.Open").Refuse(DB_E_ERRORSOCCURRED);
    provider.On("Command.Execute").Refuse(DB_E_ERRORSOCCURRED);
    EXPECT_THAT(Send(false), SizeIs(4));
    EXPECT_EQ(error.error().nGetNestedCount(), 3u);
    EXPECT_TRUE(Ado().nGetInlinedFamilies().empty());
}

// E_FAIL says too little to blame a binding, except with MSDAORA; an integrity violation is about
// the data, so not even there is it worth another try. For the MySQL data source, the same result
// leads to a retry when opening but not when running a command.
TEST_P(Bindings, AreTriedAgainOnlyAfterWhatMayBeTheirRefusal) {
    const std::u16string mySql = AddDataSource("MySQL driver", "");
    const struct {
        host::ConnectionParameters connection;
        HRESULT result;
        bool retries;
    } kCases[] = {
        {{.provider = u"Other"}, E_FAIL, false},
        {{.provider = u"MySQLProv"}, E_FAIL, false},
        {{.provider = u"MSDAORA"}, E_FAIL, true},
        {{.provider = u"MSDAORA"}, DB_E_INTEGRITYVIOLATION, false},
        {{.source = mySql}, DB_E_ERRORSINCOMMAND, GetParam() == Way::Open},
    };
    for (const auto& refusal : kCases) {
        // The rule of the case before would still refuse its own result, so it has to go first.
        provider.ClearRules();
        provider.RefuseBindings(refusal.result, "BSTR:");
        Connect(refusal.connection);
        // Two tries are enough where a retry is allowed: text is the first family to be inlined,
        // and then no BSTR parameter is left to refuse.
        EXPECT_THAT(Send(refusal.retries), SizeIs(refusal.retries ? 2 : 1))
            << ToUtf8(refusal.connection.provider);
    }
}

// Both members crash, since each Way uses one of them. A fault is not a refusal: one try, then an
// error whose id depends on the way taken.
TEST_P(Bindings, AreNotTriedAgainAfterAFault) {
    Connect({.source = AddDataSource("MySQL driver", "")});
    provider.On("Recordset.Open").Crash();
    provider.On("Command.Execute").Crash();
    EXPECT_THAT(Send(false), SizeIs(1));
    EXPECT_EQ(error.error().nGetId(),
              GetParam() == Way::Open ? Err::RecordsetOpenFailed : Err::ProviderFault);
}

class Command : public ScriptedConnection {};

TEST_F(Command, GivesEachParameterItsTypeSizeAndPrecision) {
    Connect({.provider = u"MSDAORA"});
    provider.Can("DO", {});
    int64_t affected = 0;
    ASSERT_TRUE(Sql(u"DO ?,?", {CNatTypedValue::FromText(u"abc"), CNatTypedValue::From(INT64_MAX)})
                    ->bRunAsCommand(affected, nullptr));

    EXPECT_EQ(provider.statements.back().text, "DO ( ? ) ,( ? )");
    const std::vector<ProviderCall> created = provider.CallsOf("Command.CreateParameter");
    // CreateParameter takes name, type, direction, size and value, so number(1) is the type and
    // number(3) the size. "abc" gives size 3.
    EXPECT_EQ(created.at(0).number(1), adBSTR);
    EXPECT_EQ(created.at(0).number(3), 3);
    EXPECT_EQ(created.at(1).number(1), adDecimal);
    ASSERT_THAT(provider.CallsOf("Parameter.put_Precision"), SizeIs(1));
    // INT64_MAX is 9223372036854775807, which has 19 digits. The text parameter gets no precision,
    // hence the single call.
    EXPECT_EQ(provider.CallsOf("Parameter.put_Precision")[0].number(0), 19);
}

TEST_F(Command, DescribesItselfAsFarAsItCanBeRead) {
    // The text of 300 characters is longer than a description shows; the value is cut to 255.
    const auto text =
        Sql(u"SELECT ?,?", {CNatTypedValue::From(7), CNatTypedValue::FromText(CNatString(300, u'x'))});
    const auto describe = [&] {
        const Ref<CAdoCommand> command = text->piPrepareAdoCommand({});
        command->GetCommandVariant();
        return ToUtf8(command->pszGetCommandDiagnostics());
    };
    const std::string whole = describe();
    EXPECT_THAT(whole, AllOf(HasSubstr("SELECT ? ,? \r\n"), HasSubstr("  : <3> = <adInteger>\r\n"),
                             testing::EndsWith("  : <" + std::string(255, 'x') + ">")));

    // Lets the type of the first parameter be read and refuses the second. The description must
    // then stop where the second parameter's line begins, keeping all that was read before. The
    // search finds "adBSTR" and goes back to the line break ahead of it.
    provider.On("Parameter.get_Type").After(1).Refuse(E_FAIL);
    EXPECT_EQ(describe(), whole.substr(0, whole.rfind("\r\n\t", whole.find("adBSTR"))));
}

// A search that changes only its value runs the command of the one before, with the new value. A failed
// open, a lost connection, another text or a parameter of another type or size makes a new one.
TEST_F(Command, ServesTheNextOpenOfItsTextWhileItsParametersTakeTheValues) {
    provider.Can("SELECT", {});
    const auto recordset = MakeRef<CAdoCursor>(Ado(), kNoCacheSize);
    // A new command has to create its parameter, while a reused one only gets a new value. Since
    // each text here has one "?", a higher count means a new command.
    const auto made = [&] { return provider.CallsOf("Command.CreateParameter").size(); };
    const auto open = [&](TextView sql, const CNatTypedValue& value) {
        const size_t before = made();
        // Swallows the failures that the rules below provoke, so that the lambda can still report
        // whether a command was made.
        bCatchErrors(nullptr, nullptr, [&] { recordset->bOpenTableRecordset(*Sql(sql, {value}), {}); });
        return std::pair(made() > before, provider.statements.back().parameters.at(0));
    };
    // From 7 to 8 neither text nor type changes, so the command stays. Another text, or a string
    // after a number, makes a new one. "abd" fits the parameter made for "abc", both having size
    // 3, but "abcd" needs size 4.
    const struct {
        const char16_t* sql;
        CNatTypedValue value;
        bool isNew;
        const char* sent;
    } kCases[] = {
        {u"SELECT ?", CNatTypedValue::From(7), true, "I4:7"},
        {u"SELECT ?", CNatTypedValue::From(8), false, "I4:8"},
        {u"SELECT ? FROM t", CNatTypedValue::From(8), true, "I4:8"},
        {u"SELECT ? FROM t", CNatTypedValue::FromText(u"abc"), true, "BSTR:abc"},
        {u"SELECT ? FROM t", CNatTypedValue::FromText(u"abd"), false, "BSTR:abd"},
        {u"SELECT ? FROM t", CNatTypedValue::FromText(u"abcd"), true, "BSTR:abcd"},
    };
    for (const auto& step : kCases) {
        EXPECT_EQ(open(step.sql, step.value), std::pair(step.isNew, std::string(step.sent))) << step.sent;
    }

    // The text differs from the last one, so this open makes a command anyway; the refusal then
    // discards it. That shows in the next open, which makes another though only the value changed,
    // and the one after reuses that.
    provider.On("Recordset.Open").Once().Refuse(E_FAIL);
    EXPECT_TRUE(open(u"SELECT ?", CNatTypedValue::From(1)).first);
    EXPECT_EQ(open(u"SELECT ?", CNatTypedValue::From(2)), std::pair(true, std::string("I4:2")));
    EXPECT_EQ(open(u"SELECT ?", CNatTypedValue::From(3)), std::pair(false, std::string("I4:3")));

    // The reused command takes its value through put_Value, so no parameter is created here. After
    // the refusal the command is not used again.
    provider.On("Parameter.put_Value").Once().Refuse(E_FAIL);
    EXPECT_FALSE(open(u"SELECT ?", CNatTypedValue::From(4)).first);
    EXPECT_EQ(open(u"SELECT ?", CNatTypedValue::From(5)), std::pair(true, std::string("I4:5")));

    // Text, type and size match the open before, so only the lost connection can be the reason for
    // a new command.
    Ado().SetConnectionLost();
    EXPECT_TRUE(open(u"SELECT ?", CNatTypedValue::From(6)).first);
}

// What a real database makes of the literals that stand in for refused bindings.
class Literals : public ScriptedConnection, public testing::WithParamInterface<Route> {
protected:
    // Declaring all families inlined in advance makes the first try use literals, whether or not
    // the real provider would accept bindings. The member `database` is complete by the time this
    // body runs.
    Literals() : ScriptedConnection(ScriptedProvider::kAsGiven) {
        Connect(ParametersOf(database));
        Ado().AddInlinedFamilies(kAllValueFamilies);
    }

    // As plain ODBC reads it back.
    std::string Stored(const std::string& type, const CNatTypedValue& value) {
        database.Run("CREATE TABLE t (v " + type + ")");
        int64_t affected = 0;
        EXPECT_TRUE(Sql(u"INSERT INTO t VALUES (?)", {value})->bRunAsCommand(affected, nullptr));
        // Proves that the value travelled inside the text; otherwise the comparison would test a
        // binding.
        EXPECT_THAT(provider.statements.back().parameters, IsEmpty());
        const Rows rows = database.Run("SELECT v FROM t");
        database.Run("DROP TABLE t");
        // A literal that ends too early can add a row, which would then show as "rows: 2" instead
        // of a value.
        return rows.size() == 1 ? rows[0][0] : "rows: " + std::to_string(rows.size());
    }

    TestDatabase database{GetParam()};
};
INSTANTIATE_TEST_SUITE_P(, Literals, testing::ValuesIn(kEachRoute), testing::PrintToStringParamName());

TEST_P(Literals, HoldTheirWholeValueAndNothingElse) {
    // The first two texts try to close the literal and begin a second row, the second of them with
    // a backslash before its quote. The third ends in a backslash, which could swallow the closing
    // quote. Then come placeholder, escape and comment signs, and a character that takes two
    // UTF-16 units.
    for (const char16_t* text :
         {u"'), ('x", uR"(\'), ('x') -- )", uR"(C:\temp\new\)", u"\"?\" {d '1'} /* # */", u"\U0001D11E é"}) {
        EXPECT_EQ(Stored("VARCHAR(40)", CNatTypedValue::FromText(text)), ToUtf8(text));
    }
    EXPECT_EQ(Stored("BIGINT", CNatTypedValue::From(INT64_MIN)), "-9223372036854775808");
    EXPECT_EQ(Stored("DECIMAL(10,3)", ValueOf(TypeCode::Decimal, u"-12.345")), "-12.345");
    // The length is given because the first of the three bytes is zero, which would end a C
    // string. The others are a quote and a backslash, 27 and 5C.
    EXPECT_EQ(Stored("BLOB", CNatTypedValue::FromBytes(BytesOf({"\0'\\", 3}))), "00275C");
    EXPECT_EQ(Stored("DATE", CNatTypedValue::FromText(u"20240131", TypeCode::WideDateText)), "2024-01-31");
    // 1250 milliseconds are 00:00:01.250. MySQL's DATETIME drops fractions unless it is given a
    // number of digits, hence the 3.
    EXPECT_EQ(Stored(database.isSqlite() ? "TIMESTAMP" : "DATETIME(3)",
                     CNatTypedValue::From(CNatDateTime(2024, 1, 31, 1250))),
              "2024-01-31 00:00:01.250");
}

// The library knows the driver of a data source by a name that the registry gives in 127 UTF-16 units.
class DriverNames : public ScriptedConnection {
protected:
    DriverNames() : ScriptedConnection(ScriptedProvider::kAsGiven) {}
    TestDatabase database{Route::MySqlDataSource};
};

TEST_F(DriverNames, OfAnyLengthLeaveABackslashItself) {
    const ConnectionSettings& real = database.settings();
    // Names one unit below and at the length where they no longer fit. Each "é" is one UTF-16 unit
    // but two bytes of UTF-8, so the length is measured after conversion.
    for (const size_t length : {127, 128}) {
        std::string name = "MySQL";
        while (FromUtf8(name).size() < length) name += "é";
        Connect(
            {.source = AddDataSource(name, "Driver=MariaDB Unicode\nSocket=" + SharedMariaDbSocket() + "\n"),
             .database = real.database,
             .user = real.user,
             .password = real.password});
        // At 128 units the driver is no longer recognised, although the same one is used. The
        // backslashes must be stored unchanged even then.
        EXPECT_EQ(Db().nGetDbmsKind(), length == 127 ? DbmsKind::MySql : DbmsKind::Generic);
        Ado().AddInlinedFamilies(kAllValueFamilies);

        database.Run("CREATE TABLE t (v VARCHAR(9))");
        int64_t affected = 0;
        EXPECT_TRUE(Sql(u"INSERT INTO t VALUES (?)", {CNatTypedValue::FromText(uR"(C:\t\)")})
                        ->bRunAsCommand(affected, nullptr));
        EXPECT_EQ(database.Run("SELECT v FROM t"), Rows{{R"(C:\t\)"}}) << length;
        database.Run("DROP TABLE t");
    }
}

}  // namespace
}  // namespace zdoldb::test
