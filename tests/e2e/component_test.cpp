// The component's pools, the contexts, and the operations that refuse.
#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

using host::Call;
using host::ErrorOut;
using host::kUnused;
using host::TableContext;
using testing::HasSubstr;

class Component : public DatabaseTest {
protected:
    Component() {
        Sql("CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY)");
        Sql("INSERT INTO t VALUES (1), (2), (3)");
    }

    IComponent& Api() { return Library().component(); }

    // A commit only looks its connection up, and says so when there is none.
    bool IsPooled(const ConnectionParameters& parameters) {
        const auto description = host::MakeConnectionDesc(parameters);
        // Only UnknownConnection means no: a commit that works, or fails for some other reason,
        // has found its connection. The call is a real commit, so a transaction that runs under
        // the empty name would end here.
        return ErrorOf([&] { Call(Api(), &IComponent::bCommitTransaction, description.get(), u""); }).id !=
               Err::UnknownConnection;
    }
    bool IsPooled() { return IsPooled(Parameters()); }
};
ON_EACH_DATABASE(Component);

TEST_P(Component, AConnectionStaysUntilEveryOpenIsClosed) {
    std::optional<Connection> first = Library().Connect(Parameters());
    std::optional<Connection> second = Library().Connect(Parameters());
    // Both opens share one pooled connection, which counts them: closing the first leaves one
    // open, closing the second leaves none and drops it.
    first.reset();
    EXPECT_TRUE(IsPooled());
    second.reset();
    EXPECT_FALSE(IsPooled());
}

TEST_P(Component, ATableKeepsItsConnectionThroughAnyNumberOfCloses) {
    // The connection object is a temporary that is gone after this statement, so from here on the
    // table alone holds the connection.
    std::optional<Table> table = Library().Connect(Parameters()).Open(u"t");
    const auto description = host::MakeConnectionDesc(Parameters());
    // Eight closes by description are more than were ever opened. Each answers true, and none
    // takes away the hold of the table, which can still count its three records.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Api().bCloseConnection(description.get()));

    EXPECT_EQ(table->Count(), 3);
    table.reset();
    EXPECT_FALSE(IsPooled());
}

TEST_P(Component, ATransactionKeepsItsConnectionUntilItEnds) {
    {
        // The block ends the connection and the table while the transaction is still open, so only
        // the transaction keeps the pool's entry. The commit below then finds it by an equal
        // description, saves the fourth record and lets the connection go.
        Connection connection = Library().Connect(Parameters());
        connection.Begin();
        connection.Open(u"t").Add({{u"id", 4}});
    }
    Call(Api(), &IComponent::bCommitTransaction, host::MakeConnectionDesc(Parameters()).get(), u"");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM t"), Rows{{"4"}});
    EXPECT_FALSE(IsPooled());
}

TEST_P(Component, OnlyEqualDescriptionsShareAConnection) {
    struct Case {
        void (*change)(ConnectionParameters&);
        bool shared;
    };
    const Case kCases[] = {
        {[](auto& p) { p.name = u"TEST"; }, true},
        {[](auto& p) { p.context = 7; }, true},
        {[](auto& p) { p.name = u"other"; }, false},
        {[](auto& p) { p.password = u"other"; }, false},
        {[](auto& p) { p.access = AccessMode::ReadOnly; }, false},
    };
    // Opens the connection that the cases are compared with; the fixture's own SQL leaves none in
    // the pool.
    Db();
    for (const Case& c : kCases) {
        ConnectionParameters parameters = Parameters();
        c.change(parameters);
        EXPECT_EQ(IsPooled(parameters), c.shared) << "case " << &c - kCases;
    }

    // By default the context is no part of the key, as the second case shows. Once this is set it
    // is, and the same change to context 7 no longer finds the connection.
    Api().SetContextInConnectionKey(true);
    ConnectionParameters elsewhere = Parameters();
    elsewhere.context = 7;
    EXPECT_FALSE(IsPooled(elsewhere));
}

TEST_P(Component, AConnectionThatDoesNotOpenIsNotKept) {
    const ConnectionParameters nowhere = {.name = u"nowhere", .provider = u"No.Such.Provider"};
    EXPECT_EQ(ErrorOf([&] { Library().Connect(nowhere); }).level, 2u);
    EXPECT_FALSE(IsPooled(nowhere));
}

TEST_P(Component, EachContextHasItsOwnRecordUntilItIsClosed) {
    ConnectionParameters parameters = Parameters();
    parameters.context = 2;
    Table mine = Db().Open(u"t");
    Table yours = Library().Connect(parameters).Open(u"t");
    // One table object serves both contexts, so the two records below are told apart by context
    // alone.
    ASSERT_EQ(&mine.api(), &yours.api());

    mine.By(u"id").First();
    yours.By(u"id").Last();
    EXPECT_EQ(RecordOf(mine), Row{"1"});
    EXPECT_EQ(RecordOf(yours), Row{"3"});

    EXPECT_TRUE(Api().bCloseContext(yours.context()));
    EXPECT_FALSE(Api().bCloseContext(yours.context()));
    EXPECT_FALSE(yours.api().nIsCreated(yours.context()));
    const Error error = ErrorOf([&] { yours.By(u"id").First(); });
    EXPECT_EQ(error.id, Err::TableNotOpen);
    EXPECT_EQ(error.table, "t");
    EXPECT_TRUE(mine.By(u"id").Next());
}

// Each call finds its own table's file, however the calls of two tables of one context alternate, and
// whichever of them is closed and opened again.
TEST_P(Component, CallsThatAlternateBetweenTablesEachFindTheirOwn) {
    Table first = Db().Open(u"t");
    Table second = Db().Open(u"t");
    ASSERT_EQ(first.context()->nContextNumber(), second.context()->nContextNumber());

    // The first table stands on 1 and the second on 3. One step takes the first to 2, while the
    // second has nothing after 3; a shared position would give other answers.
    first.By(u"id").First();
    second.By(u"id").Last();
    EXPECT_TRUE(first.By(u"id").Next());
    EXPECT_FALSE(second.By(u"id").Next());
    EXPECT_EQ(RecordOf(first), Row{"2"});

    Call(second.api(), &ITable::bCloseWithError, second.context(), Db().description());
    EXPECT_FALSE(second.api().nIsCreated(second.context()));
    EXPECT_EQ(ErrorOf([&] { second.By(u"id").First(); }).id, Err::TableNotOpen);
    EXPECT_TRUE(first.By(u"id").Next());
    EXPECT_EQ(RecordOf(first), Row{"3"});

    Call(second.api(), &ITable::bOpen, second.context(), Db().description(), kUnused, kUnused);
    EXPECT_TRUE(second.By(u"id").First());
    EXPECT_FALSE(first.By(u"id").Next());
    EXPECT_EQ(RecordOf(second), Row{"1"});
}

TEST_P(Component, TheNextTableObjectFindsAFileThatWasLeftOpen) {
    TableContext context(1);
    const HostRef<ITableDesc> description = Db().Describe(u"t");
    const auto tableObject = [&] {
        return HostRef<ITable>::Adopt(
            Call(Api(), &IComponent::bGetTableObject, Db().description(), description.get()));
    };
    // This table object is released as soon as the statement ends, without a close. The file stays
    // open under the context, which is how the object made next can read with no open of its own.
    Call(*tableObject(), &ITable::bOpen, &context, Db().description(), kUnused, kUnused);

    Table table(tableObject(), Db().description(), context);
    table.By(u"id").First();
    // The rollback brings record 1 back, and the position outlasts both steps: the next record
    // after 1 is 2, and the count is three again.
    Db().Begin();
    table.Delete();
    Db().Rollback();
    EXPECT_TRUE(table.By(u"id").Next());
    EXPECT_EQ(table.Count(), 3);
}

TEST_P(Component, OpensAndClosesATableByName) {
    TableContext context(1);
    ITable* opened = nullptr;
    Call(Api(), &IComponent::bOpenTable, &opened, &context, u"t", Db().description(), nullptr, 0u, nullptr,
         nullptr);
    Table table(HostRef<ITable>::Adopt(opened), Db().description(), context);
    EXPECT_EQ(ReadAll(table, table.By(u"id")), (Rows{{"1"}, {"2"}, {"3"}}));

    // A name that no open table of this context has is passed over without an error and closes
    // nothing.
    Call(Api(), &IComponent::bCloseTable, &context, u"other", Db().description());
    EXPECT_TRUE(opened->nIsCreated(&context));
    Call(Api(), &IComponent::bCloseTable, &context, u"t", Db().description());
    EXPECT_FALSE(opened->nIsCreated(&context));
}

TEST_P(Component, AStatementWithoutColumnsHandsOutNoTable) {
    const HostRef<host::Query> update = host::Query::Raw(u"UPDATE t SET id = id + 10");
    TableContext context(1);
    // A pointer that is not null to begin with, so that null afterwards proves the call wrote it.
    // It is never followed.
    ITable* opened = reinterpret_cast<ITable*>(&context);
    int64_t rowCount = 0;
    Call(Api(), &IComponent::bOpenTable, &opened, &context, u"update", Db().description(),
         &update->Analysis(), QueryModes(QueryMode::RawText).bits(), nullptr, &rowCount);
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(rowCount, 3);
    EXPECT_EQ(Sql("SELECT MIN(id) FROM t"), Rows{{"11"}});
}

TEST_P(Component, TheSqlModuleMustPassTheHandshakeOnce) {
    const HostRef<host::Query> query = Db().Analyse(u"SELECT id FROM t");
    const std::pair<std::optional<int32_t>, std::string> kRefusals[] = {{std::nullopt, "=6.1"}, {40, "=6.2"}};
    for (const auto& [version, site] : kRefusals) {
        query->SetSqlModuleVersion(version);
        const Error error = ErrorOf([&] { Db().Select(*query); });
        EXPECT_EQ(error.id, Err::ModuleVersionMismatch);
        EXPECT_THAT(error.fullText, HasSubstr(site));
    }
    // The order matters: 40 was refused above while no handshake had passed. Here 41 passes first,
    // and after that 40 is let through as well.
    for (const int32_t version : {41, 40}) {
        query->SetSqlModuleVersion(version);
        EXPECT_NO_THROW(Db().Select(*query));
    }
}

TEST_P(Component, RefusesWhatNoDatabaseOffers) {
    Table table = Db().Open(u"t");
    const Word x = 0;
    const std::function<void()> kRefused[] = {
        [&] { table.Call(&ITable::bRefusedOperationA, x, kUnused); },
        [&] { table.Call(&ITable::bRefusedOperationB); },
        [&] { table.Call(&ITable::bRefusedOperationC, kUnused, x); },
        [&] { table.Call(&ITable::bRefusedOperationD, x, kUnused, x); },
        [&] { table.Call(&ITable::bRefusedOperationE, x); },
        [&] { table.Call(&ITable::bRefusedOperationF, x, x, x, x, x); },
        [&] { Call(table.api(), &ITable::bRefusedOperationG, x, x); },
        [&] { Call(table.api(), &ITable::bRefusedOperationH, x); },
        [&] { Call(table.api(), &ITable::bRefusedOperationI, x, x, x, x, x, x, x, x); },
        [&] { Call(Api(), &IComponent::bRefusedOperation, x, x, x, &table.Description(), x, x, x); },
    };
    for (const auto& operation : kRefused) {
        SCOPED_TRACE(&operation - kRefused);
        const Error error = ErrorOf(operation);
        EXPECT_EQ(error.id, Err::NotSupported);
        EXPECT_EQ(error.code, ErrorCode::NotOffered);
        EXPECT_EQ(error.table, "t");
    }
}

TEST_P(Component, SomeOperationsPassOverAnUnknownContext) {
    Table table = Db().Open(u"t");
    TableContext unknown(9);
    ErrorOut error;
    EXPECT_TRUE(table.api().bCloseWithError(&unknown, nullptr, error));
    EXPECT_TRUE(table.api().bDeactivateFilter(&unknown, u"id"));
    EXPECT_TRUE(table.api().FreeSavedPosition(&unknown, 1));
    EXPECT_EQ(error.get(), nullptr);

    // This one also answers true, but it fills in the error, so its result alone does not tell a
    // caller whether it worked.
    EXPECT_TRUE(table.api().bDeactivateKeyFilter(&unknown, u"id", error));
    EXPECT_EQ(Error(error.get()).id, Err::TableNotOpen);
}

TEST_P(Component, OperationsWithLittleToDoAnswerAsTheySay) {
    Table table = Db().Open(u"t");
    TableContext unknown(9);
    IComponent& api = Api();
    const Word x = 0;

    // Neither yes nor no, so the checks show that the call wrote the answer. The same value is set
    // again below to show that a refused call leaves it alone.
    Bool32 answer = 7;
    table.Call(&ITable::bReportYes, &answer, x);
    EXPECT_EQ(answer, 1);
    table.Call(&ITable::bReportNo, &answer);
    EXPECT_EQ(answer, 0);
    table.Call(&ITable::bNothingToDo);
    table.Call(&ITable::bSetSharedOption, 5u);
    EXPECT_EQ(table.api().nAnswerZero(table.context()), 0u);
    EXPECT_EQ(table.api().nAnswerZero(&unknown), 0u);

    answer = 7;
    const Error notOpen = ErrorOf([&] { Call(table.api(), &ITable::bReportYes, &unknown, &answer, x); });
    EXPECT_EQ(notOpen.id, Err::TableNotOpen);
    EXPECT_EQ(answer, 7);

    EXPECT_TRUE(api.bSucceedWithoutWork());
    EXPECT_EQ(api.nReturnOne(), 1u);
    EXPECT_TRUE(api.StoreOptionPair(1, 2));
    EXPECT_TRUE(api.StoreOptionValue(3));
    EXPECT_TRUE(Library().ConnectSql(Parameters()).api().StoreOptionPair(1, 2));
    Call(api, &IComponent::bSetSharedOptionAll, table.context(), 5u);
    Call(api, &IComponent::bSetContextText, table.context(), u"orders");

    CNatTypedValue text = CNatTypedValue::FromText(u"full");
    // Cleared first, so a value afterwards can only have come from the call: text that is present
    // but empty, not null.
    text.SetNull();
    EXPECT_TRUE(api.bReturnEmptyText(&text));
    EXPECT_EQ(text.type(), TypeCode::WideText);
    EXPECT_TRUE(text.hasValue());
    EXPECT_EQ(CNatString(text.text()), u"");

    ErrorOut empty;
    // It refuses and still hands out an error object, whose id is None. A caller that tests only
    // the id would take this for success.
    EXPECT_FALSE(api.bRefuseWithEmptyError(x, x, x, x, empty));
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(Error(empty.get()).id, Err::None);

    EXPECT_EQ(ErrorOf([&] { Call(api, &IComponent::bConnectionOperation, Db().description(), x); }).id,
              Err::None);
    Db().Begin();
    for (auto operation : {&IComponent::bTransactionOperationA, &IComponent::bTransactionOperationB}) {
        EXPECT_EQ(ErrorOf([&] { Call(api, operation, Db().description(), x); }).id,
                  Err::TransactionOperationNotSupported);
    }
    Db().Rollback();
}

TEST_P(Component, ARecordHandedBackIsTheOneThatIsWritten) {
    Table table = Db().Open(u"t");
    table.By(u"id").First();

    IRecordBuffer* record = nullptr;
    table.Call(&ITable::bGetOriginalRecordBuffer, &record);
    // The new key goes into a clone, which is then handed back to the table. The modify call is
    // given no values, so what it writes can only be the record handed back: 1 becomes 10.
    IRecordBuffer* changed = record->piClone();
    record->Release();
    const auto id = HostRef<IItemDesc>::Adopt(table.Description().piFindItem(u"id"));
    const host::Value ten = 10;
    ASSERT_TRUE(changed->bWriteColumnValue(id.get(), &ten.typed(), 0));

    table.Call(&ITable::bSetOriginalRecordBuffer, changed);
    table.Call(&ITable::bModifyRecordAlias, Word{0}, 0u, LockMode::None);
    EXPECT_EQ(Sql("SELECT id FROM t ORDER BY id"), (Rows{{"2"}, {"3"}, {"10"}}));
}

TEST_P(Component, AnAttachedContextIsKnownBeforeItOpens) {
    Table table = Db().Open(u"t");
    TableContext other(4);
    // Attaching makes the context known without opening a file: the call that needs none works,
    // the add is refused, and nIsCreated stays false.
    Call(table.api(), &ITable::bAttachContext, &other, Db().description(), kUnused, Word{0});
    EXPECT_FALSE(table.api().nIsCreated(&other));

    Bool32 answer = 0;
    Call(table.api(), &ITable::bReportYes, &other, &answer, Word{0});
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(ErrorOf([&] { Call(table.api(), &ITable::bAddRecord, &other, 0u, LockMode::None); }).id,
              Err::TableNotOpen);
    Call(table.api(), &ITable::bCloseWithError, &other, Db().description());
}

TEST_P(Component, AnOlderComponentTakesOverFromOneThatIsDestroyed) {
    Table table = Db().Open(u"t");
    // A second component is made and destroyed within this statement, while the fixture's older
    // one stays and must go on serving its table.
    host::Client{TheRuntime()};
    EXPECT_EQ(table.Count(), 3);
}

// Not a parameterised test, for the fixture's component would still be alive. With its own runtime
// and client it can destroy the last one while a table and a result still exist; both must throw
// when used and still be released afterwards.
TEST(LastComponent, WhatOutlivesItAnswersFalseAndCanBeReleased) {
    TestDatabase database(Route::Sqlite);
    database.Run("CREATE TABLE t (id INTEGER)");
    const host::Runtime runtime;
    std::optional<host::Client> client(runtime);
    Table table = client->Connect(ParametersOf(database)).Open(u"t");
    host::SqlResult rows = client->ConnectSql(ParametersOf(database)).Execute(u"SELECT 1");

    client.reset();
    EXPECT_THROW(table.Count(), Error);
    EXPECT_THROW(rows.Next(), Error);
}

}  // namespace
}  // namespace zdoldb::test
