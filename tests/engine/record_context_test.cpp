/*
 * Tests the record context, which ties a table's columns to their current and original values, and
 * the column values reached through it. Fetch plays the part of a provider: it reads a row and
 * then saves it as the original, and later edits count as modifications against that. The tests
 * cover which columns identify a row or complete an order, how a record is set aside and put back,
 * and when an empty value turns into null.
 */
#include <string>
#include <vector>

#include "core/error_info.h"
#include "tests/engine/test_record.h"
#include "tests/support/temp_folder.h"

namespace zdoldb {
namespace {

using namespace std::string_literals;
constexpr ColumnType kInt = ColumnType::Int32;

// Returned unbuilt, so that a test can add columns of its own.
TableBuilder Notes() {
    return TableBuilder(u"notes").Column(u"id", kInt).Column(u"body", ColumnType::UnicodeMemo);
}

// Stands in for a provider's row. Ordinals count from 0 into fields, and one past the end throws
// from at() instead of giving a value.
struct ProviderRow : IRowSource {
    explicit ProviderRow(std::vector<CNatTypedValue> values) : fields(std::move(values)) {}
    bool bReadRowValues(CNatValue& value, uint32_t ordinal, CNatErrorInfo* error) override {
        return value.bAssignTypedValue(fields.at(ordinal), error);
    }
    std::vector<CNatTypedValue> fields;
};

// The originals are saved after the read, since modification is judged against them. A failed
// assertion leaves only this helper, and the calling test goes on.
void Fetch(TestRecord& record, std::vector<CNatTypedValue> fields) {
    ProviderRow row(std::move(fields));
    ASSERT_TRUE(record->bReadRow(row, nullptr) && record->bSaveOriginalValues(nullptr));
}

TEST(RecordContext, RefusesATableWithoutItems) {
    TestRecord record;
    CNatErrorInfo error;
    EXPECT_FALSE(record->bSetUpRecordContext(*TableBuilder(u"empty").Build(), nullptr, &error));
    EXPECT_EQ(error.nGetLastErrorId(), Err::TableHasNoItems);
    EXPECT_EQ(CNatString(error.pszGetTableName()), u"empty");
}

TEST(RecordContext, ChoosesTheColumnsThatMakeTheOrderTotal) {
    // Builds a table of plain, memo and a, lets describe add to it, and returns the names of the
    // key items in order. A key call applies to the column or composite key just added, so one
    // that opens describe concerns a.
    const auto keyItems = [](auto describe, DbmsKind kind = DbmsKind::Generic) {
        TableBuilder builder(u"t");
        describe(builder.Column(u"plain", kInt).Column(u"memo", ColumnType::TextMemo).Column(u"a", kInt));
        TestRecord record(builder, kind);
        CNatString names;
        for (const auto* column : record->KeyItems()) names.AppendSeparated(u" ", column->pszGetItemName());
        return names;
    };
    // The automatic id is preferred to the primary key on a.
    EXPECT_EQ(keyItems([](auto& t) { t.PrimaryKey().Column(u"id", ColumnType::AutoId64); }), u"id");
    // A unique key on the nullable a may still repeat nulls and cannot make the order total,
    // whereas the mandatory b can.
    EXPECT_EQ(keyItems([](auto& t) { t.UniqueKey().Column(u"b", kInt).NotNull().UniqueKey(); }), u"b");
    // Without a key that suffices, the sortable columns are all taken: the unique b, then the
    // duplicate key a, then plain. The memo is left out.
    EXPECT_EQ(keyItems([](auto& t) { t.NotNull().DuplicateKey().Column(u"b", kInt).UniqueKey(); }),
              u"b a plain");
    // A composite key contributes its parts in key order, b before a, not in column order.
    EXPECT_EQ(keyItems([](auto& t) {
                  t.Column(u"b", kInt).CompositeKey(u"k", {u"b", u"a"}).PrimaryKey();
              }),
              u"b a");
    // The same key, when merely unique, has nullable parts, so plain has to follow.
    EXPECT_EQ(keyItems([](auto& t) {
                  t.Column(u"b", kInt).CompositeKey(u"k", {u"b", u"a"}).UniqueKey();
              }),
              u"b a plain");
}

TEST(RecordContext, AUniqueKeyIdentifiesOnlyWithoutNulls) {
    TestRecord record(TableBuilder(u"t")
                          .Column(u"a", kInt)
                          .UniqueKey()
                          .Column(u"b", kInt)
                          .NotNull()
                          .DuplicateKey()
                          .Column(u"c", kInt)
                          .CompositeKey(u"bc", {u"b", u"c"})
                          .UniqueKey());
    record.Row({Int(1), Int(2), Int(3)});
    EXPECT_EQ(record->pFindIdentifyingColumn(record->CurrentSnapshot()), &record[u"a"]);
    // A null in a stops that key from identifying the row, and the composite key takes over. Once
    // c is null as well, nothing identifies it.
    record.Row({Null(), Int(2), Int(3)});
    EXPECT_EQ(record->pFindIdentifyingColumn(record->CurrentSnapshot()), &record[u"bc"]);
    record.Row({Null(), Int(2), Null()});
    EXPECT_EQ(record->pFindIdentifyingColumn(record->CurrentSnapshot()), nullptr);

    CNatColumnValue* const sort[] = {&record[u"b"], &record[u"c"]};
    // Sorting by b and c covers the unique key bc only if neither part can be null. b is
    // mandatory, but c needs a condition that excludes nulls, which is the entry with false.
    ConditionItems nullMatches;
    EXPECT_FALSE(record->bSortCoversUniqueKey(sort, &nullMatches));
    nullMatches.Add(&record[u"c"], false);
    EXPECT_TRUE(record->bSortCoversUniqueKey(sort, &nullMatches));
}

TEST(RecordContext, PutsBackAllThatAReadOverwrites) {
    TestRecord record(Notes().Column(u"scan", ColumnType::BinaryMemo));
    Fetch(record, {Int(1), Text(u"read"), Null()});
    record[u"body"].bAssignValue(Text(u"edited"), nullptr);
    record[u"scan"].SetFileName(u"scan.png");

    // The kept record has to carry the current values, the original ones, the modified state and
    // the file name, because the next Fetch replaces them.
    KeptRecord kept;
    ASSERT_TRUE(record->bKeepRecord(kept, nullptr));
    Fetch(record, {Int(2), Text(u"other"), Null()});
    EXPECT_FALSE(record[u"body"].bIsModified());
    ASSERT_TRUE(record->bPutBack(kept, nullptr));

    EXPECT_EQ(record.Read(u"id"), u"1");
    EXPECT_EQ(record.Read(u"body"), u"edited");
    EXPECT_EQ(record.Read(u"body", record->OriginalSnapshot()), u"read");
    EXPECT_TRUE(record[u"body"].bIsModified());
    EXPECT_EQ(record[u"scan"].pszGetFileName(), u"scan.png");

    // The edits belong to the values that the original ones replace.
    ASSERT_TRUE(record->bRestoreCurrentValues(nullptr));
    EXPECT_EQ(record.Read(u"body"), u"read");
    // The file name set on scan goes as well, so that column is without a value again.
    EXPECT_FALSE(record[u"body"].bIsModified() || record[u"scan"].bHasValue());
}

TEST(RecordContext, RefusesTheRecordOfAnotherTable) {
    TestRecord record(Notes());
    const auto foreign = MakeRef<CNatRecordBuffer>(*TableBuilder(u"t").Column(u"a", kInt).Build());
    CNatErrorInfo error;
    // The buffer is laid out for another table, so its slots do not belong to these columns.
    EXPECT_FALSE(record->bSetCurrentRecordBuffer(*foreign, &error));
    EXPECT_TRUE(error.bHasError());
}

TEST(RecordContext, DumpsTheRecord) {
    TestRecord record(
        TableBuilder(u"t").Column(u"a", kInt).Column(u"b", kInt).Column(u"c", ColumnType::Text, 3));
    record.Row({Int(5), Null(), Text(u"xy")});
    // The flags run from the highest bit in column order: a and c are present and b is null, which
    // gives 101 and then unused zeros.
    EXPECT_EQ(record->DumpRecord(),
              u"<Record ID> : record values (13 bytes)\n<NullValuesFlags (0=NULL)> : 10100000\n"
              u"<a> = <5>\n<b> = <NULL>\n<c> = <xy>");
}

TEST(ColumnValue, AMemoIsModifiedWhenItsValueDiffers) {
    // The comparison with the value read is case-sensitive, and an empty memo counts as null: ""
    // over "abc" is a change, "" over null is none.
    const struct {
        CNatTypedValue read, assigned;
        bool modified;
        TextView result;
    } kCases[] = {
        {Text(u"abc"), Text(u"abc"), false, u"abc"}, {Text(u"abc"), Text(u"ABC"), true, u"ABC"},
        {Text(u"abc"), Text(u""), true, u"NULL"},    {Text(u"abc"), Null(), true, u"NULL"},
        {Null(), Text(u"abc"), true, u"abc"},        {Null(), Text(u""), false, u"NULL"},
    };
    for (const auto& c : kCases) {
        TestRecord record(Notes());
        Fetch(record, {Int(1), c.read});
        CNatColumnValue& body = record[u"body"];
        // bSyncNullState brings the null state in line with the assigned value, so it runs before
        // presence is checked.
        EXPECT_TRUE(body.bAssignValue(c.assigned, nullptr) && body.bSyncNullState(nullptr));
        EXPECT_EQ(body.bIsModified(), c.modified) << "case " << &c - kCases;
        EXPECT_EQ(record.Read(u"body"), CNatString(c.result));
        EXPECT_EQ(record->CurrentRecord().bIsPresent(body.Item()), c.result != u"NULL");
    }
}

TEST(ColumnValue, AFileFillsANullMemo) {
    const TempFolder folder;
    TestRecord record(Notes());
    CNatColumnValue& body = record[u"body"];
    // The four bytes are "hi" in little-endian UTF-16, the form a UnicodeMemo holds. Naming the
    // file is enough for the memo to stop being null once the state is synced.
    body.SetFileName(folder.Write(u"body.txt", "h\0i\0"s));
    ASSERT_TRUE(body.bSyncNullState(nullptr));
    EXPECT_TRUE(body.bIsModified() && !body.bIsEmptyInRecord());
    EXPECT_EQ(record.Read(u"body"), u"hi");

    // Naming a missing file reports nothing at this point; the failure appears when the value is
    // read.
    body.SetFileName(folder.PathOf(u"missing"));
    EXPECT_EQ(record.Read(u"body"), u"<failed>");
}

TEST(ColumnValue, AWriteThatFailsSaysSo) {
    TestRecord record(Notes());
    Fetch(record, {Int(1), Null()});
    CNatErrorInfo error;
    EXPECT_FALSE(record[u"id"].bWriteValue(Text(u"one"), &error));
    EXPECT_EQ(error.nGetLastErrorId(), Err::ConversionFailed);
    EXPECT_FALSE(record[u"id"].bIsModified());

    // 0 is a value like any other, and it differs from the fetched 1.
    record.Row({Int(0)});
    EXPECT_TRUE(record[u"id"].bIsModified());
}

TEST(ColumnValue, WhatTheDatabaseCannotStoreEmptyBecomesNull) {
    // Oracle does not tell an empty text from null, so a nullable column becomes null while a
    // mandatory one is left as it is. A zero number is not empty. On MySQL an empty date becomes
    // null, and an empty DateTime does so even in a mandatory column.
    const struct {
        DbmsKind kind;
        ColumnType type;
        bool mandatory, becomesNull;
    } kCases[] = {
        {DbmsKind::SqlServer, ColumnType::Text, false, false},
        {DbmsKind::Oracle, ColumnType::Text, false, true},
        {DbmsKind::Oracle, ColumnType::Text, true, false},
        {DbmsKind::Oracle, ColumnType::CountedBinary, false, true},
        {DbmsKind::Oracle, kInt, false, false},
        {DbmsKind::MySql, ColumnType::Date, false, true},
        {DbmsKind::MySql, ColumnType::DateTime, true, true},
    };
    for (const auto& c : kCases) {
        TableBuilder builder(u"t");
        builder.Column(u"a", c.type, 4);
        TestRecord record(c.mandatory ? builder.NotNull() : builder, c.kind);
        // Marks the column present without writing a value, so the slot keeps the blank content of
        // a new record.
        record->CurrentRecord().SetPresent(record[u"a"].Item(), true);
        EXPECT_TRUE(record[u"a"].bSyncNullState(nullptr));
        EXPECT_EQ(!record->CurrentRecord().bIsPresent(record[u"a"].Item()), c.becomesNull)
            << "case " << &c - kCases;
        EXPECT_EQ(record[u"a"].pGetNatValue()->isNull(), c.becomesNull);
    }
}

// A database's description may come after the record has been used, and then decides anew.
TEST(ColumnValue, WhatIsEmptyFollowsTheColumnThatTheDatabaseDescribes) {
    constexpr uint32_t kProviderDateType = 7;  // any number but 0 says that a provider described it
    const auto date = MakeRef<CNatColumnDesc>(ColumnDefinition{.name = u"a", .shape = {ColumnType::Date, 9}});
    date->SetProviderType(kProviderDateType, u"DATE");

    TestRecord record(TableBuilder(u"t").Column(u"a", ColumnType::Text, 9));
    CNatColumnValue& column = record[u"a"];
    ASSERT_TRUE(column.bWriteValue(Text(u""), nullptr));
    EXPECT_FALSE(column.bIsEmptyInRecord());
    // The same blank slot is now judged by the attached description: as a date that a provider
    // described it is empty, as the record's own text column it is not. Passing null goes back to
    // the latter.
    column.SetColumnDesc(date.get());
    EXPECT_TRUE(column.bIsEmptyInRecord());
    column.SetColumnDesc(nullptr);
    EXPECT_FALSE(column.bIsEmptyInRecord());
}

TEST(ColumnValue, MatchesWholeValuesAndPrefixes) {
    TestRecord record(TableBuilder(u"t")
                          .Column(u"name", ColumnType::Text, 5)
                          .Column(u"number", kInt)
                          .Column(u"none", kInt)
                          .CompositeKey(u"key", {u"name", u"number"}));
    // Only two values are given, so the column named none stays null.
    record.Row({Text(u"abc"), Int(258)});
    const auto raw = [](const std::string& bytes) {
        return CNatTypedValue::FromBytes(std::as_bytes(std::span(bytes)));
    };
    // The composite key is compared as raw bytes: 5 for name, padded with zeros, then 258 as 2, 1,
    // 0, 0. Its first 5 bytes alone match as a prefix but not as a whole. Null equals null and
    // does not equal 0.
    const struct {
        TextView column;
        CNatTypedValue value;
        bool whole, prefix;
    } kCases[] = {
        {u"name", CNatTypedValue::FromAnsi("abc"), true, true},
        {u"name", CNatTypedValue::FromAnsi("ab"), false, true},
        {u"name", Text(u"ab"), false, true},
        {u"name", Text(u"abcd"), false, false},
        {u"number", CNatTypedValue::From(258.0), true, true},
        {u"number", Null(), false, false},
        {u"none", Null(), true, true},
        {u"none", Int(0), false, false},
        {u"key", raw("abc\0\0\2\1\0\0"s), true, true},
        {u"key", raw("abc\0\0"s), false, true},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(record[c.column].bValueEquals(c.value, KeyMatch::Whole, nullptr), c.whole)
            << "case " << &c - kCases;
        EXPECT_EQ(record[c.column].bValueEquals(c.value, KeyMatch::Prefix, nullptr), c.prefix)
            << "case " << &c - kCases;
    }
}

}  // namespace
}  // namespace zdoldb
