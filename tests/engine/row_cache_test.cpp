/*
 * Tests a cache that keeps rows in order, deleted ones included, and a second one whose rows are
 * counted by holder and reused once released. The fixture writes its rows into one shared record
 * and hands the caches its snapshot. Load moves a cached row into a separate snapshot and reads it
 * back through that record's columns. Deleting only marks a row, so the indexes of the others stay
 * as they were.
 */
#include "engine/cache/row_cache.h"

#include "engine/cache/file_row_cache.h"
#include "tests/engine/test_record.h"
#include "values/factory.h"

namespace zdoldb {
namespace {

class RowCache : public testing::Test {
protected:
    // Each call fills the same record, so a row that must outlast the next call has to be cloned.
    const CNatRecordSnapshot& Row(int32_t id, const CNatTypedValue& memo = Null()) {
        return record.Row({Int(id), memo});
    }

    void Append(std::initializer_list<int32_t> ids) {
        for (const int32_t id : ids) cache->nAppendRow(Row(id), nullptr);
    }

    CNatString Load(const CNatRowCache& from, int32_t index) {
        if (!from.bMoveInRowCache(*loaded, index, nullptr)) return u"none";
        return Concat(record.Read(u"id", *loaded), u" ", record.Read(u"memo", *loaded));
    }

    TestRecord record{
        TableBuilder(u"t").Column(u"id", ColumnType::Int32).Column(u"memo", ColumnType::UnicodeMemo)};
    Ref<CNatRowCache> cache = MakeRef<CNatRowCache>();
    Ref<CNatFileRowCache> file = MakeRef<CNatFileRowCache>();
    Ref<CNatRecordSnapshot> loaded = MakeRef<CNatRecordSnapshot>();
};

TEST_F(RowCache, MovesCountLiveRows) {
    Append({0, 1, 2, 3, 4, 5});
    for (const int32_t index : {1, 2, 5}) cache->MarkDeleted(index);
    // Rows 0, 3 and 4 are live, so Next from 0 skips to 3. Positions past the end count as rows
    // still to come: three after 4 are 6, 7 and 8, as 5 is deleted. First and Last count the end
    // row itself as 1, and a huge count is capped at INT32_MAX.
    const struct {
        int32_t from;
        Direction direction;
        int64_t count;
        int32_t target;
    } kCases[] = {
        {0, Direction::Next, 1, 3},          {1, Direction::Next, 2, 4},
        {4, Direction::Next, 1, 6},          {4, Direction::Next, 3, 8},
        {3, Direction::Previous, 1, 0},      {0, Direction::Previous, 1, kNoRow},
        {4, Direction::Previous, 9, kNoRow}, {4, Direction::First, 2, 3},
        {0, Direction::Last, 1, 4},          {0, Direction::Last, 3, 0},
        {3, Direction::Next, 0, 3},          {3, Direction::Next, INT64_MAX, INT32_MAX},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(cache->nTargetIndex(c.from, c.direction, c.count), c.target) << "case " << &c - kCases;
    }
    EXPECT_EQ(cache->nLiveCount(), 3);
    EXPECT_EQ(cache->nLiveRowsBefore(4), 2);
}

TEST_F(RowCache, FindsEveryRowAcrossInsertsAtBothEnds) {
    constexpr int32_t kEachEnd = 3000;
    for (int32_t id = 0; id < kEachEnd; ++id) {
        cache->nAppendRow(Row(id), nullptr);
        // Each insert at the front moves the rows behind it by one, so after the step for id there
        // are id + 1 rows before row 0. The lookups between inserts check that rows indexed
        // earlier are still found.
        cache->bInsertAtFront(Row(-id - 1), nullptr);
        if (id % 1000 == 0) {
            EXPECT_EQ(cache->nFindRow(Row(0)), id + 1);
        }
    }
    for (int32_t id = -kEachEnd; id < kEachEnd; ++id) ASSERT_EQ(cache->nFindRow(Row(id)), id + kEachEnd);
    EXPECT_EQ(cache->nFindRow(Row(kEachEnd)), kNoRow);
    EXPECT_EQ(Load(*cache, 0), u"-3000 NULL");
    EXPECT_EQ(Load(*cache, 2 * kEachEnd), u"none");
}

TEST_F(RowCache, TellsIdenticalRowsApart) {
    Append({7, 7, 7});
    // The second argument is a hint that picks among equal rows. A live row is preferred even to a
    // hinted deleted one, and a deleted row is returned only when no equal row is live.
    EXPECT_EQ(cache->nFindRow(Row(7), 2), 2);
    cache->MarkDeleted(0);
    EXPECT_EQ(cache->nFindRow(Row(7), 0), 1);
    cache->bReplaceRow(1, Row(8), nullptr);
    EXPECT_EQ(cache->nFindRow(Row(7)), 2);
    EXPECT_EQ(cache->nFindRow(Row(8)), 1);
    cache->MarkDeleted(2);
    EXPECT_EQ(cache->nFindRow(Row(7)), 0);

    // These land at 3 and 4. Memos decide between rows whose records are equal; when no memo
    // matches, the first such row is returned all the same.
    for (const TextView memo : {u"first", u"second"}) cache->nAppendRow(Row(9, Text(memo)), nullptr);
    EXPECT_EQ(cache->nFindRow(Row(9, Text(u"second"))), 4);
    EXPECT_EQ(cache->nFindRow(Row(9, Text(u"third"))), 3);
}

TEST_F(RowCache, ARowHasItsOwnMemosOnly) {
    cache->nAppendRow(Row(1, Text(u"one")), nullptr);
    cache->nAppendRow(Row(2, Text(u"two")), nullptr);
    EXPECT_EQ(Load(*cache, 0), u"1 one");
    // The new row has no memo, so the old one must not show through, and the neighbour must keep
    // its own.
    cache->bReplaceRow(0, Row(3), nullptr);
    EXPECT_EQ(Load(*cache, 0), u"3 NULL");
    EXPECT_EQ(Load(*cache, 1), u"2 two");
}

TEST_F(RowCache, ARowFetchedAfterADeleteIsLive) {
    // The mark on the record must not make an appended row count as deleted, unlike in the file's
    // cache.
    record->MarkCurrentAsNew();
    Append({1});
    EXPECT_EQ(cache->nLiveCount(), 1);
}

// A recycled cache keeps its memory for the next rows, and nothing else of the last ones.
TEST_F(RowCache, ClearingForgetsTheLayoutAndTheDeletedRows) {
    constexpr int32_t kRows = 200;  // beyond the first chunk
    // Both passes use the same cache. Recycle also switches it off, while Clear leaves it on.
    for (const bool recycle : {false, true}) {
        cache->SwitchOn();
        for (int32_t id = 0; id < kRows; ++id) cache->nAppendRow(Row(id), nullptr);
        cache->bInsertAtFront(Row(-1), nullptr);
        cache->MarkDeleted(0);
        cache->MarkComplete();
        // A complete cache asks for nothing past its end, here 200 appended rows and one inserted.
        EXPECT_FALSE(cache->bNeedsFetch(kRows + 1));
        EXPECT_EQ(cache->nFindRow(Row(kRows - 1)), kRows);
        recycle ? cache->Recycle() : cache->Clear();
        EXPECT_EQ(cache->bIsOn(), !recycle);
        cache->SwitchOn();
        EXPECT_TRUE(cache->bNeedsFetch(0));
        EXPECT_EQ(cache->nRowCount(), 0);
        EXPECT_EQ(cache->nFindRow(Row(kRows - 1)), kNoRow);

        // A record of another size shows that the layout is taken afresh, and two live rows show
        // that the mark on row 0 is gone.
        TestRecord wider(TableBuilder(u"w").Column(u"name", ColumnType::Text, 40));
        for (const TextView name : {u"longer than the former record", u"and another"}) {
            cache->nAppendRow(wider.Row({Text(name)}), nullptr);
        }
        EXPECT_EQ(cache->nLiveCount(), 2);
        ASSERT_TRUE(cache->bMoveInRowCache(*loaded, 0, nullptr));
        EXPECT_EQ(wider.Read(u"name", *loaded), u"longer than the former record");
        EXPECT_EQ(cache->nFindRow(*loaded), 0);
        ASSERT_TRUE(cache->bMoveInRowCache(*loaded, 1, nullptr));
        EXPECT_EQ(wider.Read(u"name", *loaded), u"and another");
        cache->Clear();
    }
}

TEST_F(RowCache, FindsRowsByBookmark) {
    const auto bookmarked = [&](int32_t bookmark) {
        // The key is put on a clone, so the shared record stays without one and Row(7) below
        // matches neither keyed row.
        auto row = Row(7).piCloneSnapshot(SnapshotPart::Record, nullptr);
        row->SetSnapshotKey(
            MakeRef<CNatBookmarkKey>(piNewValueObject(nullptr, nullptr, Int(bookmark), nullptr)));
        return row;
    };
    for (const int32_t bookmark : {10, 20}) cache->nAppendRow(*bookmarked(bookmark), nullptr);
    EXPECT_EQ(cache->nFindRow(*bookmarked(20)), 1);
    EXPECT_EQ(cache->nFindRow(Row(7)), kNoRow);
    ASSERT_TRUE(cache->bMoveInRowCache(*loaded, 0, nullptr));
    EXPECT_TRUE(loaded->pGetKey()->bEquals(*bookmarked(10)->pGetKey()));
}

TEST_F(RowCache, AFileReusesTheLowestRowThatNobodyHolds) {
    for (int32_t id = 0; id < 6; ++id) file->AddRefRow(file->nFindOrAddRow(Row(id, Text(u"memo")), nullptr));
    file->AddRefRow(1);
    // Row 1 was held twice and remains held after this. Rows 2 and 5 become free, and kNoRow has
    // no effect.
    for (const int32_t id : {5, 2, 1, kNoRow}) file->ReleaseRow(id);

    EXPECT_EQ(file->nFindOrAddRow(Row(1, Text(u"memo")), nullptr), 1);
    EXPECT_EQ(file->nFindRow(Row(5, Text(u"memo"))), kNoRow);
    // The lowest free row, 2, is taken first and 5 next. Another memo makes a different row here,
    // so id 1 gets a second place.
    EXPECT_EQ(file->nFindOrAddRow(Row(20), nullptr), 2);
    EXPECT_EQ(Load(*file, 2), u"20 NULL");
    EXPECT_EQ(file->nFindOrAddRow(Row(1, Text(u"another memo")), nullptr), 5);

    record->MarkCurrentAsNew();
    // No row is free any more, so the cache grows to row 6, which does take over the record's
    // mark.
    EXPECT_EQ(file->nFindOrAddRow(Row(21), nullptr), 6);
    EXPECT_TRUE(file->bIsDeleted(6));
}

}  // namespace
}  // namespace zdoldb
