/*
 * Checks a B-tree of fixed-size entries, a key followed by its data, and the sort that orders
 * entries by their bytes. Entries are written as strings, which small helpers turn into byte views
 * and back. A model makes the same changes to a tree and to a sorted vector and compares count,
 * cursor and contents. Further tests go through finds and skips on six known entries, bound the
 * nodes that one operation visits, and compare the sort with the standard one. The random
 * generators have fixed seeds, so a failure comes back on the next run.
 */
#include "engine/index/btree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/index/entry_sort.h"

namespace zdoldb {
namespace {

// A view and no copy: the text has to outlive it. A temporary passed within a call lasts until
// that call is over.
CBTree::Bytes BytesOf(const std::string& text) { return std::as_bytes(std::span(text)); }

std::string StringOf(CBTree::Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Where each entry of `size` bytes of the text starts.
std::vector<const std::byte*> AddressesOf(const std::string& entries, size_t size) {
    // The addresses point into `entries`, which must stay alive and unchanged while they are used,
    // and whose length must be a multiple of `size`. Twelve characters by 2 give six addresses.
    std::vector<const std::byte*> addresses;
    for (size_t start = 0; start < entries.size(); start += size)
        addresses.push_back(&BytesOf(entries)[start]);
    return addresses;
}

// The entries of `size` bytes at the addresses, one after the other.
std::string JoinedEntries(const std::vector<const std::byte*>& addresses, size_t size) {
    std::string joined;
    for (const std::byte* entry : addresses) joined += StringOf({entry, size});
    return joined;
}

// The letters are consecutive bytes from 0x78 on. Twelve of them reach 0x83 and so cross 0x7F,
// which shows up an order that takes bytes as signed. With 200 the cast wraps past 0xFF to 0x00
// and still gives 200 different bytes.
std::string RandomText(std::mt19937& random, size_t size, int letters) {
    std::string text;
    while (text.size() < size) text += static_cast<char>(0x78 + random() % letters);
    return text;
}

// A tree of keys of 2 bytes and data of 3, and the sorted vector that it must agree with.
struct Model {
    explicit Model(int32_t order) : tree(2, 3, order) {}

    // The number of entries below the given one. A bare key sorts before the entries that begin
    // with it, so its rank is that of the first of them.
    int32_t Rank(const std::string& entry) const {
        return static_cast<int32_t>(std::ranges::lower_bound(entries, entry) - entries.begin());
    }

    void Insert(const std::string& entry) {
        const bool isNew = !std::ranges::binary_search(entries, entry);
        ASSERT_EQ(tree.bBTreeInsert(BytesOf(entry)), isNew);
        // The cursor stays with its entry: one that goes in at or before it pushes it on by one. A
        // cursor past the end stays past the end, since no rank is above the old count.
        if (isNew && Rank(entry) <= cursor) ++cursor;
        if (isNew) entries.insert(entries.begin() + Rank(entry), entry);
    }

    void Delete(const std::string& start) {
        const auto matches = [&](const std::string& entry) { return entry.starts_with(start); };
        // Counted before the entries are erased. If the cursor's own entry goes too, the cursor
        // comes to the next one that is left: at 4, with ranks 2 to 4 deleted, it becomes 2, where
        // the former 5 now is.
        cursor -= static_cast<int32_t>(std::count_if(entries.begin(), entries.begin() + cursor, matches));
        ASSERT_EQ(tree.bBTreeDelete(BytesOf(start)), std::erase_if(entries, matches) > 0);
    }

    void Find(const std::string& key) {
        // A find without options succeeds at the first entry not below the key, so the key itself
        // need not be there. When there is none, the cursor stays.
        const bool found = Rank(key) < std::ssize(entries);
        ASSERT_EQ(tree.bBTreeFind(BytesOf(key)), found);
        // 0xFF is above all letters used with this model, so the key with it appended sorts after
        // its last entry.
        ASSERT_EQ(tree.nUpperBound(BytesOf(key)), Rank(key + '\xFF'));
        if (found) cursor = Rank(key);
    }

    void Check() const {
        ASSERT_EQ(tree.nBTreeCount(), std::ssize(entries));
        ASSERT_EQ(tree.nBTreeRank(), cursor);
        // A cursor equal to the count is past the end, where key and data are both empty.
        ASSERT_EQ(StringOf(tree.BTreeCurrentKey()) + StringOf(tree.BTreeCurrentData()),
                  cursor < std::ssize(entries) ? entries[cursor] : "");
    }

    void CheckAll() const {
        for (int32_t rank = 0; const auto& entry : entries) ASSERT_EQ(StringOf(tree.EntryAt(rank++)), entry);
    }

    CBTree tree;
    std::vector<std::string> entries;
    int32_t cursor = 0;
};

TEST(BTree, AgreesWithASortedVector) {
    for (const int32_t order : {4, 5, CBTree::kDefaultOrder}) {
        std::mt19937 random(order);
        Model model(order);
        for (int count = 0; count < 700; ++count) model.entries.push_back(RandomText(random, 5, 12));
        std::ranges::sort(model.entries);
        // Duplicates have to go, as the tree holds an entry once. `unique` drops neighbours alone,
        // hence the sort before it.
        model.entries.erase(std::unique(model.entries.begin(), model.entries.end()), model.entries.end());
        std::string built;
        for (const auto& entry : model.entries) built += entry;
        model.tree.BTreeBuildSorted(AddressesOf(built, 5));
        // After a build the cursor is past the end.
        model.cursor = static_cast<int32_t>(model.entries.size());

        // The tree grows, shrinks to nothing, and grows again.
        for (const unsigned insertPercent : {75, 5, 80}) {
            // A fatal assertion inside the model returns from that method and not from this loop,
            // so the loop itself asks whether one has failed.
            for (int step = 0; step < 4000 && !testing::Test::HasFailure(); ++step) {
                const std::string entry = RandomText(random, 5, 12);
                if (random() % 100 < insertPercent) {
                    model.Insert(entry);
                } else if (random() % 50 == 0 || model.entries.empty()) {
                    // Two letters are a whole key, so this deletes all its entries at once. It
                    // also serves the empty model, where the tree has to answer false and the
                    // remainder below would divide by zero.
                    model.Delete(entry.substr(0, 2));
                } else {
                    // A copy, because Delete takes a reference and still compares with it while
                    // the erasing moves the vector's elements.
                    model.Delete(std::string(model.entries[random() % model.entries.size()]));
                }
                model.Check();
                if (step % 5 == 0) model.Find(entry.substr(0, 2));
                if (step % 200 == 0) model.CheckAll();
            }
        }
    }
}

TEST(BTree, FindsAndSkips) {
    CBTree tree(1, 1, 4);
    // The ranks are b1 0, b2 1, b3 2, d1 3, f1 4 and f2 5; 6 is past the end.
    const std::string entries = "b1b2b3d1f1f2";
    tree.BTreeBuildSorted(AddressesOf(entries, 2));

    EXPECT_FALSE(tree.bBTreeFind(BytesOf("c"), FindOption::Exact));
    EXPECT_FALSE(tree.bBTreeFind(BytesOf("a"), FindOption::Backward));
    EXPECT_FALSE(tree.bBTreeSeekPair(BytesOf("d2")));
    // Three searches have failed, and the cursor is still where the build left it.
    EXPECT_EQ(tree.nBTreeRank(), 6);
    // Backward takes the last entry not above the key: for "c" that is b3, the last of the three
    // under b.
    EXPECT_TRUE(tree.bBTreeFind(BytesOf("c"), FindOption::Backward));
    EXPECT_EQ(StringOf(tree.BTreeCurrentData()), "3");
    EXPECT_EQ(tree.nBTreeCurrentValueCount(), 3);

    using enum SkipOption;
    // A skip that fails leaves the cursor and tells in `moved` how far it could have gone: from 3
    // by 5 gives 2. Partial goes that far, and PastEnd adds the step to 6. Keys counts keys and
    // stops at the first entry of one: from b2 by 2 leads over d to f1 at 4, and from f2 by -2 to
    // b1 at 0.
    const struct {
        int32_t from, count;
        SkipOptions options;
        bool succeeds;
        int32_t moved, rank;
    } kCases[] = {
        {3, 2, {}, true, 2, 5},       {3, 5, {}, false, 2, 3},
        {3, 5, Partial, true, 2, 5},  {3, 5, Partial | PastEnd, true, 3, 6},
        {5, 1, Partial, false, 0, 5}, {6, 0, {}, false, 0, 6},
        {6, -1, {}, true, -1, 5},     {4, -INT32_MAX, {}, false, -4, 4},
        {1, 2, Keys, true, 2, 4},     {1, 3, Keys, false, 2, 1},
        {5, -2, Keys, true, -2, 0},   {6, -1, Keys, true, -1, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(&c - kCases);
        int32_t moved = 0;
        tree.BTreeGoTo(c.from);
        EXPECT_EQ(tree.bBTreeSkip(c.count, moved, c.options), c.succeeds);
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(tree.nBTreeRank(), c.rank);
    }
}

// A walk along the entries would go through a node for every few of them. These go through a few nodes on
// each level, and with the least order there are as many levels as halvings of the count.
TEST(BTree, GoesThroughAFewNodesOnEachLevel) {
    constexpr int32_t kOrder = 4;
    constexpr int32_t kEntries = 1 << 14;
    constexpr uint64_t kNodesOnEachLevel = 8;
    std::mt19937 random(3);
    const auto randomEntry = [&] { return RandomText(random, 4, 200); };

    CBTree tree(3, 1, kOrder);
    std::vector<std::string> entries;
    while (tree.nBTreeCount() < kEntries) {
        // Entries that the tree refuses as duplicates stay out of the vector, so what is removed
        // later is sure to be in the tree.
        if (std::string entry = randomEntry(); tree.bBTreeInsert(BytesOf(entry))) entries.push_back(entry);
    }

    int32_t moved = 0;
    const struct {
        const char* name;
        std::function<void()> run;
    } kOperations[] = {
        {"find", [&] { tree.bBTreeFind(BytesOf(randomEntry().substr(0, 3))); }},
        {"insert", [&] { tree.bBTreeInsert(BytesOf(randomEntry())); }},
        {"remove",
         [&] {
             // The chosen entry is swapped to the end, so that it can be popped without moving the
             // others.
             std::swap(entries[random() % entries.size()], entries.back());
             tree.bBTreeDelete(BytesOf(entries.back()));
             entries.pop_back();
         }},
        {"rank", [&] { tree.nLowerBound(BytesOf(randomEntry())); }},
        {"go to a rank",
         [&] {
             tree.BTreeGoTo(static_cast<int32_t>(random() % kEntries));
             tree.BTreeCurrentKey();
         }},
        {"skip",
         [&] {
             // From 8192 back to 8191 on. Partial lets a skip that would leave the tree go as far
             // as the end.
             tree.bBTreeSkip(static_cast<int32_t>(random() % kEntries) - kEntries / 2, moved,
                             SkipOption::Partial);
             tree.BTreeCurrentData();
         }},
    };
    // 16384 has a bit width of 15, so an operation may visit 8 * 15 = 120 nodes.
    const uint64_t kLevels = std::bit_width(static_cast<uint32_t>(kEntries));
    for (const auto& operation : kOperations) {
        uint64_t most = 0;
        for (int time = 0; time < 300; ++time) {
            const uint64_t before = tree.nNodesVisited();
            operation.run();
            // The worst of the 300 runs counts, as a mean would hide a single long walk.
            most = std::max(most, tree.nNodesVisited() - before);
        }
        EXPECT_LE(most, kNodesOnEachLevel * kLevels) << operation.name;
    }
}

// Of one letter, all entries are equal; of two, long runs of them share long beginnings.
TEST(EntrySort, SortsEntriesThatShareLongBeginnings) {
    std::mt19937 random(1);
    // Less than a word of eight bytes, exactly one, and two with five bytes over.
    for (const size_t size : {3, 8, 21}) {
        for (const int count : {0, 1, 2, 2000}) {
            for (const int letters : {1, 2}) {
                std::vector<std::string> entries;
                std::string unsorted;
                for (int made = 0; made < count; ++made) {
                    unsorted += entries.emplace_back(RandomText(random, size, letters));
                }
                std::ranges::sort(entries);
                std::string sorted;
                for (const auto& entry : entries) sorted += entry;
                EXPECT_EQ(JoinedEntries(SortEntries(BytesOf(unsorted), size), size), sorted);
            }
        }
    }
}

// Entries that agree up to one byte and differ again after it: only that first byte decides, wherever it
// lies in a word of eight.
TEST(EntrySort, OrdersByTheFirstByteThatDiffers) {
    // Two whole words, and two with a rest of five bytes.
    for (const size_t size : {16, 21}) {
        for (size_t first = 0; first < size; ++first) {
            for (size_t later = first + 1; later < size; ++later) {
                const std::string same(size, 'x');
                std::string bothDiffer = same, laterDiffers = same;
                bothDiffer[first] = bothDiffer[later] = 'y';
                laterDiffers[later] = 'y';
                // The three go in from highest to lowest, so an untouched input fails. With
                // `first` 2 and `later` 9, `laterDiffers` is above `same` through byte 9, and
                // `bothDiffer` is above both through byte 2, which lies in another word.
                const std::string entries = bothDiffer + laterDiffers + same;
                EXPECT_EQ(JoinedEntries(SortEntries(BytesOf(entries), size), size),
                          same + laterDiffers + bothDiffer)
                    << "differing at " << first << " and " << later;
            }
        }
    }
}

}  // namespace
}  // namespace zdoldb
