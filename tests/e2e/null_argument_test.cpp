// Calls that reach an open table or a result with a null pointer where an answer or a value is due.
// Each is refused, and what was open goes on working.
#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

using host::Call;
using host::SqlConnection;
using host::SqlResult;

// The two rows are what each test looks for again after the refusals.
class NullArguments : public DatabaseTest {
protected:
    NullArguments() {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, memo TEXT)");
        Sql("INSERT INTO t VALUES (1, 'one'), (2, 'two')");
    }
};
ON_EACH_DATABASE(NullArguments);

TEST_P(NullArguments, AreRefusedByAnOpenTable) {
    // The calls run against one table that stays open throughout, so damage done by an early one
    // would show in a later one or in the checks at the end.
    Table table = Db().Open(u"t");
    ASSERT_TRUE(table.By(u"id").First());
    // Taken before the calls, as it serves twice: as the argument of `bCompareSavedPositions`, and
    // at the end to see that a saved position can still be compared.
    const host::Position saved = table.SaveRecord();
    constexpr LockMode kLock = LockMode::None;
    constexpr uint32_t kFirstMemo = 0;
    constexpr Word kCurrentRecord = 0;
    // A real buffer for the browse's name, so that in `bFilterOnNamedKey` only the first argument
    // is null.
    char16_t browse[kItemNameCapacity] = {};
    // Each case is a closure, so that the loop below can run it inside `ErrorOf` and hold all of
    // them to the same error.
    const struct {
        const char* call;
        std::function<void()> run;
    } kCases[] = {
        {"bCountRecords", [&] { table.Call(&ITable::bCountRecords, nullptr, 0u, 0u); }},
        {"bGetPerMillePosition",
         [&] { table.Call(&ITable::bGetPerMillePosition, u"id", nullptr, Word{0}, Word{0}); }},
        {"bSaveBrowsePosition", [&] { table.Call(&ITable::bSaveBrowsePosition, u"id", nullptr, 0u); }},
        {"bSaveFilePosition", [&] { table.Call(&ITable::bSaveFilePosition, nullptr); }},
        {"bGetOriginalRecordBuffer", [&] { table.Call(&ITable::bGetOriginalRecordBuffer, nullptr); }},
        {"bSetOriginalRecordBuffer", [&] { table.Call(&ITable::bSetOriginalRecordBuffer, nullptr); }},
        {"bGetItemValue", [&] { table.Call(&ITable::bGetItemValue, kFirstMemo, nullptr); }},
        {"bSetItemValue", [&] { table.Call(&ITable::bSetItemValue, kFirstMemo, nullptr); }},
        {"bSearchOnItem",
         [&] {
             // The item exists and the value sought is what is missing, so the refusal must not
             // come from the name.
             table.Call(&ITable::bSearchOnItem, u"id", nullptr, Bool32{1}, Bool32{0}, kLock, Word{0},
                        Bool32{1}, 0u);
         }},
        {"bGetOutOfRange", [&] { table.Call(&ITable::bGetOutOfRange, u"id", nullptr); }},
        {"bGetBrowseStates", [&] { table.Call(&ITable::bGetBrowseStates, u"id", nullptr, nullptr); }},
        {"bGetOriginalRowWord", [&] { table.Call(&ITable::bGetOriginalRowWord, kCurrentRecord, nullptr); }},
        {"bCompareSavedPositions",
         [&] { table.Call(&ITable::bCompareSavedPositions, nValueOf(saved), nValueOf(saved), nullptr); }},
        {"bFilterOnNamedKey", [&] { table.Call(&ITable::bFilterOnNamedKey, nullptr, browse); }},
        {"bReportYes", [&] { table.Call(&ITable::bReportYes, nullptr, Word{0}); }},
        {"bReportNo", [&] { table.Call(&ITable::bReportNo, nullptr); }},
        {"bTableExists",
         [&] {
             // Goes to the component with a connection description of its own, not through the
             // open table. The table's name is valid; only the place for the answer is null.
             Call(Library().component(), &IComponent::bTableExists, nullptr, u"t",
                  host::MakeConnectionDesc(Parameters()).get());
         }},
        {"bGetForeignKeys without a name or a table",
         [&] {
             // Here the place for the answer is given, and the two names are null instead: a
             // request that says nothing of which keys are meant.
             CNatTypedValue list;
             Call(Library().component(), &IComponent::bGetForeignKeys, &list, nullptr, nullptr,
                  host::MakeConnectionDesc(Parameters()).get(), 0u);
         }},
    };
    for (const auto& [call, run] : kCases) {
        // All cases share one expectation, so a failure needs the name of the call to tell which
        // it was.
        SCOPED_TRACE(call);
        EXPECT_EQ(ErrorOf(run).id, Err::InvalidValue);
    }
    EXPECT_EQ(table.Count(), 2);
    // The record is still the first row, so none of the refused calls has moved it, the search
    // included.
    EXPECT_EQ(table[u"memo"].AsText(), u"one");
    EXPECT_TRUE(table.SameRecord(saved, saved));
}

TEST_P(NullArguments, AreRefusedByAResult) {
    SqlConnection sql = Library().ConnectSql(Parameters());
    SqlResult rows = sql.Execute(u"SELECT id, memo FROM t ORDER BY id");
    // The result has to stand on a row, or the calls that read a column could fail for want of
    // one.
    ASSERT_TRUE(rows.Next());
    ISqlFunctions& api = sql.api();
    const uint32_t result = rows.number();
    // Columns of a result count from 1, as `Text(2)` for `memo` shows below.
    constexpr int32_t kFirstColumn = 1;
    // The list itself is valid and says it has one parameter; the pointer to that parameter is
    // what is null.
    const HostParameter* const kHoles[] = {nullptr};
    HostParameterList holes = {};
    holes.count = 1;
    holes.parameters = kHoles;
    // Gives the "holes" case somewhere to put its result number, so that only the parameter is at
    // fault there.
    uint32_t number = 0;
    const struct {
        const char* call;
        std::function<void()> run;
    } kCases[] = {
        {"bGetColumnText",
         [&] { Call(api, &ISqlFunctions::bGetColumnText, nullptr, Word{0}, result, kFirstColumn, Word{0}); }},
        {"bGetRowText",
         [&] { Call(api, &ISqlFunctions::bGetRowText, nullptr, Word{0}, result, u";", 0, 0u); }},
        {"bGetColumnValueText",
         [&] { Call(api, &ISqlFunctions::bGetColumnValueText, nullptr, Word{0}, result, kFirstColumn, 0u); }},
        {"bGetColumnValueBytes",
         [&] {
             Call(api, &ISqlFunctions::bGetColumnValueBytes, nullptr, Word{0}, result, kFirstColumn, 0u);
         }},
        {"nExecute result",
         [&] { Call(api, &ISqlFunctions::nExecute, nullptr, sql.number(), u"SELECT 1", nullptr, 0u); }},
        {"nExecute holes",
         [&] {
             // One question mark for a count of one, so the number of parameters agrees and the
             // null entry is left as the reason to refuse.
             Call(api, &ISqlFunctions::nExecute, &number, sql.number(), u"SELECT id FROM t WHERE id = ?",
                  &holes, 0u);
         }},
        {"bListColumns",
         [&] { Call(api, &ISqlFunctions::bListColumns, nullptr, sql.number(), u"t", Word{0}); }},
    };
    for (const auto& [call, run] : kCases) {
        SCOPED_TRACE(call);
        // Checks the error's id, so a call that fails for another reason does not pass.
        EXPECT_EQ(ErrorOf(run).id, Err::InvalidValue);
    }
    // The refused reads have not moved the result: it still stands on row 1, and `Next` then leads
    // to row 2 rather than past it.
    EXPECT_EQ(rows.Text(2).AsText(), u"one");
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Text(1).AsInteger(), 2);
}

}  // namespace
}  // namespace zdoldb::test
