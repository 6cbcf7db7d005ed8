// A runtime that passes a null pointer where a call needs an object or room for an answer.
#include <functional>

#include "core/error_ids.h"
#include "core/host_string.h"
#include "host/client/error.h"
#include "host/client/table_context.h"
#include "host/connection_desc.h"
#include "host/table_builder.h"
#include "tests/support/services.h"
#include "zdoldb/component.h"
#include "zdoldb/parameter_list.h"
#include "zdoldb/sql_functions.h"

namespace zdoldb {
namespace {

using host::ErrorOut;
using host::TableContext;

// A call with one of its pointers null. It answers what the library answers.
struct NullCase {
    // Names the case in a failure message. Where a method is tried with different pointers
    // missing, a further word tells which one, as in "bListTables list".
    const char* call;
    // Takes the place where the error goes, so that each run can be given a fresh one. The lambdas
    // refer to locals of the test body, so they must run before that body ends, as they do in
    // ExpectRefused.
    std::function<Bool32(IErrorInfo** error)> run;
};

// Holds one valid object of each kind the calls need, so that a case can leave out a pointer and
// still pass real ones elsewhere. googletest builds a new fixture for each test, so nothing a call
// does to these objects reaches the next test.
class NullArguments : public testing::Test {
protected:
    NullArguments() {
        ErrorOut error;
        // The component, the connection and the description are ready here, because their member
        // initialisers run before this body.
        m_table = HostRef<ITable>::Adopt(
            m_component->bGetTableObject(m_connection.get(), m_description.get(), error));
        // The cast is right only for this SubInterface value: the call returns an untyped or more
        // general pointer, and the compiler cannot check that the two belong together.
        m_sql = HostRef<ISqlFunctions>::Adopt(
            static_cast<ISqlFunctions*>(m_component->piGetSubInterface(SubInterface::SqlFunctions)));
    }

    // Each answers 0 and, where it has room for one, an error.
    static void ExpectRefused(const std::vector<NullCase>& cases, bool hasError) {
        for (const auto& [call, run] : cases) {
            // Adds the name of the call to failures reported further down, which would otherwise
            // all point to the same lines.
            SCOPED_TRACE(call);
            // A new one for each case, so that an error left by the case before cannot pass for
            // the error of this one.
            ErrorOut error;
            // The answer 0 means refused for the calls that return a Bool32, and nothing found for
            // those that return a number or, through Handed, a pointer.
            EXPECT_EQ(run(error), 0);
            if (hasError) {
                // Ends the function on failure, because the next line reads the error through this
                // pointer. The cases after it are then not run.
                ASSERT_NE(error.get(), nullptr);
                // The kind of error matters as well. A failure to connect or to find a table would
                // also answer 0, but would not show that the missing pointer was noticed.
                EXPECT_EQ(host::Error(error.get()).id, Err::InvalidValue);
            }
        }
    }

    // Declared before the table and the SQL functions obtained from it. Members are destroyed in
    // reverse order, so those two are let go while the component is still held.
    const HostRef<IComponent> m_component = HostRef<IComponent>::Adopt(LinkedEntries().piQueryInterface());
    // A complete description, though no case is meant to get as far as using its source. The
    // refusal has to come from looking at the arguments.
    const HostRef<IConnectionDesc> m_connection =
        host::MakeConnectionDesc({.provider = u"MSDASQL", .source = u"nowhere"});
    const HostRef<ITableDesc> m_description =
        host::TableBuilder(u"t").Column(u"id", ColumnType::Int32).PrimaryKey().Build();
    // Not const like the members above, since it gets its value in the constructor body.
    HostRef<ITable> m_table;
    HostRef<ISqlFunctions> m_sql;
    // A real context for the cases in which some other pointer is missing. No test opens a table
    // with it.
    TableContext m_known{1};
    // Serves as a value to search for, as room for an answer and as the list that some calls of
    // the component fill. The cases need only its address.
    CNatTypedValue m_value;
};

// Goes through the table's methods with the context missing. A new method that takes a context
// belongs in one of the two lists, depending on whether it can report an error.
TEST_F(NullArguments, RefuseEveryCallOfATableWithoutItsContext) {
    ITable& t = *m_table;
    // The one thing the cases have in common. The connection and the item names passed beside it
    // are valid, so they give no other reason to refuse.
    ITableContext* const none = nullptr;
    IConnectionDesc* const c = m_connection.get();
    constexpr Word kRow = 0;
    constexpr LockMode kLock = LockMode::None;
    // Room for answers of the various widths. Passing real addresses here keeps a missing answer
    // from being the reason for the refusal, which the next test covers by itself.
    Bool32 answer = 0;
    int64_t count = 0;
    int32_t perMille = 0;
    uint32_t position = 0;
    // Stays null. Reading the buffer gets the address of this pointer, which is valid room, while
    // setting it gets the null itself, so that case lacks two pointers.
    IRecordBuffer* record = nullptr;
    // As long as the longest name a call may write, and zeroed, so that it reads as an empty text
    // where a call takes it as input.
    char16_t browse[kItemNameCapacity] = {};
    // The numbers, flags and modes are plain fillers: with no context there is nothing they could
    // apply to. The names are the methods' own, so a failure leads straight to the method.
    const std::vector<NullCase> kCases = {
        {"bReportYes", [&](IErrorInfo** e) { return t.bReportYes(none, &answer, 0, e); }},
        {"bAttachContext", [&](IErrorInfo** e) { return t.bAttachContext(none, c, 0, 0, e); }},
        {"bOpenOrCreate", [&](IErrorInfo** e) { return t.bOpenOrCreate(none, c, 0, 0, e); }},
        {"bCreateTable", [&](IErrorInfo** e) { return t.bCreateTable(none, c, 0, e); }},
        {"bOpen", [&](IErrorInfo** e) { return t.bOpen(none, c, 0, 0, e); }},
        {"bSetSharedOption", [&](IErrorInfo** e) { return t.bSetSharedOption(none, 1, e); }},
        {"bCloseWithError", [&](IErrorInfo** e) { return t.bCloseWithError(none, c, e); }},
        {"bAddRecord", [&](IErrorInfo** e) { return t.bAddRecord(none, 0, kLock, e); }},
        {"bModifyRecordAlias", [&](IErrorInfo** e) { return t.bModifyRecordAlias(none, kRow, 0, kLock, e); }},
        {"bRefusedOperationA", [&](IErrorInfo** e) { return t.bRefusedOperationA(none, 0, 0, e); }},
        {"bDeleteRecord", [&](IErrorInfo** e) { return t.bDeleteRecord(none, kRow, kLock, e); }},
        {"bModifyRecord", [&](IErrorInfo** e) { return t.bModifyRecord(none, kRow, 0, kLock, e); }},
        {"bSearchOnItem",
         [&](IErrorInfo** e) {
             // The value is present, though empty. The next test turns this round, with a context
             // and no value.
             return t.bSearchOnItem(none, u"id", &m_value, true, false, kLock, 0, true, 0, e);
         }},
        {"bRefusedOperationB", [&](IErrorInfo** e) { return t.bRefusedOperationB(none, e); }},
        {"bRereadCurrent", [&](IErrorInfo** e) { return t.bRereadCurrent(none, kRow, kLock, 0, e); }},
        {"bBrowseRead",
         [&](IErrorInfo** e) { return t.bBrowseRead(none, u"id", Direction::First, false, kLock, 0, 0, e); }},
        {"bRead",
         [&](IErrorInfo** e) { return t.bRead(none, u"id", Direction::First, 1, false, kLock, 0, 0, e); }},
        {"bRefusedOperationC", [&](IErrorInfo** e) { return t.bRefusedOperationC(none, 0, 0, e); }},
        {"bNothingToDo", [&](IErrorInfo** e) { return t.bNothingToDo(none, e); }},
        {"bRefusedOperationD", [&](IErrorInfo** e) { return t.bRefusedOperationD(none, 0, 0, 0, e); }},
        {"bRefusedOperationE", [&](IErrorInfo** e) { return t.bRefusedOperationE(none, 0, e); }},
        {"bGetOutOfRange", [&](IErrorInfo** e) { return t.bGetOutOfRange(none, u"id", &answer, e); }},
        {"bGetBrowseStates",
         [&](IErrorInfo** e) { return t.bGetBrowseStates(none, u"id", &answer, &answer, e); }},
        {"bSetDeferredMode",
         [&](IErrorInfo** e) { return t.bSetDeferredMode(none, FetchMode::OnDemand, e); }},
        {"bGetOriginalRowWord",
         [&](IErrorInfo** e) { return t.bGetOriginalRowWord(none, kRow, &position, e); }},
        {"bSetFilter",
         [&](IErrorInfo** e) {
             // One object stands for both values, which is enough for a call that must not come to
             // read them.
             return t.bSetFilter(none, u"id", &m_value, true, &m_value, true, nullptr, e);
         }},
        {"bFilterOnNamedKey", [&](IErrorInfo** e) { return t.bFilterOnNamedKey(none, nullptr, browse, e); }},
        {"bReactivateFilter", [&](IErrorInfo** e) { return t.bReactivateFilter(none, u"id", 0, e); }},
        {"bRestoreBrowsePosition",
         [&](IErrorInfo** e) { return t.bRestoreBrowsePosition(none, 1, browse, false, 0, e); }},
        {"bSaveBrowsePosition",
         [&](IErrorInfo** e) { return t.bSaveBrowsePosition(none, u"id", &position, 0, e); }},
        {"bReportNo", [&](IErrorInfo** e) { return t.bReportNo(none, &answer, e); }},
        {"bCountRecords", [&](IErrorInfo** e) { return t.bCountRecords(none, &count, 0, 0, e); }},
        {"bGetPerMillePosition",
         [&](IErrorInfo** e) { return t.bGetPerMillePosition(none, u"id", &perMille, 0, 0, e); }},
        {"bGoToPerMille", [&](IErrorInfo** e) { return t.bGoToPerMille(none, u"id", 500, 0, 0, e); }},
        {"bGetItemValue", [&](IErrorInfo** e) { return t.bGetItemValue(none, 0, &m_value, e); }},
        {"bSetItemValue", [&](IErrorInfo** e) { return t.bSetItemValue(none, 0, &m_value, e); }},
        {"bGetOriginalRecordBuffer",
         [&](IErrorInfo** e) { return t.bGetOriginalRecordBuffer(none, &record, e); }},
        {"bSetOriginalRecordBuffer",
         [&](IErrorInfo** e) { return t.bSetOriginalRecordBuffer(none, record, e); }},
        {"bSetItemText", [&](IErrorInfo** e) { return t.bSetItemText(none, 0, u"file", e); }},
        {"bConvertItemValue", [&](IErrorInfo** e) { return t.bConvertItemValue(none, 0, u"file", e); }},
        {"bDeactivateKeyFilter", [&](IErrorInfo** e) { return t.bDeactivateKeyFilter(none, u"id", e); }},
        {"bAlignBrowseWithCurrent",
         [&](IErrorInfo** e) { return t.bAlignBrowseWithCurrent(none, u"id", 0, e); }},
        {"bRefusedOperationF", [&](IErrorInfo** e) { return t.bRefusedOperationF(none, 0, 0, 0, 0, 0, e); }},
        {"bReleaseDeferredResult", [&](IErrorInfo** e) { return t.bReleaseDeferredResult(none, e); }},
        {"bCompareSavedPositions",
         [&](IErrorInfo** e) { return t.bCompareSavedPositions(none, 1, 2, &answer, e); }},
        {"bEmptyTable", [&](IErrorInfo** e) { return t.bEmptyTable(none, e); }},
        {"bSaveFilePosition", [&](IErrorInfo** e) { return t.bSaveFilePosition(none, &position, e); }},
        {"bRestoreFilePosition", [&](IErrorInfo** e) { return t.bRestoreFilePosition(none, 1, false, e); }},
        {"bDropTable", [&](IErrorInfo** e) { return t.bDropTable(none, c, e); }},
    };
    // All of these take a place for an error, so besides answering 0 they must fill it with
    // InvalidValue.
    ExpectRefused(kCases, true);

    // These methods have no parameter for an error, so the lambdas leave theirs unnamed and 0 is
    // all that can be checked.
    const std::vector<NullCase> kQuietCases = {
        {"nIsCreated", [&](IErrorInfo**) { return t.nIsCreated(none); }},
        {"bDeactivateFilter", [&](IErrorInfo**) { return t.bDeactivateFilter(none, u"id"); }},
        {"FreeSavedPosition", [&](IErrorInfo**) { return t.FreeSavedPosition(none, 1); }},
        {"bCloseForContext", [&](IErrorInfo**) { return t.bCloseForContext(none, c, nullptr); }},
    };
    // With true here, the check for an error would fail in every case, as nothing ever fills it.
    ExpectRefused(kQuietCases, false);
}

// The context is known to no table here, so only a missing pointer can be the reason.
TEST_F(NullArguments, RefuseACallOfATableWithoutItsObjectsOrRoomForItsAnswer) {
    ITable& t = *m_table;
    // The same context for all cases below. Being valid, it gets a call past the check that the
    // previous test is about, to the check of its other pointers.
    ITableContext* const known = &m_known;
    constexpr LockMode kLock = LockMode::None;
    // The first five lack the connection. The others lack the value to search for or to store, the
    // record buffer, or the room for an answer. A method with several pointers needs a case for
    // each, since a check of one says nothing about the next.
    const std::vector<NullCase> kCases = {
        {"bAttachContext", [&](IErrorInfo** e) { return t.bAttachContext(known, nullptr, 0, 0, e); }},
        {"bOpenOrCreate", [&](IErrorInfo** e) { return t.bOpenOrCreate(known, nullptr, 0, 0, e); }},
        {"bCreateTable", [&](IErrorInfo** e) { return t.bCreateTable(known, nullptr, 0, e); }},
        {"bOpen", [&](IErrorInfo** e) { return t.bOpen(known, nullptr, 0, 0, e); }},
        {"bDropTable", [&](IErrorInfo** e) { return t.bDropTable(known, nullptr, e); }},
        {"bSearchOnItem",
         [&](IErrorInfo** e) {
             // The item name is valid and only the value is missing, so a check of the name alone
             // would not be enough.
             return t.bSearchOnItem(known, u"id", nullptr, true, false, kLock, 0, true, 0, e);
         }},
        {"bCountRecords", [&](IErrorInfo** e) { return t.bCountRecords(known, nullptr, 0, 0, e); }},
        {"bGetPerMillePosition",
         [&](IErrorInfo** e) { return t.bGetPerMillePosition(known, u"id", nullptr, 0, 0, e); }},
        {"bSaveBrowsePosition",
         [&](IErrorInfo** e) { return t.bSaveBrowsePosition(known, u"id", nullptr, 0, e); }},
        {"bSaveFilePosition", [&](IErrorInfo** e) { return t.bSaveFilePosition(known, nullptr, e); }},
        {"bGetOriginalRecordBuffer",
         [&](IErrorInfo** e) { return t.bGetOriginalRecordBuffer(known, nullptr, e); }},
        {"bSetOriginalRecordBuffer",
         [&](IErrorInfo** e) { return t.bSetOriginalRecordBuffer(known, nullptr, e); }},
        {"bGetItemValue", [&](IErrorInfo** e) { return t.bGetItemValue(known, 0, nullptr, e); }},
        {"bSetItemValue", [&](IErrorInfo** e) { return t.bSetItemValue(known, 0, nullptr, e); }},
    };
    ExpectRefused(kCases, true);
}

// Here a method often takes several pointers, so it appears once for each that may not be null,
// with the others filled in. That way a failing case names the check that is absent.
TEST_F(NullArguments, RefuseEveryCallOfTheComponentWithoutItsObjectsOrRoomForItsAnswer) {
    IComponent& component = *m_component;
    IConnectionDesc* const c = m_connection.get();
    ITableContext* const known = &m_known;
    // Passed where a table description is not the point of the case, for instance when a table is
    // dropped without a context.
    ITableDesc* const table = m_description.get();
    // The same object as in the other tests, under the name that fits its part here. Calls that
    // fill a list take it as their first or second argument, so the order in a case is easy to get
    // wrong.
    CNatTypedValue* const list = &m_value;
    // The list of schemas comes back in a string object and not in a typed value, so that call
    // needs its own kind of room.
    CNatVmString schemas;
    Bool32 exists = 0;
    // Turns an object into the 1 or 0 that NullCase expects: a null pointer, which is how these
    // calls refuse, becomes 0. The parameter is auto* because the methods return pointers to
    // different types.
    const auto Handed = [](auto* object) -> Bool32 { return object != nullptr; };
    // bGetForeignKeys has a case without both name and table, while its other two cases pass both.
    // The name or the table alone is not tried, so the list does not tell whether one of them
    // would do.
    const std::vector<NullCase> kCases = {
        {"bOpenConnection", [&](IErrorInfo** e) { return component.bOpenConnection(nullptr, e); }},
        {"bSetSharedOptionAll", [&](IErrorInfo** e) { return component.bSetSharedOptionAll(nullptr, 1, e); }},
        {"bGetTableObject connection",
         [&](IErrorInfo** e) { return Handed(component.bGetTableObject(nullptr, table, e)); }},
        {"bGetTableObject table",
         [&](IErrorInfo** e) { return Handed(component.bGetTableObject(c, nullptr, e)); }},
        {"bListTables connection",
         [&](IErrorInfo** e) { return component.bListTables(list, nullptr, 0, e); }},
        {"bListTables list", [&](IErrorInfo** e) { return component.bListTables(nullptr, c, 0, e); }},
        {"piDescribeTable",
         [&](IErrorInfo** e) { return Handed(component.piDescribeTable(u"t", nullptr, e)); }},
        {"bStartTransaction", [&](IErrorInfo** e) { return component.bStartTransaction(nullptr, u"", e); }},
        {"bCommitTransaction", [&](IErrorInfo** e) { return component.bCommitTransaction(nullptr, u"", e); }},
        {"bRollbackTransaction",
         [&](IErrorInfo** e) { return component.bRollbackTransaction(nullptr, u"", e); }},
        {"bLockTable", [&](IErrorInfo** e) { return component.bLockTable(nullptr, u"t", e); }},
        {"bConnectionOperation",
         [&](IErrorInfo** e) { return component.bConnectionOperation(nullptr, 0, e); }},
        {"bListProviderTypes connection",
         [&](IErrorInfo** e) { return component.bListProviderTypes(nullptr, list, e); }},
        {"bListProviderTypes list",
         [&](IErrorInfo** e) { return component.bListProviderTypes(c, nullptr, e); }},
        {"bReportTableCapabilities connection",
         [&](IErrorInfo** e) { return component.bReportTableCapabilities(list, nullptr, u"t", 0, e); }},
        {"bReportTableCapabilities report",
         [&](IErrorInfo** e) { return component.bReportTableCapabilities(nullptr, c, u"t", 0, e); }},
        {"bTableExists connection",
         [&](IErrorInfo** e) { return component.bTableExists(&exists, u"t", nullptr, e); }},
        {"bTableExists answer", [&](IErrorInfo** e) { return component.bTableExists(nullptr, u"t", c, e); }},
        {"bGetForeignKeys connection",
         [&](IErrorInfo** e) { return component.bGetForeignKeys(list, u"t", table, nullptr, 0, e); }},
        {"bGetForeignKeys list",
         [&](IErrorInfo** e) { return component.bGetForeignKeys(nullptr, u"t", table, c, 0, e); }},
        {"bGetForeignKeys name and table",
         [&](IErrorInfo** e) { return component.bGetForeignKeys(list, nullptr, nullptr, c, 0, e); }},
        {"bSetContextText", [&](IErrorInfo** e) { return component.bSetContextText(nullptr, u"text", e); }},
        {"bCloseTable context", [&](IErrorInfo** e) { return component.bCloseTable(nullptr, u"t", c, e); }},
        {"bCloseTable connection",
         [&](IErrorInfo** e) { return component.bCloseTable(known, u"t", nullptr, e); }},
        {"bDropTable context",
         [&](IErrorInfo** e) { return component.bDropTable(nullptr, c, u"t", table, e); }},
        {"bDropTable connection",
         [&](IErrorInfo** e) { return component.bDropTable(known, nullptr, u"t", table, e); }},
        {"bListSchemas connection",
         [&](IErrorInfo** e) { return component.bListSchemas(&schemas, nullptr, 0, e); }},
        {"bListSchemas list", [&](IErrorInfo** e) { return component.bListSchemas(nullptr, c, 0, e); }},
        {"bOpenTable context",
         [&](IErrorInfo** e) {
             // Several arguments are null in both cases of this call. What differs is the context,
             // missing here, and the connection, missing in the next case, so the two must be read
             // as a pair.
             return component.bOpenTable(nullptr, nullptr, u"t", c, nullptr, 0, nullptr, nullptr, e);
         }},
        {"bOpenTable connection",
         [&](IErrorInfo** e) {
             // Now the context is there and the connection is not. The remaining nulls are the
             // same as in the case before.
             return component.bOpenTable(nullptr, known, u"t", nullptr, nullptr, 0, nullptr, nullptr, e);
         }},
        {"bTransactionOperationA",
         [&](IErrorInfo** e) { return component.bTransactionOperationA(nullptr, 0, e); }},
        {"bTransactionOperationB",
         [&](IErrorInfo** e) { return component.bTransactionOperationB(nullptr, 0, e); }},
    };
    // Calls that return an object are held to the same rule as the others: a null pointer and,
    // besides it, an error with InvalidValue.
    ExpectRefused(kCases, true);

    // Closing a context, listing providers and returning an empty text have no parameter for an
    // error, so a caller learns of the refusal from the 0 alone.
    const std::vector<NullCase> kQuietCases = {
        {"bCloseContext", [&](IErrorInfo**) { return component.bCloseContext(nullptr); }},
        {"ListProviders", [&](IErrorInfo**) { return component.ListProviders(nullptr); }},
        {"bReturnEmptyText", [&](IErrorInfo**) { return component.bReturnEmptyText(nullptr); }},
    };
    ExpectRefused(kQuietCases, false);

    // Like a description that has no pooled connection, no description leaves nothing to close.
    EXPECT_EQ(component.bCloseConnection(nullptr), 1);
}

// Besides null pointers for the answer, this covers a parameter list that is itself there but
// incomplete, which a check of the list's own pointer would not notice.
TEST_F(NullArguments, RefuseEveryCallOfTheSqlFunctionsWithoutRoomForItsAnswerOrWithHolesInItsList) {
    ISqlFunctions& sql = *m_sql;
    // Valid room for a number, so that in the two cases with a bad list nothing but the list can
    // be the reason.
    uint32_t number = 0;
    // An array with one entry, and that entry is null. Reading the entry is allowed, following it
    // is not.
    const HostParameter* const kHoles[] = {nullptr};
    HostParameterList holes = {};
    // The count promises one parameter, which matches the single marker in "SELECT ?". With a
    // count of 0 the entries would not need to be looked at.
    holes.count = 1;
    holes.parameters = kHoles;
    // A copy, so it keeps the count of 1. Only the array is then taken away, which leaves a list
    // that promises an entry and has no place to read it from.
    HostParameterList missing = holes;
    missing.parameters = nullptr;
    // A number that no call in this test has handed out. The calls must refuse for the missing
    // pointer, so they need no open connection or result to be tested.
    constexpr uint32_t kUnknown = 99;
    // nConnect needs both room for its number and a description, so it has a case for each.
    // nExecute is tried without room for its result, then with a null entry in the list, then
    // without the array of entries.
    const std::vector<NullCase> kCases = {
        {"nConnect connection", [&](IErrorInfo** e) { return sql.nConnect(nullptr, m_connection.get(), e); }},
        {"nConnect description", [&](IErrorInfo** e) { return sql.nConnect(&number, nullptr, e); }},
        {"bListColumns", [&](IErrorInfo** e) { return sql.bListColumns(nullptr, kUnknown, u"t", 0, e); }},
        {"nExecute result",
         [&](IErrorInfo** e) { return sql.nExecute(nullptr, kUnknown, u"SELECT 1", nullptr, 0, e); }},
        {"nExecute holes",
         [&](IErrorInfo** e) { return sql.nExecute(&number, kUnknown, u"SELECT ?", &holes, 0, e); }},
        {"nExecute no entries",
         [&](IErrorInfo** e) { return sql.nExecute(&number, kUnknown, u"SELECT ?", &missing, 0, e); }},
        {"bGetColumnText", [&](IErrorInfo** e) { return sql.bGetColumnText(nullptr, 0, kUnknown, 1, 0, e); }},
        {"bGetRowText",
         [&](IErrorInfo** e) { return sql.bGetRowText(nullptr, 0, kUnknown, u";", 10, 0, e); }},
        {"bGetColumnValueText",
         [&](IErrorInfo** e) { return sql.bGetColumnValueText(nullptr, 0, kUnknown, 1, 0, e); }},
        {"bGetColumnValueBytes",
         [&](IErrorInfo** e) { return sql.bGetColumnValueBytes(nullptr, 0, kUnknown, 1, 0, e); }},
    };
    ExpectRefused(kCases, true);

    // The count of columns is itself the answer, so 0 here means that there are none to read, and
    // there is no parameter through which to report why.
    const std::vector<NullCase> kQuietCases = {
        {"nGetColumnCount", [&](IErrorInfo**) { return sql.nGetColumnCount(nullptr, 0, kUnknown); }},
    };
    ExpectRefused(kQuietCases, false);
}

}  // namespace
}  // namespace zdoldb
