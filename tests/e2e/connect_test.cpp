// Opening and closing connections, and what a failure to connect tells.
#include "core/messages.h"
#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

using host::SqlConnection;
using host::SqlResult;
using testing::HasSubstr;
using testing::Not;

class Connecting : public DatabaseTest {
protected:
    // By the pool and by the SQL functions.
    void ExpectRefused(const ConnectionParameters& parameters, const std::string& secret) {
        // The full text must carry a description of the failure, so an error that hid the secret
        // by telling nothing would not pass.
        for (const Error& error : {ErrorOf([&] { Library().Connect(parameters); }),
                                   ErrorOf([&] { Library().ConnectSql(parameters); })}) {
            EXPECT_EQ(error.id, Err::ConnectFailed);
            EXPECT_THAT(error.fullText, HasSubstr("Description = "));
            EXPECT_THAT(error.fullText, Not(HasSubstr(secret)));
        }
    }
};
ON_EACH_ROUTE(Connecting);

TEST_P(Connecting, ThePoolSharesAConnectionAndTheSqlFunctionsDoNot) {
    Connection first = Library().Connect(Parameters());
    first.Begin(u"shared");
    // Rolling back a transaction that another object began works only if both use one connection.
    Library().Connect(Parameters()).Rollback(u"shared");

    SqlConnection own = Library().ConnectSql(Parameters());
    SqlConnection other = Library().ConnectSql(Parameters());
    EXPECT_NE(own.number(), other.number());
    // A temporary table is seen only by the connection that made it, so it tells own and other
    // apart.
    own.Execute(u"CREATE TEMPORARY TABLE mine (id INTEGER)");
    own.Execute(u"SELECT id FROM mine");
    ErrorOf([&] { other.Execute(u"SELECT id FROM mine"); });
}

TEST_P(Connecting, AnUnknownProviderOrSourceIsReportedWithoutAnyPassword) {
    ConnectionParameters noProvider = Parameters();
    // The secret stands where the error names the provider, and in the second case also under a
    // key that merely ends in the word Password. Hiding the password field alone would not be
    // enough.
    noProvider.provider = u"NoSuchProvider;PWD=sesame";
    noProvider.password = u"sesame";
    ExpectRefused(noProvider, "sesame");

    ExpectRefused({.provider = u"MSDASQL",
                   .source = u"NoSuchSource",
                   .password = u"sesame",
                   .extendedInfo = u"Other Password=sesame"},
                  "sesame");
}

TEST_P(Connecting, AFailureWithoutAProviderNamesTheOneThatAdoTakes) {
    // The check below reads English words, so the language is fixed first. With no provider given,
    // ADO takes MSDASQL, and the message has to name it.
    host::GetServices().language = nValueOf(Language::English);
    EXPECT_THAT(ErrorOf([&] { Library().Connect({.source = u"NoSuchSource"}); }).what(),
                HasSubstr("'NoSuchSource' through the provider 'MSDASQL'"));
}

TEST_P(Connecting, NoReportOrLaterErrorShowsThePassword) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    ConnectionParameters parameters = Parameters();
    // SQLite needs no password here, so one is made up; otherwise the real one stays, since the
    // login needs it.
    if (Database().isSqlite()) parameters.password = u"sesame";
    const std::string secret = ToUtf8(*parameters.password);
    parameters.extendedInfo.AppendSeparated(u";", u"Spare Password=sesame");

    const std::string report = ToUtf8(Library().Connect(parameters).ReportCapabilities(u"t"));
    // The misspelt word makes the statement fail once the connection is open, so the error is a
    // later one than a refused login.
    const std::string error = ErrorOf([&] { Library().ConnectSql(parameters).Execute(u"SELEKT"); }).fullText;
    EXPECT_THAT(report, HasSubstr("Spare Password=***"));
    for (const std::string& shown : {report, error}) {
        EXPECT_THAT(shown, Not(HasSubstr(secret)));
        EXPECT_THAT(shown, Not(HasSubstr("sesame")));
    }
}

// Keys that end in the library's own keys neither hide nor give the database and the provider.
TEST_P(Connecting, TakesOnlyWholeKeysFromTheExtendedInformation) {
    Sql("CREATE TABLE t (id INTEGER)");
    ConnectionParameters parameters = Parameters();
    // These end in Database and Initial Catalog. Were they matched by their ending, the database
    // would be x, and t would not be found there.
    parameters.extendedInfo.AppendSeparated(u";", u"SystemDatabase=x;Spare Initial Catalog=x");
    EXPECT_TRUE(Library().Connect(parameters).Exists(u"t"));

    // What follows works only for the provider that ADO takes by default. With the field empty, a
    // match on the end of Data Provider would pick a provider that does not exist, and the connect
    // would fail.
    if (parameters.provider != u"MSDASQL") return;
    parameters.provider = u"";
    parameters.extendedInfo.AppendSeparated(u";", u"Data Provider=NoSuchProvider");
    EXPECT_TRUE(Library().Connect(parameters).Exists(u"t"));
}

TEST_P(Connecting, AnErrorSpeaksTheRuntimesLanguage) {
    const std::pair<Language, const char*> cases[] = {
        {Language::French, "Impossible"}, {Language::Spanish, "No se puede"}, {Language::English, "Cannot"}};
    for (const auto& [language, words] : cases) {
        host::GetServices().language = nValueOf(language);
        EXPECT_THAT(ErrorOf([&] { Library().ConnectSql({.provider = u"NoSuchProvider"}); }).what(),
                    HasSubstr(words));
    }
}

// A type of its own, so that its tests get their own list of routes: ones with a server that
// checks the login.
class ConnectingToAServer : public Connecting {};
INSTANTIATE_TEST_SUITE_P(, ConnectingToAServer,
                         testing::Values(Route::MySqlProvider, Route::MySqlDataSource, Route::GenericMariaDb),
                         testing::PrintToStringParamName());

TEST_P(ConnectingToAServer, AWrongPasswordIsRefusedAndNotShown) {
    ConnectionParameters parameters = Parameters();
    parameters.password = u"open sesame";
    ExpectRefused(parameters, "sesame");

    // Nor can a password or a user bring keys of its own.
    parameters.password = Concat(u"sesame;password=", *Parameters().password);
    // Written raw into a connection string, this would read as password=sesame;password= and then
    // the real one. If the later key won, the login would succeed, so the refusal shows that the
    // text was taken whole.
    ExpectRefused(parameters, "sesame");
    parameters.password = Parameters().password;
    parameters.user = Concat(u"nobody;user id=", *Parameters().user);
    ExpectRefused(parameters, "sesame");
}

// Users that hold what a connection string quotes, with passwords like them. Each test program may run
// beside others on the shared server, so an account is made once and kept.
class LoggingIn : public ConnectingToAServer {
protected:
    struct Account {
        std::string user;
        std::string password;
    };

    // With each closing mark doubled.
    static std::string Enclosed(const std::string& value, char opening, char closing) {
        // The value a}b;c=d in braces becomes {a}}b;c=d}, and it's in single quotes becomes
        // 'it''s'. The opening mark is not doubled.
        std::string enclosed(1, opening);
        for (const char c : value) enclosed.append(c == closing ? 2 : 1, c);
        return enclosed + closing;
    }
    static std::string InBraces(const std::string& value) { return Enclosed(value, '{', '}'); }

    void Make(const Account& account) {
        const std::string name = Enclosed(account.user, '\'', '\'') + "@localhost";
        // An account that exists keeps its password, so a user name must go with one password in
        // all tests that share the server.
        Sql("CREATE USER IF NOT EXISTS " + name + " IDENTIFIED BY " + Enclosed(account.password, '\'', '\''));
        Sql("GRANT ALL ON " + ToUtf8(Parameters().database) + ".* TO " + name);
    }

    // The account that plain ODBC logs in, through the driver's own quotes.
    static std::string PlainOdbcLogsIn(const Account& account) {
        PlainOdbc plain("Driver={MariaDB Unicode};Socket=" + SharedMariaDbSocket() +
                        ";UID=" + InBraces(account.user) + ";PWD=" + InBraces(account.password));
        return plain.Run("SELECT CURRENT_USER()").at(0).at(0);
    }

    ConnectionParameters As(const Account& account) const {
        ConnectionParameters parameters = Parameters();
        parameters.user = FromUtf8(account.user);
        parameters.password = FromUtf8(account.password);
        return parameters;
    }

    // Its refusal, when it refuses.
    std::string LibraryLogsIn(const Account& account) {
        try {
            SqlResult rows = Library().ConnectSql(As(account)).Execute(u"SELECT CURRENT_USER()");
            // Columns count from one here. A refusal comes back as its text, so that the
            // comparison in the test prints the reason instead of ending the loop.
            return rows.Next() ? ToUtf8(rows.Text(1).AsText()) : "";
        } catch (const Error& error) {
            return error.what();
        }
    }
};
INSTANTIATE_TEST_SUITE_P(, LoggingIn,
                         testing::Values(Route::MySqlProvider, Route::MySqlDataSource, Route::GenericMariaDb),
                         testing::PrintToStringParamName());

TEST_P(LoggingIn, TakesTheUserAndThePasswordAsGiven) {
    const Account kAccounts[] = {
        {R"(";drop;t=")", R"(pw;"x")"}, {R"("")", R"("")"}, {"{brace}", "{p}w"},
        {"a}b;c=d", "p}w;x=y {z"},      {"it's", "'q"},     {"in side", "pass word"},
    };
    for (const Account& account : kAccounts) {
        SCOPED_TRACE(account.user);
        Make(account);
        const std::string expected = account.user + "@localhost";
        // Plain ODBC goes first: it proves that the account exists and that the driver can log it
        // in, so a failure on the next line lies with the library.
        EXPECT_EQ(PlainOdbcLogsIn(account), expected);
        EXPECT_EQ(LibraryLogsIn(account), expected);
        EXPECT_FALSE(Library().Connect(As(account)).Exists(u"none"));
    }
}

// The driver drops the blanks around a user or a password, and takes an empty user for the account of
// the process. Neither logs in another account, or with another password: each is refused.
TEST_P(LoggingIn, NeverLogsInAnotherAccount) {
    // The account exists with exactly this name and password, so a driver that trims the blanks
    // would get in. Without it the cases with blanks would be refused anyway and prove nothing.
    Make({"trimmed", "pw"});
    const Account kAccounts[] = {
        {" trimmed ", "pw"}, {"\ttrimmed", "pw"}, {"trimmed", " pw "}, {"trimmed", "pw\n"}, {"", ""},
        {"", "pw"},
    };
    for (const Account& account : kAccounts) {
        SCOPED_TRACE("[" + account.user + "]");
        EXPECT_EQ(ErrorOf([&] { Library().ConnectSql(As(account)); }).id, Err::ConnectFailed);
        EXPECT_EQ(ErrorOf([&] { Library().Connect(As(account)).Exists(u"none"); }).id, Err::ConnectFailed);
    }
}

TEST_P(ConnectingToAServer, ADeadServerIsReported) {
    SKIP_UNDER_WINE("no private MariaDB server is started, only the host's shared one");
    // A server of its own, for the test kills it and the others share theirs. It is declared
    // before the database, so it outlives it.
    MariaDbServer server;
    const TestDatabase database(GetParam(), &server);
    const ConnectionParameters parameters = ParametersOf(database);
    SqlConnection before = Library().ConnectSql(parameters);

    server.Kill();
    EXPECT_EQ(ErrorOf([&] { before.Execute(u"SELECT 1"); }).id, Err::RecordsetOpenFailed);
    ExpectRefused(parameters, ToUtf8(*parameters.password));

    server.Start();
    EXPECT_TRUE(Library().ConnectSql(parameters).Execute(u"SELECT 1").Next());
}

}  // namespace
}  // namespace zdoldb::test
