// Opening and closing connections, and what a failure to connect tells.
#include "core/messages.h"
#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

using host::SqlConnection;
using testing::HasSubstr;
using testing::Not;

class Connecting : public DatabaseTest {
protected:
    // By the pool and by the SQL functions.
    void ExpectRefused(const ConnectionParameters& parameters, const std::string& secret) {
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
    Library().Connect(Parameters()).Rollback(u"shared");

    SqlConnection own = Library().ConnectSql(Parameters());
    SqlConnection other = Library().ConnectSql(Parameters());
    EXPECT_NE(own.number(), other.number());
    own.Execute(u"CREATE TEMPORARY TABLE mine (id INTEGER)");
    own.Execute(u"SELECT id FROM mine");
    ErrorOf([&] { other.Execute(u"SELECT id FROM mine"); });
}

TEST_P(Connecting, AnUnknownProviderOrSourceIsReportedWithoutAnyPassword) {
    ConnectionParameters noProvider = Parameters();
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
    host::GetServices().language = nValueOf(Language::English);
    EXPECT_THAT(ErrorOf([&] { Library().Connect({.source = u"NoSuchSource"}); }).what(),
                HasSubstr("'NoSuchSource' through the provider 'MSDASQL'"));
}

TEST_P(Connecting, NoReportOrLaterErrorShowsThePassword) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    ConnectionParameters parameters = Parameters();
    if (Database().isSqlite()) parameters.password = u"sesame";
    const std::string secret = ToUtf8(*parameters.password);
    parameters.extendedInfo.AppendSeparated(u";", u"Spare Password=sesame");

    const std::string report = ToUtf8(Library().Connect(parameters).ReportCapabilities(u"t"));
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
    parameters.extendedInfo.AppendSeparated(u";", u"SystemDatabase=x;Spare Initial Catalog=x");
    EXPECT_TRUE(Library().Connect(parameters).Exists(u"t"));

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
    ExpectRefused(parameters, "sesame");
    parameters.password = Parameters().password;
    parameters.user = Concat(u"nobody;user id=", *Parameters().user);
    ExpectRefused(parameters, "sesame");
}

TEST_P(ConnectingToAServer, ADeadServerIsReported) {
    SKIP_UNDER_WINE("no private MariaDB server is started, only the host's shared one");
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
