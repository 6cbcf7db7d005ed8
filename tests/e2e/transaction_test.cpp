// Transactions: those that nest by name, and the one of the SQL functions.
#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

using host::Call;
using host::kUnused;
using host::SqlConnection;

// Checks when writes become visible to others and what each commit, rollback and refusal leaves
// behind. Db() nests its transactions by name, while an SqlConnection has one of its own. Tests
// write through either and then call Stored(), which looks from another connection and so sees
// what is committed. The last test lets another client write between the library's read and its
// write.
class Transactions : public DatabaseTest {
protected:
    Transactions() { Sql("CREATE TABLE log (id INTEGER PRIMARY KEY)"); }

    void Add(int id) { Db().Execute(FormatText(u"INSERT INTO log (id) VALUES (%d)", id)); }

    // As another connection sees them.
    std::string Stored() {
        // The ids are joined without a separator, so "12" means rows 1 and 2.
        std::string ids;
        for (const Row& row : Sql("SELECT id FROM log ORDER BY id")) ids += row[0];
        return ids;
    }
};
ON_EACH_ROUTE(Transactions);

TEST_P(Transactions, OnlyTheOutermostCommitStores) {
    Db().Begin(u"outer");
    Add(1);
    Db().Begin(u"inner");
    Add(2);
    // Without a name it ends the innermost level, here inner; row 2 still waits for outer.
    Db().Commit();
    EXPECT_EQ(Stored(), "");

    // Names match whatever their case.
    Db().Commit(u"OUTER");
    EXPECT_EQ(Stored(), "12");
}

// The searches of one browse differ only in their values, and run one command again.
TEST_P(Transactions, ASearchFindsWhatEachWriteAndRollbackLeaves) {
    Table log = Db().Open(u"log");
    Browse byId = log.By(u"id");
    for (const int id : {1, 2, 3}) log.Add({{u"id", id}});
    EXPECT_TRUE(byId.Find(2));

    Db().Begin();
    log.Add({{u"id", 4}});
    EXPECT_TRUE(byId.Find(4));
    // The search also places the record that Delete() removes, so it must come right before it.
    ASSERT_TRUE(byId.Find(2));
    log.Delete();
    EXPECT_FALSE(byId.Find(2));
    // Brings row 2 back and takes row 4 away, and the same browse must notice both.
    Db().Rollback();

    EXPECT_TRUE(byId.Find(2));
    EXPECT_FALSE(byId.Find(4));
    EXPECT_EQ(Stored(), "123");
}

TEST_P(Transactions, ARollbackTakesTheDeeperLevelsWithIt) {
    int id = 0;
    for (const char16_t* name : {u"A", u"B", u"C"}) {
        Db().Begin(name);
        Add(++id);
    }
    // Undoes B and the C inside it, rows 2 and 3, while A stays open with row 1. Row 4 then joins
    // A, which leaves "14".
    Db().Rollback(u"b");
    Add(4);
    Db().Commit(u"A");
    EXPECT_EQ(Stored(), "14");
}

TEST_P(Transactions, ARollbackUndoesWhatADeeperLevelHasCommitted) {
    Db().Begin(u"A");
    Db().Begin(u"B");
    Add(1);
    Db().Commit(u"B");
    // The commit of B merely handed row 1 to A, so it goes with A.
    Db().Rollback(u"A");

    // No level is open any more, so this row is stored at once.
    Add(2);
    EXPECT_EQ(Stored(), "2");
}

TEST_P(Transactions, ARefusalLeavesEveryLevelAsItIs) {
    Db().Begin(u"A");
    Add(1);
    Db().Begin(u"B");
    Add(2);

    EXPECT_EQ(ErrorOf([&] { Db().Commit(u"A"); }).id, Err::NestedTransactionActive);
    EXPECT_EQ(ErrorOf([&] { Db().Commit(u"X"); }).id, Err::UnknownTransaction);
    EXPECT_EQ(ErrorOf([&] { Db().Rollback(u"X"); }).id, Err::UnknownTransaction);
    // Row 1 is already there. The failed insert must not end the levels around it, or the commits
    // below would fail.
    ErrorOf([&] { Add(1); });

    Db().Commit(u"B");
    // Committed levels are forgotten by name, even while A around them is still open.
    EXPECT_EQ(ErrorOf([&] { Db().Rollback(u"B"); }).id, Err::UnknownTransaction);
    Db().Commit(u"A");
    EXPECT_EQ(Stored(), "12");
}

TEST_P(Transactions, OneOfTheSqlFunctionsKeepsItsConnectionUntilItEnds) {
    SqlConnection db = Library().ConnectSql(Parameters());
    db.Begin();
    db.Execute(u"INSERT INTO log VALUES (1)");
    db.Rollback();

    db.Begin();
    db.Execute(u"INSERT INTO log VALUES (2)");
    // Called on the interface itself, since the number is needed again: the open transaction keeps
    // it good until the commit.
    db.api().bDisconnect(db.number());
    EXPECT_EQ(Stored(), "");
    db.Commit();
    EXPECT_EQ(Stored(), "2");
    // The commit let the connection go, so Begin() is refused with the empty error of an unknown
    // number.
    EXPECT_EQ(ErrorOf([&] { db.Begin(); }).id, Err::None);
}

TEST_P(Transactions, LocksAreTakenOnlyInsideOne) {
    SqlConnection db = Library().ConnectSql(Parameters());
    const auto lock = [&](const char16_t* table) {
        Call(db.api(), &ISqlFunctions::bLockTableInTransaction, db.number(), table, kUnused);
    };
    const auto select = [&] {
        Call(db.api(), &ISqlFunctions::bSelectForUpdateInTransaction, db.number(), u"SELECT id FROM log",
             kUnused);
    };

    const Error outside = ErrorOf([&] { lock(u"log WRITE"); });
    EXPECT_EQ(outside.id, Err::NoTransaction);
    // The error gives the whole text that was passed, lock mode included.
    EXPECT_EQ(outside.table, "log WRITE");
    EXPECT_EQ(ErrorOf(select).id, Err::NoTransaction);

    db.Begin();
    EXPECT_EQ(ErrorOf([&] { lock(u"log WRITE; DROP TABLE log"); }).id, Err::InvalidValue);
    // SQLite has neither LOCK TABLE nor SELECT FOR UPDATE.
    if (!Database().isSqlite()) {
        select();
        lock(u"log READ");
    }
    db.Rollback();
    // Reading the empty table also shows that it was not dropped.
    EXPECT_EQ(Stored(), "");
}

// The value is free when the record is read, and another client takes it before the write. The
// database refuses the write as a duplicate, whose key the library names inside a transaction as it
// does outside one.
TEST_P(Transactions, NameTheKeyOfADuplicateThatAnotherClientMade) {
    if (Database().isSqlite()) GTEST_SKIP() << "SQLite lets no other client write while a transaction reads";
    if (GetParam() == Route::GenericMariaDb)
        GTEST_SKIP() << "Only a database that the library knows names it";
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, code INTEGER UNIQUE)");
    Sql("INSERT INTO t VALUES (1, 10)");
    Table table = Db().Open(u"t");
    int32_t taken = 10;
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        if (inTransaction) Db().Begin();
        // Stands on row 1 while its code is still 10; the rows added below have larger ids.
        ASSERT_TRUE(table.By(u"id").First());
        // 11 for the first round and 12 for the second, so the other client's insert does not meet
        // its own earlier row.
        ++taken;
        Sql("INSERT INTO t VALUES (?, ?)", {std::to_string(taken), std::to_string(taken)});

        const Error refused = ErrorOf([&] { table.Modify({{u"code", taken}}); });
        EXPECT_EQ(refused.code, ErrorCode::DuplicateKey) << refused.fullText;
        EXPECT_EQ(refused.item, "code");
        if (inTransaction) Db().Rollback();
    }
    EXPECT_EQ(Sql("SELECT code FROM t WHERE id = 1"), (Rows{{"10"}}));
}

}  // namespace
}  // namespace zdoldb::test
