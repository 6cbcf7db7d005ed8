/*
 * Checks an index that keeps cached rows in key order, by building it, changing it and moving its
 * cursor. The fixture holds a record that makes rows, the cache that numbers them from 0, and the
 * index over that cache. Tests append rows first and build afterwards; later additions and
 * removals are reported to the index by explicit calls. Results are cache row numbers, or kNoRow
 * where a move finds nothing.
 */
#include "engine/index/client_index.h"

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/test_record.h"

namespace zdoldb {
namespace {

using enum Direction;

// Runs on a text, which gets the tree, and on a memo, which gets the sorted array.
class ClientIndex : public testing::TestWithParam<ColumnType> {
protected:
    const CNatRecordSnapshot& Row(TextView key, int32_t id) { return record.Row({Text(key), Int(id)}); }

    // Each id equals the row number, read before the append. Rows that a test appended earlier are
    // indexed too, and numbering goes on from them.
    void Build(std::initializer_list<TextView> keys) {
        for (const TextView key : keys) cache->nAppendRow(Row(key, cache->nRowCount()), nullptr);
        ASSERT_TRUE(index->bBuildClientIndex(nullptr));
    }

    int32_t Move(Direction direction, int64_t count = 1) {
        return index->nMoveClientIndex(direction, count, {});
    }

    int32_t Search(Direction direction, const CNatTypedValue& key, KeyMatch match = KeyMatch::Whole) {
        CNatPositionState search;
        search.Set(&record[u"key"].Item(), key, match);
        return index->nMoveClientIndex(direction, 1, search);
    }

    // The optional arguments stand in the reverse order of bSeekClientIndex. Not finding a row
    // still counts as a successful call, so success is expected here and only the finding is
    // returned.
    bool Seek(const CNatRecordSnapshot& row, uint32_t equalRowsBefore = 0, int32_t likelyRow = kNoRow) {
        bool found = false;
        EXPECT_TRUE(index->bSeekClientIndex(row, likelyRow, equalRowsBefore, found, nullptr));
        return found;
    }

    // The key must be the one under which the row is indexed.
    void Delete(int32_t row, TextView key) {
        index->RemoveClientIndexRow(row, Text(key));
        cache->MarkDeleted(row);
    }

    std::vector<int32_t> Walk() {
        std::vector<int32_t> rows;
        for (int32_t row = Move(First); row != kNoRow; row = Move(Next)) rows.push_back(row);
        return rows;
    }

    TestRecord record{TableBuilder(u"t").Column(u"key", GetParam(), 6).Column(u"id", ColumnType::Int32)};
    Ref<CNatRowCache> cache = MakeRef<CNatRowCache>();
    // Initialised from the cache and the record, so it has to be declared after both.
    std::unique_ptr<CClientIndex> index = CClientIndex::Create(*cache, record[u"key"]);
};

INSTANTIATE_TEST_SUITE_P(Both, ClientIndex,
                         testing::Values(ColumnType::UnicodeText, ColumnType::UnicodeMemo));

TEST_P(ClientIndex, AgreesWithASortedVector) {
    std::mt19937 random(7);
    // Lengths 0 to 2 over three characters give 1 + 3 + 9 = 13 possible keys, so 100 rows must
    // contain duplicates.
    const auto randomKey = [&] {
        std::u16string key;
        for (auto length = random() % 3; length > 0; --length) key += u"Ab\u0100"[random() % 3];
        return key;
    };

    // Fewer than 256 rows, added in order, so that both indexes put equal keys in row order.
    std::vector<std::pair<std::u16string, int32_t>> model;
    // The entry is copied before the sort, which would leave a reference on some other entry. Its
    // row number is the cache's next one, so the caller must append that row before adding again.
    const auto add = [&] {
        const auto added = model.emplace_back(randomKey(), cache->nRowCount());
        std::ranges::sort(model);
        return added;
    };
    while (model.size() < 100) {
        const auto [key, row] = add();
        cache->nAppendRow(Row(key, row), nullptr);
    }
    // Deleted before the build, which therefore has to pass over deleted rows.
    cache->MarkDeleted(model.back().second);
    model.pop_back();
    Build({});

    // 100 rows and 150 steps make 250, so the highest row number is 249.
    for (int step = 0; step < 150 && !HasFailure(); ++step) {
        const auto [key, row] = add();
        index->AddClientIndexRow(row, Text(key));
        cache->nAppendRow(Row(key, row), nullptr);

        // The model holds 99 entries when a step starts and 100 here, so the modulus is never
        // zero.
        const auto victim = model.begin() + random() % model.size();
        ASSERT_TRUE(Seek(Row(victim->first, victim->second)));
        ASSERT_EQ(index->nClientIndexRow(), victim->second);
        ASSERT_EQ(index->nClientIndexPosition(), victim - model.begin());
        // The row under the cursor goes, and the next move must start from the gap it leaves.
        // Steps alternate the direction because a move takes the cursor out of that gap.
        Delete(victim->second, victim->first);
        const auto following = model.erase(victim);
        if (step % 2 == 0) {
            EXPECT_EQ(Move(Next), following == model.end() ? kNoRow : following->second);
        } else {
            EXPECT_EQ(Move(Previous), following == model.begin() ? kNoRow : following[-1].second);
        }

        const std::u16string sought = randomKey();
        // These bounds enclose the rows with the sought key. If it is absent, First gives the next
        // higher key and Last the next lower: among "A" and "b", a search for "Ab" gives "b" and
        // "A".
        const auto first = std::ranges::lower_bound(model, std::pair(sought, 0));
        const auto end = std::ranges::lower_bound(model, std::pair(sought, INT32_MAX));
        EXPECT_EQ(Search(First, Text(sought)), first == model.end() ? kNoRow : first->second);
        EXPECT_EQ(Search(Last, Text(sought)), end == model.begin() ? kNoRow : end[-1].second);

        std::vector<int32_t> rows;
        for (const auto& entry : model) rows.push_back(entry.second);
        EXPECT_EQ(Walk(), rows);
    }
}

TEST_P(ClientIndex, IsBuiltInNLogNSteps) {
    constexpr uint64_t kStepsForEachRowAndLevel = 4;
    std::mt19937 random(5);
    for (const int32_t rows : {1'000, 16'000}) {
        cache = MakeRef<CNatRowCache>();
        index = CClientIndex::Create(*cache, record[u"key"]);
        for (int32_t row = 0; row < rows; ++row) {
            std::u16string key;
            for (int length = 0; length < 6; ++length) key += static_cast<char16_t>(u'a' + random() % 26);
            cache->nAppendRow(Row(key, row), nullptr);
        }
        ASSERT_TRUE(index->bBuildClientIndex(nullptr));
        // 1,000 rows have 10 levels and may take 40,000 steps; 16,000 rows have 14 and may take
        // 896,000. Quadratic work would need about 256 million for the latter.
        const uint64_t levels = std::bit_width(static_cast<uint32_t>(rows));
        EXPECT_LE(index->nStepsTaken(), kStepsForEachRowAndLevel * rows * levels) << rows;
    }
}

// The order is a, b, c, or rows 1, 0, 2. Only one row follows row 0, so a move by two fails.
TEST_P(ClientIndex, AMoveThatFallsShortLeavesTheCursor) {
    Build({u"b", u"a", u"c"});
    EXPECT_EQ(Move(Last, 2), 0);
    EXPECT_EQ(Move(Next, 2), kNoRow);
    EXPECT_EQ(Search(First, Text(u"d")), kNoRow);
    EXPECT_EQ(index->nClientIndexRow(), 0);
}

TEST_P(ClientIndex, WithoutRowsNothingIsFound) {
    Build({});
    for (const Direction direction : {First, Last, Next, Previous}) EXPECT_EQ(Move(direction), kNoRow);
    EXPECT_FALSE(Seek(Row(u"a", 0)));
}

// U+0100 lies above the 8-bit characters, so an upper bound of "ab" padded with 0xFF would miss
// row 2.
TEST_P(ClientIndex, ABackwardSearchEndsOnTheLastRowWithThePrefix) {
    Build({u"a", u"ab", u"ab\u0100", u"ac"});
    EXPECT_EQ(Search(Last, CNatTypedValue::FromAnsi("ab"), KeyMatch::Prefix), 2);
    EXPECT_EQ(Search(Last, Text(u"ab")), 1);
}

// A failed seek leaves no current row but keeps a place: between rows 0 and 2 for the deleted row
// 1.
TEST_P(ClientIndex, ARowThatIsGoneIsSoughtWhereItStood) {
    Build({u"k", u"k", u"k", u"z"});
    Delete(1, u"k");
    EXPECT_FALSE(Seek(Row(u"k", 1)));
    EXPECT_EQ(index->nClientIndexRow(), kNoRow);
    EXPECT_EQ(Move(Next), 2);

    // The only row left under a key is not taken for the one sought, and nothing follows the last.
    EXPECT_FALSE(Seek(Row(u"z", 9)));
    Delete(3, u"z");
    EXPECT_FALSE(Seek(Row(u"z", 3)));
    EXPECT_EQ(Move(Next), kNoRow);
    EXPECT_EQ(Move(Previous), 2);
}

// The copies are rows 0 to 2 and "z" is row 3. Skipping two copies gives row 2, a likely row of 1
// wins over the first copy, and skipping three runs past them, so Next reaches "z".
TEST_P(ClientIndex, ChoosesAmongIdenticalRows) {
    for (int copy = 0; copy < 3; ++copy) cache->nAppendRow(Row(u"k", 7), nullptr);
    Build({u"z"});
    EXPECT_TRUE(Seek(Row(u"k", 7), 2));
    EXPECT_EQ(index->nClientIndexRow(), 2);
    EXPECT_TRUE(Seek(Row(u"k", 7), 0, 1));
    EXPECT_EQ(index->nClientIndexRow(), 1);
    EXPECT_FALSE(Seek(Row(u"k", 7), 3));
    EXPECT_EQ(Move(Next), 3);
}

// Once "d" has become "z", row 1 sorts last and nothing would follow it there. Next still gives
// row 2, the neighbour of its old place.
TEST_P(ClientIndex, AChangedRowIsLeftFromItsOldPlace) {
    Build({u"a", u"c", u"e"});
    const auto change = [&](TextView from, TextView to) {
        ASSERT_EQ(Move(First, 2), 1);
        index->RemoveClientIndexRow(1, Text(from));
        index->AddClientIndexRow(1, Text(to));
    };
    change(u"c", u"d");
    EXPECT_EQ(Move(Previous), 0);
    change(u"d", u"z");
    EXPECT_EQ(Move(Next), 2);
}

// Row numbers compare from their lowest byte: 256 is 00 01 and 1 is 01 00, so row 256 comes
// between rows 0 and 1.
TEST(TreeIndex, PutsNullFirstAndEqualKeysInTheOrderOfTheirRowsBytes) {
    TestRecord record(TableBuilder(u"t").Column(u"key", ColumnType::Int32));
    const auto cache = MakeRef<CNatRowCache>();
    for (int row = 0; row < 257; ++row) cache->nAppendRow(record.Row({Int(0)}), nullptr);
    for (const CNatTypedValue& key : {Int(-5), Null()}) cache->nAppendRow(record.Row({key}), nullptr);
    const auto index = CClientIndex::Create(*cache, record[u"key"]);
    ASSERT_TRUE(index->bBuildClientIndex(nullptr));

    for (int64_t ordinal = 1; const int32_t row : {258, 257, 0, 256, 1}) {
        EXPECT_EQ(index->nMoveClientIndex(First, ordinal++, {}), row);
    }
}

}  // namespace
}  // namespace zdoldb
