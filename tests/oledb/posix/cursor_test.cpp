// Moving over a recordset, and writing through it.
#include "tests/oledb/posix/scripted_connection.h"

namespace zdoldb::test {
namespace {

using testing::IsEmpty;

// The records are real rows of a table t, and rules laid over the provider change what it says of
// them. A new cursor stands before its first record, so a loop over bCursorNext sees each one.
class AdoCursor : public ScriptedConnection {
protected:
    static constexpr TextView kSelect = u"SELECT id FROM t ORDER BY id";

    // A table of the numbers from 1.
    Ref<CAdoCursor> OpenNumbers(int count) {
        // Dropping the table first lets a test call this repeatedly with different counts.
        Run(u"DROP TABLE IF EXISTS t");
        Run(u"CREATE TABLE t (id INTEGER PRIMARY KEY)");
        for (int id = 1; id <= count; ++id) Run(FormatText(u"INSERT INTO t VALUES (%d)", id));
        return Open(kSelect);
    }

    static int nId(const CAdoCursor& rows) {
        Variant value;
        rows.GetFieldInfo(0).GetFieldValue(value);
        // The provider may deliver the number in another type; lVal can be read only after the
        // conversion in place to VT_I4.
        EXPECT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
        return value.lVal;
    }

    // Reads through a new recordset, so it shows what the database holds and not what an open
    // cursor remembers. The ids are run together, which is clear only while they have one digit.
    std::string Left() {
        std::string ids;
        for (const Ref<CAdoCursor> rows = Open(kSelect); rows->bCursorNext();)
            ids += std::to_string(nId(*rows));
        return ids;
    }

    // As if another user had deleted them.
    void MarkDeleted(std::function<bool(int64_t row)> fits) {
        // Just the status that the provider reports changes; the rows stay in the table. Rows
        // count from 1, in step with the ids.
        provider.On("Recordset.get_Status")
            .When([fits](const ProviderCall& call) { return fits(call.row); })
            .Answer(Variant::Int32(adRecDBDeleted));
    }

    // Denies one option and leaves the answers for the others as they were.
    void Lacks(CursorOptionEnum option) {
        provider.On("Recordset.Supports")
            .When([option](const ProviderCall& call) { return call.number(0) == option; })
            .Answer(Variant::Bool(false));
    }

    // One that is not checked for what it supports, but may be asked.
    Ref<CAdoCursor> OpenUnchecked() {
        // The normal way of opening checks what the provider supports, which would get in the way
        // of tests that use Lacks. The field list is built by hand here, for nId to read from.
        auto rows = MakeRef<CAdoCursor>(Ado(), kNoCacheSize);
        rows->bOpenRecordsetWith(*Sql(kSelect), adUseServer, adOpenKeyset);
        rows->BuildFieldList();
        return rows;
    }
};

TEST_F(AdoCursor, PassesOverDeletedRecordsAndComesBackFromTheEnds) {
    const Ref<CAdoCursor> rows = OpenNumbers(6);
    // Forward gives 1, 4, 5. Record 6 is deleted, so the cursor runs out and returns to 5.
    // Backward then gives 4 and 1, which makes "145" followed by "41".
    MarkDeleted([](int64_t row) { return bIsOneOf(row, 2, 3, 6); });

    std::string read;
    while (rows->bCursorNext()) read += std::to_string(nId(*rows));
    EXPECT_EQ(nId(*rows), 5);
    while (rows->bCursorPrevious()) read += std::to_string(nId(*rows));
    EXPECT_EQ(nId(*rows), 1);
    EXPECT_EQ(read, "14541");
}

TEST_F(AdoCursor, EndsWhenEveryRecordIsDeleted) {
    const Ref<CAdoCursor> rows = OpenNumbers(3);
    MarkDeleted([](int64_t) { return true; });
    rows->bCursorFirst();
    // With no record to come back to, each move still has to end and return false. The second
    // round shows that a failed move does not upset the next.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(rows->bCursorNext() || rows->bCursorPrevious());
}

TEST_F(AdoCursor, EndsAtTheEndOfAForwardOnlyRecordset) {
    // Called for its table; the cursor that it returns is dropped at once.
    OpenNumbers(2);
    Lacks(adMovePrevious);
    const Ref<CAdoCursor> rows = OpenUnchecked();
    EXPECT_TRUE(rows->bCursorNext() && rows->bCursorNext());
    EXPECT_FALSE(rows->bCursorNext() || rows->bCursorNext());
    // Coming back from the end takes a step backward, which this recordset cannot do, so it must
    // not even be tried.
    EXPECT_THAT(provider.CallsOf("Recordset.MovePrevious"), IsEmpty());
}

TEST_F(AdoCursor, AMoveThatRunsOutStaysAndTellsHowFarItCouldGo) {
    const Ref<CAdoCursor> rows = OpenNumbers(10);
    int64_t reachable = 0;
    ASSERT_TRUE(rows->bCursorFirst() && rows->bCursorMove(7, reachable));
    // From record 8 of 10, five forward is too far and 2 would be possible; nine back is too far
    // and -7 would be. Either way the cursor stays on 8.
    for (const auto& [count, possible] : {std::pair{5, 2}, {-9, -7}}) {
        EXPECT_FALSE(rows->bCursorMove(count, reachable));
        EXPECT_EQ(reachable, possible);
        EXPECT_EQ(nId(*rows), 8);
    }
    // The provider's Move takes a 32-bit count, so a larger one has to be refused rather than cut
    // down.
    EXPECT_EQ(Thrown([&] { rows->bCursorMove(int64_t{INT32_MAX} + 1, reachable); }).nGetId(),
              Err::MoveTooFar);
}

TEST_F(AdoCursor, FindsItsPositionWhenTheProviderCannotTell) {
    // The provider knows the count but not the position, so the position has to be worked out.
    // Each row of tables with 1 to 10 records is tried, to cover odd and even counts and both
    // ends.
    provider.On("Recordset.get_AbsolutePosition").Answer(Variant::Int32(adPosUnknown));
    for (int count = 1; count <= 10; ++count) {
        const Ref<CAdoCursor> rows = OpenNumbers(count);
        while (rows->bCursorNext()) {
            const int id = nId(*rows);
            EXPECT_EQ(rows->nGetAbsolutePosition(), id) << "of " << count;
            // Working out the position may move the cursor, which must be back on its record
            // afterwards, or this loop would go astray.
            ASSERT_EQ(nId(*rows), id);
        }
    }
    // Without a count there is nothing to work the position out from, and an error is better than
    // a wrong number.
    provider.On("Recordset.get_RecordCount").Answer(Variant::Int32(-1));
    EXPECT_EQ(Thrown([&] { Open(kSelect)->nGetAbsolutePosition(); }).nGetId(), Err::RecordCountUnknown);
}

TEST_F(AdoCursor, DeletesOnlyARecordThatItRemembers) {
    const Ref<CAdoCursor> rows = OpenNumbers(4);
    rows->StartRemembering();
    rows->bCursorFirst();
    EXPECT_FALSE(rows->bCursorPrevious());
    rows->bCursorFirst();
    EXPECT_TRUE(rows->bCursorNext() && rows->bCursorNext());
    // Records 1, 2 and 3 are remembered, as numbers 0 to 2. The failed step back and the second
    // visit to record 1 add nothing.
    EXPECT_EQ(rows->nGetRememberedCount(), 3u);

    // A number outside 0 to 2 is answered with false, not with an exception.
    EXPECT_FALSE(rows->bDeleteRememberedRecord(3) || rows->bDeleteRememberedRecord(-1));
    provider.On("Recordset.Delete").Once().Refuse(DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(Thrown([&] { rows->bDeleteRememberedRecord(0); }).nGetId(), Err::DeleteViolatesConstraint);
    // Deleting means going to another record; after a refusal too, the cursor has to be back where
    // the caller left it.
    EXPECT_EQ(nId(*rows), 3);

    // Number 1 is the second record remembered, so id 2 goes and 3 stays current.
    EXPECT_TRUE(rows->bDeleteRememberedRecord(1));
    EXPECT_EQ(nId(*rows), 3);
    EXPECT_EQ(Left(), "134");
}

TEST_F(AdoCursor, StoresARecordThatItCannotRemember) {
    OpenNumbers(1);
    Lacks(adBookmark);
    // Support is denied and the bookmark itself refused, so remembering fails whichever way it is
    // tried.
    provider.On("Recordset.get_Bookmark").Refuse(adErrFeatureNotAvailable);
    const Ref<CAdoCursor> rows = OpenUnchecked();
    rows->AddNewRecord();
    rows->GetFieldInfo(0).PutFieldValue(Variant::Int32(2));
    // The record counts as stored even if its bookmark cannot be had. The lack shows only when
    // someone wants to go back to it.
    rows->UpdateAndRemember(Remember::Yes);

    EXPECT_EQ(Thrown([&] { rows->bGoToRememberedRecord(0); }).nGetId(), Err::BookmarksNotSupported);
    // Left opens its recordset in the normal, checked way, which the rules against bookmarks would
    // disturb.
    provider.ClearRules();
    EXPECT_EQ(Left(), "12");
}

TEST_F(AdoCursor, TellsAConstraintFromAnyOtherRefusedWrite) {
    // Each case passes this native number, but it counts as a constraint only under MSDAORA. For
    // "P" the result of the call decides.
    constexpr LONG kParentKeyNotFound = 2291;
    const struct {
        TextView provider;
        const char* member;
        HRESULT result;
        Err id;
        ErrorCode code;
    } kCases[] = {
        {u"P", "Recordset.AddNew", E_FAIL, Err::AddNewFailed, ErrorCode::Failure},
        {u"P", "Recordset.AddNew", DB_E_INTEGRITYVIOLATION, Err::AddViolatesConstraint,
         ErrorCode::ConstraintViolated},
        {u"P", "Recordset.Update", E_FAIL, Err::UpdateFailed, ErrorCode::Failure},
        {u"P", "Recordset.Update", DB_E_INTEGRITYVIOLATION, Err::UpdateViolatesConstraint,
         ErrorCode::ConstraintViolated},
        {u"MSDAORA", "Recordset.Update", E_FAIL, Err::UpdateViolatesConstraint,
         ErrorCode::ConstraintViolated},
    };
    for (const auto& refusal : kCases) {
        Connect({.provider = refusal.provider});
        const Ref<CAdoCursor> rows = OpenNumbers(1);
        provider.On(refusal.member).Once().Refuse(refusal.result, {{"No", "", kParentKeyNotFound}});
        CNatErrorInfo error;
        // Whichever of the two calls is refused throws, and bCatchErrors turns that into false and
        // a filled error.
        EXPECT_FALSE(bCatchErrors(&Db(), &error, [&] { rows->AddNewRecord(), rows->UpdateRecord(); }));
        EXPECT_EQ(error.error().nGetId(), refusal.id);
        EXPECT_EQ(error.nGetCode(), refusal.code);
    }
}

TEST_F(AdoCursor, AResultNumbersItsRowsFromZero) {
    OpenNumbers(6);
    const auto result = MakeRef<CNatOleDbSqlResult>(Db());
    ASSERT_TRUE(result->bOpenTable(*Sql(kSelect), {}, nullptr));

    using enum Direction;
    // Moves count from the last row reached, even after one that ran out: after Next fails at row
    // 5, Previous by 2 gives 3. First and Last count their own row, so Last by 3 is row 3 of 0 to
    // 5 and First by 2 is row 1.
    const struct {
        Direction direction;
        int64_t count;
        bool hasRow;
        int64_t row;
    } kMoves[] = {
        {Previous, 1, true, 5}, {Next, 1, false, 5},     {Previous, 2, true, 3}, {Next, 3, false, 3},
        {Last, 3, true, 3},     {Previous, 1, true, 2},  {First, 2, true, 1},    {Next, 4, true, 5},
        {First, 7, false, 0},   {Previous, 1, false, 0},
    };
    for (const auto& move : kMoves) {
        SCOPED_TRACE(&move - kMoves);
        // Running out of rows is no error: bMove still returns true, and bHasRow tells the
        // difference.
        ASSERT_TRUE(result->bMove(move.direction, move.count, nullptr));
        EXPECT_EQ(result->bHasRow(), move.hasRow);
        EXPECT_EQ(result->nGetCurrentRow(), move.row);
        // The recordset has to stand on the same row as the result; ids start at 1 and rows at 0.
        EXPECT_EQ(nId(*result->pGetRecordset()), move.row + 1);
    }

    // Whoever else holds the recordset keeps it open.
    const Ref<CAdoCursor> shared = result->pGetRecordset();
    ASSERT_TRUE(result->bOpenTable(*Sql(u"SELECT 9"), {}, nullptr));
    // The last move left the shared recordset on id 1. Reading 9 here would mean that the result
    // had reopened it in place.
    EXPECT_EQ(nId(*shared), 1);
}

}  // namespace
}  // namespace zdoldb::test
