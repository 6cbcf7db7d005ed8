/*
 * Exercises CNatValue, which converts, stores, compares and reads values in a caller's buffer, a
 * buffer of its own or embedded storage. Most tests build a Slot, store through its value and then
 * look at the raw bytes behind it, or change those bytes directly and read through the value. The
 * Slot ties together the memory, the connection context and the descriptor, and checks its guard
 * bytes when it is destroyed. Values made by piEmbedded have no slot or context and serve as the
 * other side of assignments and comparisons.
 */
#include "values/value.h"

#include <gtest/gtest.h>

#include "engine/description/column_desc.h"
#include "engine/record/record_buffer.h"
#include "host/table_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/values.h"

namespace zdoldb {
namespace {

using enum TypeCode;
using namespace std::string_literals;

// Plays the connection for a value. Tests change its fields after the value has been created, so
// the value has to ask for the code page and the decimal rule when it needs them.
struct Context final : CNatValueContext {
    CodePage nGetHostCodePage() const override { return page; }
    bool bColumnShapesDecimals() const override { return columnShapesDecimals; }
    void AddInfoToError(CXError& error) const override { error.AppendExtraText(u"the connection"); }

    CodePage page = CodePage::Western;
    bool columnShapesDecimals = false;
};

// The fixed names matter: the conversion error test expects them back, joined as "tableitem".
Ref<CNatColumnDesc> piItem(ColumnShape shape) {
    return MakeRef<CNatColumnDesc>(ColumnDefinition{.name = u"item", .tableName = u"table", .shape = shape});
}

// A value buffer on a slot that lies at an odd address and still holds another row.
struct Slot {
    // One guard byte lies on each side: a shape of size 4 gives six '#' characters, and the value
    // sees only those at 1 to 4. A slot byte that a store skips still reads '#'.
    explicit Slot(ColumnShape shape) : memory(shape.size + 2, '#') {
        value->AttachBuffer(std::as_writable_bytes(std::span(memory)).subspan(1, shape.size));
        // One descriptor serves as both item and column. This local reference ends with the
        // constructor while tests go on using the item, so the value has to hold a reference of
        // its own.
        const Ref<CNatColumnDesc> item = piItem(shape);
        value->AttachItem(item.get(), item.get());
    }
    // Runs at the end of each case, so a write just before or just after the slot fails the test
    // even if the slot itself looks right.
    ~Slot() { EXPECT_TRUE(memory.front() == '#' && memory.back() == '#'); }

    std::string bytes() const { return memory.substr(1, memory.size() - 2); }
    // Writes behind the value's back, without telling it. There is no length check, so the bytes
    // must fit the slot or they run into the guard.
    void Overwrite(const std::string& bytes) { bytes.copy(&memory[1], bytes.size()); }

    // The value keeps a view into this string, so it is declared first and destroyed last. A Slot
    // must not be copied or moved: a short string may keep its characters inside the object, and
    // the view would still point at the old one.
    std::string memory;
    // Has to come before value, whose initializer passes this context on.
    Ref<Context> context = MakeRef<Context>();
    Ref<CNatValue> value = MakeRef<CNatValue>(context.get());
};

// Sets the type before assigning, so that the value takes on the type of the argument and no
// conversion comes between the two.
Ref<CNatValue> piEmbedded(const CNatTypedValue& typed) {
    const auto value = MakeRef<CNatValue>(nullptr);
    value->SetEmbedded(typed.type());
    EXPECT_TRUE(value->bAssignTypedValue(typed, nullptr));
    return value;
}

// Text keeps room for a terminator: four bytes hold "abc" of "abcdef", and six bytes of
// UnicodeText hold two 16-bit units. The euro sign is one byte, 0x80, in the Western page, so
// "€bcdef" still keeps three characters. A Character column keeps a single character and fills the
// rest with zeros.
TEST(ValueBuffer, AStoreConvertsCutsAndWritesTheWholeSlot) {
    // Numbers lie low byte first: 258 is 0x0102 and starts 02 01. CountedBinary puts a two-byte
    // count before its data, so four bytes hold two of the four given. Scale 1 turns -0.14 into
    // -0.1, stored as -1, or FF FF. The time "0000012" is 1.2 seconds, which is 1200 or 0x04B0
    // milliseconds in the second half of the DateTime slot. A Boolean is true if a byte other than
    // the first is set, and is stored as 1.
    const struct {
        ColumnShape column;
        CNatTypedValue source;
        std::string slot;
        TextView read;
    } kCases[] = {
        {{ColumnType::Text, 4}, CNatTypedValue::FromAnsi("abcdef"), "abc\0"s, u"abc"},
        {{ColumnType::Text, 4}, CNatTypedValue::FromText(u"€"), "\x80\0\0\0"s, u"€"},
        {{ColumnType::Text, 4},
         CNatTypedValue::FromText(u"€bcdef"),
         "\x80"
         "bc\0"s,
         u"€bc"},
        {{ColumnType::Text, 3}, CNatTypedValue::FromText(u""), "\0\0\0"s, u""},
        {{ColumnType::Text, 4}, CNatTypedValue::From(-1.5), "-1.\0"s, u"-1."},
        {{ColumnType::UnicodeText, 6}, CNatTypedValue::FromText(u"abc", WideText), "a\0b\0\0\0"s, u"ab"},
        {{ColumnType::UnicodeText, 6}, CNatTypedValue::FromAnsi("\x80"), "\xAC\x20\0\0\0\0"s, u"€"},
        {{ColumnType::UnicodeText, 6}, CNatTypedValue::FromAnsi("abc"), "a\0b\0\0\0"s, u"ab"},
        {{ColumnType::Character, 1}, CNatTypedValue::FromAnsi("x", AnsiChar), "x", u"x"},
        {{ColumnType::Character, 1}, CNatTypedValue::FromText(u"éa"), "\xE9", u"é"},
        {{ColumnType::Character, 3}, CNatTypedValue::FromText(u"éa"), "\xE9\0\0"s, u"é"},
        {{ColumnType::Character, 3}, CNatTypedValue::FromAnsi("xyz"), "x\0\0"s, u"x"},
        {{ColumnType::Boolean, 1}, CNatTypedValue::FromBytes(BytesOf("\0\2"s), Boolean), "\1", u"1"},
        {{ColumnType::Int16, 2}, CNatTypedValue::FromText(u"-2"), "\xFE\xFF", u"-2"},
        {{ColumnType::Type25, 8}, ValueOf(Decimal, u"258"), "\2\1\0\0\0\0\0\0"s, u"258"},
        {{ColumnType::Decimal, 2, 2, 1}, CNatTypedValue::From(-0.14), "\xFF\xFF", u"-0.1"},
        {{ColumnType::CountedBinary, 6}, CNatTypedValue::FromBytes(BytesOf("a\0"s)), "\2\0a\0\0\0"s, u"a"},
        {{ColumnType::CountedBinary, 4}, CNatTypedValue::FromBytes(BytesOf("a\0b\0"s)), "\2\0a\0"s, u"a"},
        {{ColumnType::Date, 9}, ValueOf(DateTime, u"202403011011"), "20240301\0"s, u"20240301"},
        {{ColumnType::Time, 5}, ValueOf(DateTime, u"202403011011"), "1011\0"s, u"1011"},
        {{ColumnType::DateTime, 8},
         CNatTypedValue::FromAnsi("0000012", AnsiTimeText),
         "\0\0\0\0\xB0\4\0\0"s,
         u"00000000000001200"},
        {{ColumnType::Int16, 2}, CNatTypedValue::Null(VmString), "\0\0"s, u"<NULL>"},
    };
    for (const auto& [column, source, bytes, read] : kCases) {
        SCOPED_TRACE(testing::PrintToString(source));
        Slot slot(column);
        // Starts with the opposite null state, so a store that forgets to set or clear the flag is
        // noticed in the text read back.
        slot.value->typed().SetNullFlag(!source.isNull());
        ASSERT_TRUE(slot.value->bAssignTypedValue(source, nullptr));
        EXPECT_EQ(slot.bytes(), bytes);
        EXPECT_EQ(slot.value->type(), nValueTypeOfColumnType(column.type));
        EXPECT_EQ(slot.value->GetText(), read);
    }
}

TEST(ValueBuffer, WhatDoesNotConvertIsReportedAndLeavesTheSlot) {
    // 1234 is beyond an Int8, "1234x" is not wholly a number, and the decimal has too few digits
    // for 1234. Every source contains "1234" because the message is searched for it.
    const std::pair<ColumnShape, CNatTypedValue> kCases[] = {
        {{ColumnType::Int8, 1}, CNatTypedValue::From(int32_t{1234})},
        {{ColumnType::Double, 8}, CNatTypedValue::FromText(u"1234x")},
        {{ColumnType::Decimal, 2, 3, 1}, CNatTypedValue::From(int32_t{1234})},
    };
    for (const auto& [column, source] : kCases) {
        Slot slot(column);
        CNatErrorInfo error;
        EXPECT_FALSE(slot.value->bAssignTypedValue(source, &error));
        // Still all '#': the conversion has to succeed before the first byte of the slot is
        // written.
        EXPECT_EQ(slot.bytes(), std::string(column.size, '#'));
        EXPECT_EQ(error.error().nGetId(), Err::ConversionFailed);
        EXPECT_NE(CNatString(error.error().pszGetMessage()).nFind(u"1234"), kNotFound);
        EXPECT_NE(CNatString(error.error().pszGetExtraText()).nFind(u"=12.3"), kNotFound);
        // This part comes from Context::AddInfoToError, so the value must consult its context
        // while it reports the failure.
        EXPECT_NE(CNatString(error.error().pszGetExtraText()).nFind(u"the connection"), kNotFound);
        EXPECT_EQ(Concat(error.pszGetTableName(), error.pszGetItemName()), u"tableitem");
    }
}

TEST(ValueBuffer, TextFollowsTheCodePageOfTheConnection) {
    // The input is "é" in UTF-8, C3 A9. A Western connection stores it as the single byte E9, a
    // UTF-8 connection keeps both bytes, and zeros fill the slot.
    for (const auto& [page, stored] :
         {std::pair(CodePage::Western, "\xE9\0\0\0"s), {CodePage::Utf8, "\xC3\xA9\0\0"s}}) {
        Slot slot({ColumnType::Text, 4});
        slot.context->page = page;
        EXPECT_TRUE(slot.value->bStoreAnsiText("\xC3\xA9", CodePage::Utf8, nullptr));
        EXPECT_EQ(slot.bytes(), stored);

        // The same value now uses embedded storage, which has no slot to fill. The c_str()
        // comparison therefore stops at the first zero and leaves out the padding in stored.
        slot.value->SetEmbedded(AnsiText);
        EXPECT_TRUE(slot.value->bStoreAnsiText("\xC3\xA9", CodePage::Utf8, nullptr));
        EXPECT_EQ(slot.value->typed().ansiText(), stored.c_str());
        EXPECT_TRUE(slot.value->bStoreWideText(u"é", nullptr));
        EXPECT_EQ(slot.value->typed().ansiText(), stored.c_str());
    }

    Slot slot({ColumnType::Text, 4});
    // With this page number the store still returns true, and the slot holds an empty text instead
    // of the old row.
    slot.context->page = CodePage{12345};
    EXPECT_TRUE(slot.value->bStoreWideText(u"é", nullptr));
    EXPECT_EQ(slot.bytes(), "\0\0\0\0"s);
}

TEST(ValueBuffer, ASystemTimeTakesTheFormOfItsSlotOnEveryRow) {
    // The third member is the day of the week, which appears in none of the expected texts; the
    // day of the month is the 1.
    const SYSTEMTIME time{2024, 3, 0, 1, 10, 11, 12, 345};
    // The slot size, less one byte for the terminator, picks the form: four digits for hours and
    // minutes, six with seconds, eight with hundredths, nine with milliseconds. Hundredths are
    // cut, so 345 ms gives 34. Twenty bytes take the date and time with a space between.
    for (const auto& [size, text] : {std::pair(5u, u"1011"),
                                     {7u, u"101112"},
                                     {9u, u"10111234"},
                                     {10u, u"101112345"},
                                     {20u, u"20240301 101112"}}) {
        Slot slot({ColumnType::Text, size});
        // The second pass stores into a value that was already used, so the form chosen for the
        // first row must not change the next.
        for (int row = 0; row < 2; ++row) {
            EXPECT_TRUE(slot.value->bSetFromSystemTime(time, nullptr));
            EXPECT_EQ(slot.value->GetText(), text);
        }
    }
}

TEST(ValueBuffer, ADateTimeKeepsDigitsInADateOrTimeColumn) {
    // The slot keeps just the digits its column has room for, and the rest reads back as zeros.
    // Nine bytes of Time hold 10111234, so 12.345 seconds return as 12.340.
    const struct {
        ColumnShape column;
        std::string slot;
        TextView read;
    } kCases[] = {
        {{ColumnType::Date, 9}, "20240301\0"s, u"20240301000000000"},
        {{ColumnType::Time, 9}, "10111234\0"s, u"00000000101112340"},
    };
    for (const auto& [column, bytes, read] : kCases) {
        Slot slot(column);
        // Makes the value a DateTime over a Date or Time column; this is why it reads back as 17
        // digits and not as the column's own shorter text.
        slot.value->typed().SetType(DateTime);
        ASSERT_TRUE(slot.value->bAssignTypedValue(ValueOf(DateTime, u"20240301101112345"), nullptr));
        EXPECT_EQ(slot.bytes(), bytes);
        EXPECT_EQ(slot.value->GetText(), read);
    }
}

TEST(ValueBuffer, ReadsWhatTheRuntimeWroteAndNoFurtherThanTheSlot) {
    Slot text({ColumnType::Text, 4});
    text.value->bStoreWideText(u"a", nullptr);
    // Fills all four bytes and leaves no terminator. The read must stop at the end of the slot,
    // before the guard '#', and must not return the "a" stored earlier.
    text.Overwrite("abcd");
    EXPECT_EQ(text.value->GetText(), u"abcd");
    EXPECT_FALSE(text.value->bEquals(*piEmbedded(CNatTypedValue::FromAnsi("a"))));

    Slot counted({ColumnType::CountedBinary, 4});
    // The count says 65535, but only two bytes follow it in the slot, so the length is limited to
    // those two.
    counted.Overwrite("\xFF\xFFxy");
    EXPECT_EQ(StringOf(counted.value->bytes()), "xy");

    // The slot is smaller than the two-byte count itself. The store may write one byte only, which
    // the guard check confirms, and the length is the size of the slot.
    Slot shorterThanItsCount({ColumnType::CountedBinary, 1});
    shorterThanItsCount.value->bStoreRawBytes(BytesOf("xy"), nullptr);
    EXPECT_EQ(shorterThanItsCount.value->nGetLength(), 1u);
}

TEST(ValueBuffer, PlainBytesAreNeverTakenForAnObject) {
    Slot slot({ColumnType::Converted32, 4});
    // 0x41 is 'A', so the slot is full of bytes that could pass for a handle. Reading it as a
    // typed value has to fail all the same.
    EXPECT_TRUE(slot.value->bSetI32(0x41414141, nullptr));
    EXPECT_EQ(slot.bytes(), "AAAA");
    CNatTypedValue read;
    EXPECT_FALSE(slot.value->bReadTypedValue(read));
    EXPECT_FALSE(slot.value->bAssignTypedValue(CNatTypedValue(HostObject135), nullptr));

    CNatErrorInfo error;
    slot.value->SetEmbedded(HostObject136);
    // Eight bytes are as wide as a 64-bit pointer, yet raw bytes must not convert to an object
    // type.
    EXPECT_FALSE(slot.value->bAssignTypedValue(CNatTypedValue::FromBytes(BytesOf("AAAAAAAA")), &error));
    EXPECT_EQ(error.error().nGetId(), Err::ConversionFailed);
}

TEST(ValueBuffer, WithoutStorageNothingIsStored) {
    // Neither mode has a buffer here, and the stores still return true. A true result alone
    // therefore does not prove that anything was written.
    for (const StorageMode mode : {StorageMode::None, StorageMode::ByReference}) {
        // Covers a value without a type, one whose type is text like the source, and one that
        // would need a conversion.
        for (const TypeCode type : {None, VmString, Int32}) {
            const auto value = MakeRef<CNatValue>(nullptr);
            value->Reset(mode);
            value->typed().SetType(type);
            EXPECT_TRUE(value->bStoreWideText(u"1", nullptr));
            EXPECT_TRUE(value->bAssignTypedValue(CNatTypedValue::FromText(u"1", WideText), nullptr));
            EXPECT_TRUE(value->bytes().empty());
        }
    }
}

TEST(ValueBuffer, AssigningCarriesTheValueAndNullFromEveryMode) {
    const ColumnShape kColumns[] = {{ColumnType::Int32, 4},
                                    {ColumnType::UnicodeText, 8},
                                    {ColumnType::CountedBinary, 10},
                                    {ColumnType::Decimal, 3, 4, 2}};
    for (const ColumnShape& column : kColumns) {
        for (const StorageMode mode :
             {StorageMode::CallerBuffer, StorageMode::OwnedBuffer, StorageMode::Embedded}) {
            for (const bool null : {false, true}) {
                SCOPED_TRACE(testing::Message() << nValueOf(column.type) << " in mode " << nValueOf(mode));
                Slot slot(column);
                CNatValue& source = *slot.value;
                // A Slot starts in CallerBuffer mode, so only the other two modes need a switch.
                // From then on the value no longer uses the slot's memory.
                if (mode == StorageMode::OwnedBuffer) source.AllocBuffer(None, column.size);
                if (mode == StorageMode::Embedded) source.SetEmbedded(None);
                // Every mode gets a fresh item and no column descriptor, so the item compared
                // below is the one attached here. The temporary reference ends with this
                // statement.
                source.AttachItem(piItem(column).get(), nullptr);
                ASSERT_TRUE(source.bAssignTypedValue(
                    null ? CNatTypedValue() : CNatTypedValue::FromText(u"12"), nullptr));
                const TextView expected = null ? u"<NULL>" : u"12";

                // One target starts with no storage, item or context; the other already has all
                // three and has been loaded. Both must end up with the item and context of the
                // source.
                const auto fresh = MakeRef<CNatValue>(nullptr);
                Slot loaded(column);
                ASSERT_TRUE(loaded.value->bLoad(nullptr));
                for (CNatValue* target : {fresh.get(), loaded.value.get()}) {
                    ASSERT_TRUE(target->bAssign(&source, nullptr));
                    EXPECT_EQ(target->GetText(), expected);
                    EXPECT_EQ(target->pGetItem(), source.pGetItem());
                    EXPECT_EQ(target->pGetContext(), source.pGetContext());
                    EXPECT_TRUE(target->bEquals(source));
                }
                // Assignment changes the content of a target that has a caller's buffer but must
                // not detach it from that buffer.
                EXPECT_EQ(loaded.value->mode(), StorageMode::CallerBuffer);

                // Converting the source afterwards shows that fresh holds its own copy: its text
                // must stay the same while the source changes type and storage.
                ASSERT_TRUE(source.bChangeType(WideText, TimeText::Padded, nullptr));
                EXPECT_EQ(source.GetText(), expected);
                EXPECT_EQ(fresh->GetText(), expected);
            }
        }
    }
}

TEST(ValueBuffer, APendingValueStaysPendingUntilItIsAssigned) {
    const Ref<CNatValue> source = piEmbedded(CNatTypedValue::FromText(u"memo")), target = piEmbedded({});
    // The source already holds "memo", but the pending mark is what gets assigned: the target
    // becomes pending and reads as null.
    source->SetPending();
    ASSERT_TRUE(target->bAssign(source.get(), nullptr));
    EXPECT_TRUE(target->bIsPending() && target->isNull());

    const TempFolder folder;
    // Two ways to end the pending state: loading from a file for the source, storing a text for
    // the target. Each clears the mark on its own value only, so both are needed.
    ASSERT_TRUE(source->bLoadFromFile(folder.Write(u"memo", "loaded"), FileContent::AnsiText, nullptr));
    ASSERT_TRUE(target->bStoreAnsiText("stored", nullptr));
    EXPECT_FALSE(source->bIsPending() || target->bIsPending());
    EXPECT_EQ(source->GetText() + target->GetText(), u"loadedstored");
}

TEST(ValueBuffer, ATimeBecomesATextOfItsColumnsWidth) {
    // Ten bytes leave nine digits beside the terminator. Padded extends "1234" with zeros to that
    // width, while AsItIs keeps the four digits.
    for (const auto& [form, expected] :
         {std::pair(TimeText::Padded, u"123400000"), {TimeText::AsItIs, u"1234"}}) {
        Slot slot({ColumnType::Time, 10});
        slot.value->bStoreWideText(u"1234", nullptr);
        ASSERT_TRUE(slot.value->bChangeType(VmAnsiString, form, nullptr));
        EXPECT_EQ(slot.value->GetText(), expected);
    }
}

TEST(ValueBuffer, OnlyWhatComparesEqualIsEqual) {
    // Nulls are equal whatever their types, but null is not 0. Comparing 0 with "x" makes sure
    // that a failed conversion does not count as zero. Decimals compare by value, so 1.5 equals
    // 1.500.
    const struct {
        ColumnShape column;
        CNatTypedValue stored, other;
        bool equal;
    } kCases[] = {
        {{ColumnType::Int32, 4}, {}, CNatTypedValue::From(int32_t{0}), false},
        {{ColumnType::Int32, 4}, {}, CNatTypedValue::Null(VmString), true},
        {{ColumnType::Int32, 4}, CNatTypedValue::From(0.0), CNatTypedValue::FromText(u"x"), false},
        {{ColumnType::Int32, 4}, CNatTypedValue::From(7.0), CNatTypedValue::From(7.0), true},
        {{ColumnType::Boolean, 1}, CNatTypedValue::FromBool(true), CNatTypedValue::FromBool(true), true},
        {{ColumnType::Text, 9}, CNatTypedValue::FromText(u"é"), CNatTypedValue::FromText(u"é"), true},
        {{ColumnType::UnicodeText, 8},
         CNatTypedValue::FromText(u"ab"),
         CNatTypedValue::FromText(u"ab", WideText),
         true},
        {{ColumnType::UnicodeText, 8},
         CNatTypedValue::FromText(u"ab"),
         CNatTypedValue::FromText(u"abc"),
         false},
        {{ColumnType::Decimal, 3, 4, 2}, ValueOf(Decimal, u"1.5"), ValueOf(Decimal, u"1.500"), true},
    };
    for (const auto& [column, stored, other, equal] : kCases) {
        Slot slot(column);
        ASSERT_TRUE(slot.value->bAssignTypedValue(stored, nullptr));
        EXPECT_EQ(slot.value->bEquals(*piEmbedded(other)), equal) << testing::PrintToString(other);
        // The operands may have different types and storage, so the comparison is repeated with
        // the sides swapped.
        EXPECT_EQ(piEmbedded(other)->bEquals(*slot.value), equal) << testing::PrintToString(other);
        // A null pointer counts as a null value, so it equals the slot exactly when nothing was
        // stored.
        EXPECT_EQ(bNatValuesEqualNullAware(nullptr, slot.value.get()), !stored.hasValue());
    }
    // The first four bytes add up as one number, low byte first, which is 0x101; the three left
    // over are added one by one. The sum is 257 + 2 + 3 + 4 = 266.
    EXPECT_EQ(piEmbedded(CNatTypedValue::FromBytes(BytesOf("\1\1\0\0\2\3\4"s)))->nDataSum(),
              0x101u + 2 + 3 + 4);
}

TEST(ValueBuffer, ADecimalTakesItsShapeFromItsItemBeforeItsColumn) {
    Slot slot({ColumnType::Int16, 2});
    // AttachItem replaces both descriptors at once, so the one that stays is passed in again.
    slot.value->AttachItem(slot.value->pGetItem(), piItem({ColumnType::Decimal, 6, 9, 3}).get());
    // The Decimal column is ignored while the context flag is off, and the Int16 item gives five
    // digits.
    EXPECT_EQ(slot.value->GetDecimalShape(), (DecimalShape{5, 0}));
    slot.context->columnShapesDecimals = true;
    // With the flag on, the column decides: its 9 and 3 add up to twelve digits, three of them
    // decimals.
    EXPECT_EQ(slot.value->GetDecimalShape(), (DecimalShape{12, 3}));
    // An item that is a Decimal itself wins even though the flag is still on: 3 and 1 give four
    // digits with one decimal.
    slot.value->AttachItem(piItem({ColumnType::Decimal, 2, 3, 1}).get(), slot.value->pGetColumnDesc());
    EXPECT_EQ(slot.value->GetDecimalShape(), (DecimalShape{4, 1}));
}

TEST(ValueBuffer, FinishingAReadTidiesTheSlotAndMarksTheRecord) {
    const auto table = host::TableBuilder(u"t").Column(u"name", ColumnType::Text, 3).Build();
    // Adopt takes over the reference that piGetItem returns, so no extra release is needed.
    const auto item = HostRef<IItemDesc>::Adopt(table->piGetItem(0));
    const auto record = MakeRef<CNatRecordBuffer>(*table);
    const auto value = MakeRef<CNatValue>(nullptr);
    value->AttachBuffer(record->Slot(*item));
    value->AttachItem(item.get(), item.get());
    // The buffer and item are attached before the load, and the load comes before the bytes are
    // changed below, as in a real read.
    ASSERT_TRUE(value->bLoad(nullptr));

    // Leaves "cd" after the terminator, as if from an earlier row. bFinishRead has to zero it, so
    // that equal texts also have equal bytes.
    std::ranges::copy(BytesOf("a\0cd"s), record->Slot(*item).begin());
    ASSERT_TRUE(value->bFinishRead(record.get(), nullptr));
    EXPECT_EQ(StringOf(record->Slot(*item)), "a\0\0\0"s);
    EXPECT_TRUE(record->bIsPresent(*item));

    // Presence follows the null state in both directions: the same call that marked the item now
    // clears the mark.
    value->SetNull();
    ASSERT_TRUE(value->bFinishRead(record.get(), nullptr));
    EXPECT_FALSE(record->bIsPresent(*item));
}

}  // namespace
}  // namespace zdoldb
