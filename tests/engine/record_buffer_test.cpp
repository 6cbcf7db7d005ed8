/*
 * Exercises the record buffer on records built in memory: how values are converted into fixed
 * slots, how null flags are packed, and what happens when a value, a length or a column does not
 * fit. OneColumn sets up a table of a single column and passes writes and reads through its item,
 * while the raw slot bytes show the stored form.
 */
#include <string>

#include "core/error_info.h"
#include "core/host_object.h"
#include "tests/engine/test_record.h"

namespace zdoldb {
namespace {

using namespace std::string_literals;

std::string BytesOf(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

CNatTypedValue Binary(const std::string& bytes) {
    return CNatTypedValue::FromBytes(std::as_bytes(std::span(bytes)));
}

// A record of one column, as the runtime reaches it.
struct OneColumn {
    // The layout is computed after the column is added and before the buffer is made, because the
    // buffer is built from the table as it then stands.
    explicit OneColumn(const ColumnDefinition& definition) : item(MakeRef<CNatColumnDesc>(definition)) {
        table->AddItem(item);
        table->ComputeRecordLayout();
        record = MakeRef<CNatRecordBuffer>(*table);
    }
    explicit OneColumn(ColumnShape shape) : OneColumn(ColumnDefinition{.name = u"a", .shape = shape}) {}

    bool Write(const CNatTypedValue& value) { return record->bWriteColumnValue(item.get(), &value, 0); }
    std::string Slot() const { return BytesOf(record->Slot(*item)); }
    CNatString Read() const {
        CNatTypedValue value;
        return record->ReadColumnValue(&value, item.get(), 0) ? Shown(value) : u"<failed>";
    }

    Ref<CNatTableDesc> table = MakeRef<CNatTableDesc>(nullptr);
    Ref<CNatColumnDesc> item;
    Ref<CNatRecordBuffer> record;
};

TEST(RecordBuffer, StoresEachTypeInItsOwnForm) {
    // Sizes are in bytes, and Text and UnicodeText keep room for a terminator: 5 bytes hold
    // "abcd", 6 bytes hold two UTF-16 characters. Integers and the two-byte count of CountedBinary
    // are little-endian, so 258 is stored as 2, 1. Boolean 256 becomes 1 and not its low byte, 0.
    // The time of 3,723,004 ms is 01:02:03.004.
    const struct {
        ColumnShape shape;
        CNatTypedValue value;
        std::string slot;
    } kCases[] = {
        {{ColumnType::Text, 5}, Text(u"ab"), "ab\0\0\0"s},
        {{ColumnType::Text, 5}, Text(u"abcdef"), "abcd\0"s},
        {{ColumnType::UnicodeText, 6}, CNatTypedValue::FromAnsi("abc"), "a\0b\0\0\0"s},
        {{ColumnType::Character, 1}, Text(u"xy"), "x"},
        {{ColumnType::Int16, 2}, Text(u"258"), "\2\1"},
        {{ColumnType::Boolean, 1}, Int(256), "\1"},
        {{ColumnType::CountedBinary, 5}, Binary("a\0cd"s), "\3\0a\0c"s},
        {{ColumnType::Date, 9}, CNatTypedValue::FromAnsi("2024"), "2024\0\0\0\0\0"s},
        {{ColumnType::Time, 10}, CNatTypedValue::From(CNatDateTime(2024, 1, 2, 3'723'004)), "010203004\0"s},
    };
    for (const auto& c : kCases) {
        OneColumn column(c.shape);
        const std::string dirt(c.shape.size, '#');
        // Filling the slot with '#' first exposes any byte that a write fails to clear, such as
        // the tail after a short text.
        column.record->LoadValues(dirt.data(), c.shape.size);
        EXPECT_TRUE(column.Write(c.value)) << "case " << &c - kCases;
        EXPECT_EQ(column.Slot(), c.slot);
    }
}

TEST(RecordBuffer, AValueThatDoesNotConvertLeavesTheSlot) {
    // 1000 fits neither column. The first failed write must leave the column null, the second must
    // leave the -12 stored before it.
    for (const ColumnShape shape : {ColumnShape{ColumnType::Int8, 1}, {ColumnType::Decimal, 3, 3, 2}}) {
        OneColumn column(shape);
        EXPECT_FALSE(column.Write(Text(u"twelve")));
        EXPECT_FALSE(column.record->bIsColumnPresent(column.item.get()));
        ASSERT_TRUE(column.Write(Text(u"-12")));
        EXPECT_FALSE(column.Write(Int(1000)));
        EXPECT_EQ(dTextToDouble(column.Read()), -12);
    }
}

TEST(RecordBuffer, FlagsCountFromTheHighestBitAndMemosHoldAMarker) {
    TableBuilder builder(u"t");
    // Eight columns fill the first flag byte, so the memo, the ninth, opens the second: c is 0x20
    // in the first byte and the memo 0x80 in the second.
    for (char16_t name = u'a'; name < u'i'; ++name) builder.Column(CNatString(1, name), ColumnType::Int8);
    const auto table = builder.Column(u"memo", ColumnType::BinaryMemo).Build();
    const auto record = MakeRef<CNatRecordBuffer>(*table);
    const HostRef<IItemDesc> memo = ItemOf(*table, u"memo");
    EXPECT_EQ(BytesOf(record->Slot(*memo)), std::string(8, '\xFF'));
    // A memo's slot holds only a marker, FF bytes while null and zeros once present, so its
    // contents cannot be stored here.
    EXPECT_FALSE(record->bStore(*memo, Binary("lost")));

    record->SetColumnNullFlag(memo.get(), true, 0);
    record->bStore(*ItemOf(*table, u"c"), Int(7));
    EXPECT_EQ(BytesOf(record->NullFlags()), "\x20\x80");
    EXPECT_EQ(BytesOf(record->Slot(*memo)), std::string(8, '\0'));

    record->bStore(*ItemOf(*table, u"c"), Null());
    record->SetColumnNullFlag(memo.get(), false, 0);
    EXPECT_TRUE(bEqualRecordBuffers(*record, *MakeRef<CNatRecordBuffer>(*table)));
}

TEST(RecordBuffer, EveryElementStartsWithTheDefault) {
    OneColumn column(ColumnDefinition{.name = u"a", .shape = {ColumnType::Int8, 1}, .elementCount = 3});
    column.item->SetDefaultValue(Text(u"7"));
    // Defaults are applied when a buffer is created, so the one made before SetDefaultValue will
    // not do. The image is one flag byte, 0x80, followed by the three elements.
    const auto record = MakeRef<CNatRecordBuffer>(*column.table);
    EXPECT_EQ(BytesOf(record->Image()), "\x80\7\7\7");
    // Elements count from 0, so 3 is one past the last.
    EXPECT_EQ(record->pColumnAddress(column.item.get(), 3), nullptr);
}

TEST(RecordBuffer, TrustsNoLengthOfTheRuntime) {
    const std::string tooLong(64, 'x');
    OneColumn text({ColumnType::Text, 4});
    text.record->LoadValues(tooLong.data(), 64);
    // Only the 4 bytes of the slot are taken, and a text without a terminator ends where its slot
    // ends.
    EXPECT_EQ(text.Read(), u"xxxx");

    OneColumn binary({ColumnType::CountedBinary, 5});
    // The two count bytes become 0x7878, or 30840, and are cut down to the 3 bytes that follow
    // them in the slot.
    binary.record->LoadValues(tooLong.data(), 64);
    CNatTypedValue value;
    ASSERT_TRUE(binary.record->ReadColumnValue(&value, binary.item.get(), 0));
    EXPECT_EQ(BytesOf(value.bytes()), "xxx");

    OneColumn wider({ColumnType::Int64, 8});
    // An 8-byte item of another table must not be written into a 4-byte slot.
    EXPECT_FALSE(text.record->bStore(*wider.item, Int(1)));
    EXPECT_EQ(OneColumn({ColumnType::Type39, 8}).Read(), u"<failed>");
}

TEST(RecordBuffer, ACloneIsTheRuntimesOwn) {
    OneColumn column({ColumnType::Int8, 1});
    column.Write(Int(1));
    // The clone comes with a reference that the caller releases. It holds its own bytes, so it
    // still gives 1 after the original has changed to 2 and been dropped.
    IRecordBuffer* clone = column.record->piClone();
    column.Write(Int(2));
    column.record = nullptr;
    int8_t number = 0;
    clone->CopyColumnBytes(&number, column.item.get(), kAllElements);
    EXPECT_EQ(number, 1);
    clone->Release();
}

TEST(RecordBuffer, AnObjectColumnGoesThroughItsConverter) {
    // Fills the slot on writing and fails on reading, so that the test can see the converter's own
    // error arrive through bRead.
    struct Converter : HostObject<IItemConverter> {
        Bool32 bValueToBytes(const CNatTypedValue*, void* bytes, uint32_t size, CXError*) override {
            return std::memset(bytes, 'c', size) != nullptr;
        }
        Bool32 bBytesToValue(const void*, uint32_t, CNatTypedValue*, CXError* error) override {
            error->SetErrorKeep(Err::InvalidValue);
            return false;
        }
    };
    const auto converter = MakeRef<Converter>();
    OneColumn column(ColumnDefinition{
        .name = u"a", .shape = {ColumnType::Converted32, 4}, .firstConverter = converter.get()});
    EXPECT_TRUE(column.Write(CNatTypedValue(TypeCode::HostObject135)));
    EXPECT_EQ(column.Slot(), "cccc");

    CNatErrorInfo error;
    CNatTypedValue value;
    EXPECT_FALSE(column.record->bRead(*column.item, value, &error));
    EXPECT_EQ(error.nGetLastErrorId(), Err::InvalidValue);
}

}  // namespace
}  // namespace zdoldb
