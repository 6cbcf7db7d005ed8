/*
 * Checks the descriptions of columns and tables: types, names, keys, record layout and reference
 * counts. Tables are put together by hand from NewColumn, by TableBuilder, or from the analysis of
 * a query selected through TestRecord. Most tests then compare the names of items or keys joined
 * into one string, which covers their number and order as well. In a table assembled by hand, the
 * items come first, then the key components, then the layout.
 */
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/error_info.h"
#include "tests/engine/test_record.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

using enum ColumnType;
using Fold = CNatColumnDesc::Fold;
constexpr ColumnType kText = ColumnType::Text;

// With kUnnumbered the table gives the column its position when it is added.
Ref<CNatColumnDesc> NewColumn(TextView name, ColumnShape shape = {Int32, 4}, int32_t ordinal = kUnnumbered) {
    return MakeRef<CNatColumnDesc>(ColumnDefinition{.name = name, .shape = shape, .ordinal = ordinal});
}

CNatString NamesOf(std::span<const Ref<CNatColumnDesc>> items) {
    CNatString names;
    for (const auto& item : items) names.AppendSeparated(u" ", item->pszGetName());
    return names;
}

// Adopt takes over the reference that the call returns. The name is copied into the result before
// the temporary lets the item go.
CNatString IdentifyingName(const ITableDesc& table) {
    return HostRef<IItemDesc>::Adopt(table.piGetIdentifyingItem())->pszGetName();
}

// Ordinals run from 0 for id to 3 for notes. Each call builds a separate table, so items of two
// calls match by their names and not by identity.
HostRef<ITableDesc> People() {
    return TableBuilder(u"people")
        .Column(u"id", AutoId32)
        .PrimaryKey()
        .Column(u"name", UnicodeText, 9)
        .DuplicateKey()
        .Column(u"age", Int32)
        .Column(u"notes", UnicodeMemo)
        .Build();
}

TEST(ColumnShape, ANumberGetsTheSmallestTypeThatHoldsItsDigits) {
    // A type is chosen so that the digits fit: 99 fits Int8, 9999 fits Int16 and 999,999,999 fits
    // Int32. With two decimals, 10 digits still give Currency and 11 give Decimal. Too many
    // digits, or a count of zero or less without a usable scale, end in Double.
    const struct {
        int32_t digits, decimals;
        ColumnShape shape;
    } kCases[] = {
        {2, 0, {Int8, 1}},
        {4, 0, {Int16, 2}},
        {9, 0, {Int32, 4}},
        {19, 0, {Int64, 8}},
        {20, 0, {Decimal, 9, 20, 0}},
        {10, 2, {Currency, 10}},
        {11, 2, {Decimal, 6, 11, 2}},
        {0, 7, {Decimal, 4, 0, 7}},
        {28, 10, {Decimal, 16, 28, 10}},
        {30, 10, {Double, 8}},
        {0, 0, {Double, 8}},
        {-1, 2, {Double, 8}},
    };
    for (const auto& c : kCases) EXPECT_EQ(GetNumericColumnType(c.digits, c.decimals), c.shape) << c.digits;
}

TEST(ColumnDesc, AcceptsTheItemsWhoseValuesFit) {
    // The column receives and the item supplies, so the pair is not symmetric: Int64 takes Int16,
    // but Int32 refuses Double. A text one longer than the column is refused, as are three
    // decimals for a column with two. The fold works both ways: it lets a Unicode memo into an
    // 8-bit one and keeps an 8-bit text out of a Unicode column.
    const struct {
        ColumnShape column, item;
        Fold fold;
        bool accepted;
    } kCases[] = {
        {{kText, 11}, {kText, 11}, Fold::No, true},
        {{kText, 11}, {kText, 12}, Fold::No, false},
        {{UnicodeText, 40}, {kText, 21}, Fold::No, true},
        {{UnicodeText, 40}, {kText, 21}, Fold::UnicodeTo8Bit, false},
        {{TextMemo, 8}, {UnicodeMemo, 8}, Fold::No, false},
        {{TextMemo, 8}, {UnicodeMemo, 8}, Fold::UnicodeTo8Bit, true},
        {{Decimal, 6, 10, 2}, {Int32, 4}, Fold::No, true},
        {{Decimal, 6, 10, 2}, {Int64, 8}, Fold::No, false},
        {{Decimal, 6, 10, 2}, {Decimal, 6, 9, 3}, Fold::No, false},
        {{Int64, 8}, {Int16, 2}, Fold::No, true},
        {{Int32, 4}, {Double, 8}, Fold::No, false},
        {{Date, 9}, {DateTime, 8}, Fold::No, true},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(NewColumn(u"a", c.column)->bAcceptsItemType(*NewColumn(u"b", c.item), c.fold), c.accepted)
            << "case " << &c - kCases;
    }
}

TEST(ColumnDesc, OutlivesWhicheverSideLetsGoFirst) {
    HostRef<ITableDesc> table = People();
    const HostRef<IItemDesc> name = ItemOf(*table, u"NAME");
    // A raw pointer whose reference the next line gives back. The count stays at 0 on a further
    // Release, and the item remains readable because the table still owns it, so it is not used
    // once the table is gone.
    IItemDesc* age = table->piGetItem(2);
    EXPECT_EQ(age->Release(), 0u);
    EXPECT_EQ(age->Release(), 0u);
    EXPECT_EQ(age->nGetOrdinal(), 2);
    // From here the reference in name alone keeps the item alive.
    table = nullptr;
    EXPECT_EQ(name->nGetDataSize(0), 9u);
}

TEST(ColumnDesc, IsCountedFromSeveralThreads) {
    const HostRef<ITableDesc> table = People();
    {
        // The block ends by joining the threads, so their 200,000 pairs of get and release are
        // complete before the count is read. A lost decrement would leave it above 0.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            threads.emplace_back([&] {
                for (int turn = 0; turn < 50'000; ++turn) table->piGetItem(0)->Release();
            });
        }
    }
    EXPECT_EQ(table->piGetItem(0)->Release(), 0u);
}

TEST(TableDesc, NamesAndNumbersItsItems) {
    const auto table = MakeRef<CNatTableDesc>(nullptr);
    // Unnamed columns are called Expr1000, and a name already taken, regardless of case, gets a
    // number from 2 on. The second unnamed one thus becomes Expr10002, which is Expr1000 followed
    // by 2.
    for (const TextView name : {u"", u"", u"NAME", u"name", u"NAME"}) table->AddItem(NewColumn(name));
    // Ordinal 0 puts this column in front, so the five others move up by one and must be
    // renumbered.
    table->AddItem(NewColumn(u"first", {Int32, 4}, 0));

    EXPECT_EQ(NamesOf(table->Items()), u"first Expr1000 Expr10002 NAME name2 NAME3");
    for (int32_t ordinal = 0; const auto& item : table->Items()) EXPECT_EQ(item->nGetOrdinal(), ordinal++);
    // Six items have ordinals 0 to 5, so 6 is the first one out of range.
    EXPECT_EQ(table->piGetItem(6), nullptr);
    EXPECT_EQ(table->piFindItem(nullptr), nullptr);
}

TEST(TableDesc, ACompositeKeyTakesNoRoomBeforeAColumn) {
    const auto table = MakeRef<CNatTableDesc>(nullptr);
    const auto key = NewColumn(u"key", {CountedBinary, 0});
    key->SetKeyProperties(kUnnumbered, KeyFlag::Composite | KeyFlag::Duplicates);
    for (const auto& item : {NewColumn(u"a"), key, NewColumn(u"b")}) table->AddItem(item);
    // Components are taken from the table's own items, which therefore have to be added before.
    key->AddKeyComponent(table->Items()[0]);
    key->AddKeyComponent(table->Items()[2]);
    table->ComputeRecordLayout();

    // Two Int32 columns of 4 bytes make 8, and b starts at 4 directly after a, as if the key
    // between them were not there.
    EXPECT_EQ(table->nGetRecordSize(), 8u);
    EXPECT_EQ(table->nGetTotalSize(), 16u);
    EXPECT_EQ(table->pFindItem(u"b")->nGetOffset(0), 4);

    TestRecord record;
    ASSERT_TRUE(record->bSetUpRecordContext(*table, nullptr, nullptr));
    // As an item b has ordinal 2, but the composite key gets no column in the record, so b is
    // column 1 there.
    EXPECT_EQ(record[u"b"].nGetOrdinal(), 1u);
}

TEST(TableDesc, IdentifiesRowsByItsBestKey) {
    // The modifiers that describe calls first belong to column a, the last one added before it
    // runs. The memo in front is there to be passed over.
    const auto identifying = [](auto describe) {
        TableBuilder builder(u"t");
        describe(builder.Column(u"memo", TextMemo).Column(u"a", Int32));
        return IdentifyingName(*builder.Build());
    };
    // Without keys, the first column that is no memo serves. A primary key beats a unique one, and
    // a unique key that is NOT NULL beats one that may be null. Among duplicate keys NOT NULL
    // makes no difference, and the first is taken.
    EXPECT_EQ(identifying([](TableBuilder&) {}), u"a");
    EXPECT_EQ(identifying([](TableBuilder& t) { t.NotNull().UniqueKey().Column(u"b", Int32).PrimaryKey(); }),
              u"b");
    EXPECT_EQ(identifying([](TableBuilder& t) { t.UniqueKey().Column(u"b", Int32).NotNull().UniqueKey(); }),
              u"b");
    EXPECT_EQ(
        identifying([](TableBuilder& t) { t.DuplicateKey().Column(u"b", Int32).NotNull().DuplicateKey(); }),
        u"a");
}

TEST(TableDesc, ReportsTheFirstColumnThatItLacks) {
    const auto found = MakeRef<CNatTableDesc>(nullptr);
    // These are Int32 columns in another order, and ID differs in case, so the check goes by name
    // alone and ignores case, type and position.
    for (const TextView name : {u"ID", u"name", u"notes"}) found->AddItem(NewColumn(name));
    CNatErrorInfo error;
    EXPECT_FALSE(found->bHasAllColumnsOf(*People(), &error));
    EXPECT_EQ(error.nGetLastErrorId(), Err::ItemMissing);
    EXPECT_NE(TextOf(error.pszGetFullText()).find(u"age"), kNotFound);

    found->AddItem(NewColumn(u"age"));
    EXPECT_TRUE(found->bHasAllColumnsOf(*People(), nullptr));
}

TEST(TableDesc, AQueryOnOneTableKeepsItsKeys) {
    TestRecord record;
    const CNatTableDesc& result =
        record.Select(u"SELECT age + 1 AS next, id AS number, name, notes FROM people", People());

    EXPECT_EQ(NamesOf(result.Items()), u"next number name notes");
    EXPECT_EQ(NamesOf(result.Keys()), u"number name");
    EXPECT_EQ(result.nGetMemoCount(), 1u);
    EXPECT_EQ(IdentifyingName(result), u"number");
    EXPECT_TRUE(record[u"next"].bIsComputedColumn());
    EXPECT_TRUE(record[u"number"].bIsAutoIncrement());
    // The source column is found under its alias, and its qualified name still refers to the
    // table.
    EXPECT_EQ(record->piFindColumnForItem(*ItemOf(*People(), u"id")), &record[u"number"]);
    EXPECT_EQ(*record[u"number"].pszGetQualifiedName(nullptr), uR"("people"."id")");

    // The clone makes a key of next, number and name, but not of the memo notes, hence 3. The
    // result itself must stay as it was, which the last line checks.
    const Ref<CNatTableDesc> forRuntime = result.piClone(CNatTableDesc::CloneKeys::AllColumns);
    EXPECT_EQ(forRuntime->nGetKeyCount(), 3u);
    EXPECT_EQ(forRuntime->nGetRecordSize(), result.nGetRecordSize());
    EXPECT_FALSE(result.pFindItem(u"next")->bIsKey());
}

TEST(TableDesc, NothingOfAJoinIsUnique) {
    TestRecord record;
    // In a join one person can appear in several rows, so id is demoted from primary key to
    // duplicate key and from AutoId32 to plain Int32. Its source table is the alias a.
    CNatTableDesc& result =
        record.Select(u"SELECT a.id, b.name FROM people a, people b ORDER BY b.name DESC", People());

    // The second pass updates the items that the first has added.
    for (int pass = 0; pass < 2; ++pass) {
        // Looked up again in each pass, so that it shows the state after the refresh.
        const CNatColumnDesc& id = *result.pFindItem(u"id");
        EXPECT_FALSE(bIsUniqueKeyItem(id));
        EXPECT_TRUE(id.bIsDuplicateKey());
        EXPECT_EQ(id.nGetTypeCode(), Int32);
        EXPECT_EQ(CNatString(id.pszGetSourceTable()), u"a");
        EXPECT_EQ(NamesOf(result.Keys()), u"id name");
        EXPECT_EQ(IdentifyingName(result), u"name");
        EXPECT_TRUE(result.pFindItem(u"name")->bIsDescending(kWholeKey));
        result.RefreshFromQuery(*record->pGetQuerySnapshot());
    }
    EXPECT_TRUE(record->bQuerySortsDescending(record[u"name"]));
}

TEST(TableBuilder, PutsCompositeKeysLastAndRefusesNonsense) {
    // The key ab is declared before c but placed after it, at ordinal 3. Its components count from
    // 1, while kWholeKey refers to the key as a whole. As the primary key it cannot be null.
    const auto table = TableBuilder(u"t")
                           .Column(u"a", Int32)
                           .Column(u"b", kText, 10)
                           .CompositeKey(u"ab", {u"a", {u"b", SortOrder::Descending}})
                           .PrimaryKey()
                           .Column(u"c", Int32)
                           .Build();
    const HostRef<IItemDesc> key = ItemOf(*table, u"ab");
    EXPECT_EQ(key->nGetOrdinal(), 3);
    EXPECT_TRUE(key->bIsAscending(1) && key->bIsDescending(2));
    EXPECT_FALSE(bItemMayBeNull(*key));

    // Refused are a modifier with no column before it, a text without a length, a name that
    // differs only in case, and a composite key over an unknown column.
    EXPECT_THROW(TableBuilder(u"t").NotNull(), std::invalid_argument);
    EXPECT_THROW(TableBuilder(u"t").Column(u"a", kText), std::invalid_argument);
    EXPECT_THROW(TableBuilder(u"t").Column(u"a", Int32).Column(u"A", Int32), std::invalid_argument);
    EXPECT_THROW(TableBuilder(u"t").Column(u"a", Int32).CompositeKey(u"k", {u"a", u"b"}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace zdoldb
