/*
 * Exercises the containers on growth, order, lookup and, above all, on what happens while an
 * element is being destroyed. Witness objects carry a callback that runs in their destructor,
 * through which a test can look at or change the container at that moment.
 */
#include "core/containers.h"

#include <gmock/gmock.h>

#include "core/dyn_array.h"
#include "platform/modules.h"
#include "tests/support/services.h"

// AddressSanitizer would end the program at the allocation that a test here wants refused.
ZDOLDB_EXPORT const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace zdoldb {
namespace {

using testing::ElementsAre;

// Runs its callback when the last reference goes, so the callback may refer to the container that
// held it.
struct Witness : CNatRefCounted {
    explicit Witness(std::function<void()> onDestroy = [] {}) : onDestroy(std::move(onDestroy)) {}
    ~Witness() override { onDestroy(); }

    std::function<void()> onDestroy;
};

TEST(DynArray, GrowsByItsStepAndKeepsItsOrder) {
    CNatDynArray<int64_t> array(1);
    // Each insertion goes to the front, so the array ends up as 100, 99, down to 0.
    for (int64_t i = 0; i < 101; ++i) array.Insert(i, 0);
    EXPECT_EQ(array.nCapacity(), 101u);
    // The appended value is an element of the array itself, and this call also has to grow the
    // full array, so the value must outlast the move. Capacity rises by 20 here, not by the step
    // of 1.
    EXPECT_EQ(array.nAppend(array[0]), 101u);
    EXPECT_EQ(array.nCapacity(), 121u);

    while (array.size() > 3) array.Remove(1);
    array.Shrink();
    EXPECT_EQ(array.nCapacity(), 3u);
    EXPECT_THAT(std::vector(array.begin(), array.end()), ElementsAre(100, 0, 100));
}

TEST(DynArray, AFailedGrowthKeepsTheContents) {
    // So many of these exceed any address space.
    using Block = std::array<char, 1 << 16>;
    CNatDynArray<Block> array(1);
    array.nAppend(Block{'x'});
    // Nearly 2^48 bytes are asked for. The old block may be given up only once the new one exists.
    EXPECT_THROW(array.Reserve(UINT32_MAX), std::bad_alloc);
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0][0], 'x');
}

TEST(ObjectArray, ReleasesLastToFirst) {
    std::vector<size_t> sizesSeen;
    {
        CNatObjectArray<Witness> array;
        for (size_t i = 0; i < 3; ++i) {
            array.push_back(MakeRef<Witness>([&, i] {
                // The element has already left the count when its destructor runs: the last of
                // three sees a size of 2.
                EXPECT_EQ(array.size(), i);
                sizesSeen.push_back(i);
            }));
        }
    }
    EXPECT_THAT(sizesSeen, ElementsAre(2, 1, 0));
}

TEST(HashMap, AValuesDestructorMayUseTheMap) {
    CNatIdObjectMap<Witness> map;
    // Destroying the value of one key removes its partner: 7 takes 6 along, and 6 then looks for 7
    // in vain. An entry must therefore be out of the map before its value is released. Two such
    // pairs go, which leaves 46 of 50.
    for (uint64_t key = 0; key < 50; ++key)
        map.Set(key, MakeRef<Witness>([&map, key] { map.bRemove(key ^ 1); }));

    EXPECT_TRUE(map.bRemove(uint64_t{7}));
    EXPECT_FALSE(map.bContains(uint64_t{6}));
    EXPECT_TRUE(map.bRemoveFirstIf([](uint64_t key, auto&) { return key == 8; }));
    EXPECT_EQ(map.size(), 46u);
    map.Clear();
    EXPECT_TRUE(map.empty());
}

TEST(NoCaseStringMap, FindsAKeyInAnyCaseAndAccents) {
    CNoCaseStringMap<Witness> map;
    for (int i = 0; i < 100; ++i) map.Set(FormatText(u"Société %d", i), MakeRef<Witness>());

    Witness* found = map.pFind(TextView(u"SOCIETE 42"));
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(map.bAdd(u"société 42", MakeRef<Witness>()));
    // The same object comes back, so the refused bAdd did not replace it.
    EXPECT_EQ(map.Take(TextView(u"Société 42"))->get(), found);
    EXPECT_EQ(map.pFind(TextView(u"SOCIETE 42")), nullptr);
}

TEST(StringList, SplitsJoinsFindsAndSorts) {
    const CNatStringList list = CNatStringList::Split(u"::é::::b::", u"::");
    EXPECT_THAT(list, ElementsAre(u"", u"é", u"", u"b", u""));
    EXPECT_EQ(list.JoinStrings(u"+"), u"+é++b+");
    // The search starts at index 1 and so passes over the empty item at 0.
    EXPECT_EQ(list.nFind(u"", 1), 2u);
    EXPECT_EQ(list.nFind(u"E"), kNotFound);
    // Unlike nFind, this comparison ignores case and accents, so E matches é.
    EXPECT_EQ(list.nFindHost(u"E"), 1u);
    EXPECT_TRUE(CNatStringList::Split(u"", u",").empty());
    EXPECT_EQ(SortTextLines(u"b\r\nC\r\nA"), u"A\r\nb\r\nC");

    CTextList items;
    for (const TextView item : {u"", u"a", u"b"}) items.AppendItem(item);
    // The leading comma keeps the empty first item.
    EXPECT_EQ(items.text(), u",a,b");
}

TEST(PtrFlagSet, MergesAsIfAbsentObjectsWereFlagged) {
    const int object = 0;
    const auto SetWith = [&](std::optional<bool> flag) {
        CPtrFlagSet<const int> set;
        if (flag) set.Add(&object, *flag);
        return set;
    };
    // An object missing from a set counts as flagged true: a missing one merged with false gives
    // true for Or and false for And.
    const struct {
        std::optional<bool> a, b;
        bool either, both;
    } kCases[] = {
        {false, false, false, false}, {false, true, true, false},         {true, false, true, false},
        {true, true, true, true},     {std::nullopt, false, true, false}, {false, std::nullopt, true, false},
    };
    for (const auto& c : kCases) {
        const auto a = SetWith(c.a), b = SetWith(c.b);
        CPtrFlagSet<const int> either, both;
        either.Merge(MergeMode::Or, &a, &b);
        both.Merge(MergeMode::And, &a, &b);
        EXPECT_EQ(either.bGetFlag(&object), c.either) << &c - kCases;
        EXPECT_EQ(both.bGetFlag(&object), c.both) << &c - kCases;
    }

    auto set = SetWith(false);
    // A null set acts as an empty one, where everything counts as flagged: And changes nothing, Or
    // turns the flag to true.
    set.MergeSet(MergeMode::And, nullptr);
    EXPECT_FALSE(set.bGetFlag(&object));
    set.MergeSet(MergeMode::Or, nullptr);
    EXPECT_TRUE(set.bGetFlag(&object));
}

}  // namespace
}  // namespace zdoldb
