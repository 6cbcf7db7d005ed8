/*
 * Checks how settings are drawn from a connection description, what a connection tells about
 * itself in an error, how it reads a server's version and how it keeps nested transactions. The
 * settings tests need no connection and compare the resulting fields. The others drive a
 * FakeConnection, whose `sent` holds the commands it was given and whose `refused` names one that
 * it turns down.
 */
#include "sql/connection.h"

#include <gmock/gmock.h>

#include <tuple>

#include "tests/support/fake_connection.h"

namespace zdoldb {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

ConnectionSettings SettingsOf(host::ConnectionParameters parameters) {
    return ConnectionSettings(*host::MakeConnectionDesc(std::move(parameters)));
}

// Keys match in any case and with blanks around the equals sign, so `zd connection timeout = 5`
// beats the parameter 1. `ZD Command Timeout=` has no value and leaves the parameter 2 in force.
TEST(ConnectionSettings, OwnKeysWinAndDoNotReachTheProvider) {
    const ConnectionSettings settings = SettingsOf({
        .extendedInfo = u"A=1;zd connection timeout = 5;ZD Lock Timeout=7;B=2;ZD Cache Size=5000000000;"
                        u"ZD Cursor Location=client;ZD Unicode Support=0;ZD RECORD LOCK=WITH (NOLOCK);"
                        u"ZD CLIENT VERSION=9;ZD CLIENT LIBRARY=lib;ZD Command Timeout=;C=3",
        .cursor = CursorOption::Server,
        .connectionTimeout = 1,
        .commandTimeout = 2,
    });
    // Keys are cut out wherever they stand, and the rest keeps its order without empty entries.
    EXPECT_EQ(settings.extendedInfo, u"A=1;B=2;C=3");
    EXPECT_EQ(settings.connectionTimeout, 5);
    EXPECT_EQ(settings.commandTimeout, 2);
    EXPECT_EQ(settings.lockTimeout, 7);
    EXPECT_EQ(settings.cacheSize, 5'000'000'000);
    EXPECT_EQ(settings.cursorLocation, CursorLocation::Client);
    EXPECT_EQ(settings.unicodeSupport, 0);
    EXPECT_EQ(settings.recordLockClause, u"WITH (NOLOCK)");
}

TEST(ConnectionSettings, FallBackOnTheDescription) {
    EXPECT_EQ(SettingsOf({.cacheSize = 50}).cacheSize, 50);
    EXPECT_EQ(SettingsOf({.cacheSize = 50, .interfaceVersion = 3}).cacheSize, kNoCacheSize);
    EXPECT_EQ(
        SettingsOf({.extendedInfo = u"ZD Cursor Location=", .cursor = CursorOption::Server}).cursorLocation,
        CursorLocation::Server);

    // With a, b and c given, the extended information wins with a; without it the catalog in the
    // provider text gives b, and the plain parameter c counts only alone.
    const CNatString provider = u"SQLOLEDB;Initial Catalog=b";
    EXPECT_EQ(
        SettingsOf({.provider = provider, .database = u"c", .extendedInfo = u"Initial Catalog=a"}).database,
        u"a");
    EXPECT_EQ(SettingsOf({.provider = provider, .database = u"c"}).database, u"b");
    EXPECT_EQ(SettingsOf({.database = u"c"}).database, u"c");
}

TEST(Connection, DescribesItselfInAnErrorWithoutItsPasswords) {
    // A password stands in four places: the provider, the source, the extended information and its
    // own parameter.
    const auto connection = MakeRef<FakeConnection>(DbmsKind::Generic, host::ConnectionParameters{
                                                                           .provider = u"P;Password=secret1",
                                                                           .source = u"DSN=shop;PWD=secret2",
                                                                           .user = u"ann",
                                                                           .password = u"secret3",
                                                                           .extendedInfo = u"PWD=secret4",
                                                                           .commandTimeout = 42,
                                                                       });
    connection->ParseServerVersion(u"10.x.3");
    CNatErrorInfo error;
    EXPECT_FALSE(connection->bTransactionOperationA(&error));
    EXPECT_EQ(error.error().nGetId(), Err::NoTransaction);

    const std::string text = ToUtf8(error.pszGetFullText());
    for (const char* shown : {"P;Password=***", "DSN=shop", " ann", " 42", " UTF-16", "10.x.3"}) {
        EXPECT_THAT(text, HasSubstr(shown));
    }
    // The four passwords share the prefix "secret", so this one check covers them all.
    EXPECT_THAT(text, Not(HasSubstr("secret")));
    // Only the description is masked; the connection still holds the password it has to log in
    // with.
    EXPECT_EQ(connection->pszGetPassword().GetPlainPassword().view(), u"secret3");
}

// Leading blanks are skipped and parts not reached become 0. In `10.x.3` the x ends the reading,
// so 3 is not taken for the minor version. A text that starts with a word leaves the major version
// at -1.
TEST(Connection, ReadsTheServerVersionUpToItsFirstGap) {
    const struct {
        TextView text;
        int32_t major, minor, build;
    } kCases[] = {
        {u"10.50.1600", 10, 50, 1600}, {u" 8.0", 8, 0, 0}, {u"10.x.3", 10, 0, 0}, {u"9 .2", 9, 0, 0},
        {u"Oracle 9.2", -1, 0, 0},
    };
    for (const auto& [text, major, minor, build] : kCases) {
        const auto connection = MakeRef<FakeConnection>();
        connection->ParseServerVersion(text);
        const ServerVersion& version = connection->GetServerVersion();
        EXPECT_EQ(std::tuple(version.major, version.minor, version.build), std::tuple(major, minor, build))
            << ToUtf8(text);
    }
}

class Transactions : public testing::Test {
protected:
    void Start(std::initializer_list<TextView> names) {
        for (const TextView name : names) ASSERT_TRUE(m_connection->bStartNestedTransaction(name, nullptr));
        // Drops the commands that opened the levels, so that `sent` shows only what ends them.
        m_connection->sent.clear();
    }

    // Each answers the error, or `Err::None`.
    Err Commit(TextView name) { return End(&CNatConnection::bCommitNestedTransaction, name); }
    Err Rollback(TextView name) { return End(&CNatConnection::bRollbackNestedTransaction, name); }

    Ref<FakeConnection> m_connection = MakeRef<FakeConnection>();

private:
    Err End(bool (CNatConnection::*end)(TextView, CNatErrorInfo*), TextView name) {
        CNatErrorInfo error;
        const bool ended = (*m_connection.*end)(name, &error);
        // The result and the error must agree: a failure without an error, or a success with one,
        // fails the test.
        EXPECT_EQ(ended, !error.bHasError());
        return error.error().nGetId();
    }
};

// A cannot be committed while B, C and D are open inside it. The empty name commits the innermost
// level, D. Rolling back `b`, matched in any case, ends C and then B with one ROLLBACK apiece,
// which leaves A for the last COMMIT.
TEST_F(Transactions, ACommitEndsOneLevelAndARollbackAllInside) {
    Start({u"A", u"B", u"C", u"D"});
    EXPECT_EQ(Commit(u"A"), Err::NestedTransactionActive);
    EXPECT_EQ(Commit(u""), Err::None);
    EXPECT_EQ(Rollback(u"b"), Err::None);
    EXPECT_FALSE(m_connection->bCloseWhenUnused());
    EXPECT_EQ(Commit(u"a"), Err::None);
    EXPECT_TRUE(m_connection->bCloseWhenUnused());
    EXPECT_THAT(m_connection->sent, ElementsAre(u"COMMIT", u"ROLLBACK", u"ROLLBACK", u"COMMIT"));
}

TEST_F(Transactions, OnlyAnActiveLevelBearsAName) {
    EXPECT_EQ(Commit(u""), Err::UnknownTransaction);
    EXPECT_EQ(Rollback(u""), Err::UnknownTransaction);

    Start({u"A", u"B"});
    for (const TextView name : {u"B", u"A"}) {
        EXPECT_EQ(Commit(name), Err::None);
        EXPECT_EQ(Commit(name), Err::UnknownTransaction);
        EXPECT_EQ(Rollback(name), Err::UnknownTransaction);
    }
    // Once levels have come and gone, a rollback without a name succeeds and sends nothing,
    // whereas before the first level it was an unknown transaction.
    EXPECT_EQ(Rollback(u""), Err::None);
    EXPECT_THAT(m_connection->sent, ElementsAre(u"COMMIT", u"COMMIT"));

    Start({u"D"});
    EXPECT_EQ(Rollback(u"A"), Err::UnknownTransaction);
    EXPECT_EQ(Rollback(u"D"), Err::None);
}

TEST_F(Transactions, OnlyAFailedCommitLeavesItsLevelActive) {
    m_connection->refused = u"BEGIN";
    EXPECT_FALSE(m_connection->bStartNestedTransaction(u"A", nullptr));
    EXPECT_FALSE(m_connection->bInTransaction());

    m_connection->refused = u"COMMIT";
    Start({u"A", u"B"});
    EXPECT_EQ(Commit(u"B"), Err::CommandFailed);

    m_connection->refused = u"ROLLBACK";
    // The refused COMMIT left B active, so this rollback has two levels to end. It sends both
    // ROLLBACKs although the first is refused, and reports the failure with no level left open.
    EXPECT_EQ(Rollback(u"A"), Err::CommandFailed);
    EXPECT_FALSE(m_connection->bInTransaction());
    EXPECT_THAT(m_connection->sent, ElementsAre(u"COMMIT", u"ROLLBACK", u"ROLLBACK"));
}

}  // namespace
}  // namespace zdoldb
