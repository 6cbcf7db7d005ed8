// Between a value buffer and the VARIANT that ADO reads and fills.
#include "oledb/column_buffer.h"

#include <cstring>

#include "host/table_builder.h"
#include "tests/support/fake_connection.h"
#include "tests/support/values.h"

namespace zdoldb {
namespace {

// A buffer over the slot of an item, which may stand for a column of another type.
class Slot {
public:
    // The table is built first because the item's description gives the size of the slot. The
    // bytes are resized before they are attached and not again afterwards. A "column" exists in
    // the table only when a column type is given.
    Slot(ColumnType itemType, uint32_t length = 0, ColumnType columnType = ColumnType::None,
         DbmsKind kind = DbmsKind::Generic)
        : m_connection(MakeRef<FakeConnection>(kind)),
          m_value(MakeRef<CNatOleDbColumnBuffer>(m_connection.get())) {
        host::TableBuilder table(u"t");
        table.Column(u"item", itemType, length);
        // A decimal column needs a precision and a scale, here 10 and 2, so it has its own builder
        // call.
        if (columnType == ColumnType::Decimal) {
            table.Decimal(u"column", 10, 2);
        } else if (columnType != ColumnType::None) {
            table.Column(u"column", columnType);
        }
        m_table = table.Build();

        const auto item = HostRef<IItemDesc>::Adopt(m_table->piFindItem(u"item"));
        m_bytes.resize(item->nGetElementSize());
        m_value->AttachBuffer(m_bytes);
        m_value->AttachItem(item.get(), HostRef<IItemDesc>::Adopt(m_table->piFindItem(u"column")).get());
    }

    // The value as text, or the id of the error.
    CNatString Read(Variant variant) {
        CNatErrorInfo error;
        m_value->GetVariant() = std::move(variant);
        // bFinishRead runs only after bLoad has succeeded, and the text is read only after both,
        // so an error id is that of the first step that failed.
        if (!m_value->bLoad(&error) || !m_value->bFinishRead(nullptr, &error)) return Shown(error);
        return m_value->GetText();
    }

    // The VARIANT's type and text, or the id of the error.
    CNatString Write(const CNatTypedValue& value) {
        CNatErrorInfo error;
        if (!m_value->bAssignTypedValue(value, &error) || !m_value->bPrepareOutput(&error))
            return Shown(error);
        // The type number leads, so "14 5" means a VT_DECIMAL that holds 5.
        return FormatText(u"%d %s", m_value->GetVariant().vt, VariantToTraceText(m_value->GetVariant()));
    }

    VariantSize size() const { return m_value->GetParameterSize(); }
    ByteView bytes() const { return m_value->bytes(); }

private:
    // Turning a failure into text lets one string comparison cover both outcomes.
    static CNatString Shown(const CNatErrorInfo& error) {
        return FormatText(u"error %d", error.nGetErrorId());
    }

    // The order matters: m_value is created from m_connection, and as the last member it is
    // destroyed first, before the bytes, the table and the connection it was given.
    Ref<FakeConnection> m_connection;
    HostRef<ITableDesc> m_table;
    std::vector<std::byte> m_bytes;
    Ref<CNatOleDbColumnBuffer> m_value;
};

// The milliseconds count from midnight, so kMillisecondsPerDay - 250 gives 23:59:59.750.
Variant DateOf(int year, int month, int day, uint32_t milliseconds) {
    return Variant::Date(
        JoinVariantDate(DateTimeToSystemTime(CNatDateTime(year, month, day, milliseconds))).value());
}

TEST(ColumnBuffer, ReadsAVariantIntoItsItem) {
    using enum ColumnType;
    // Int64 reaches one further below zero than above it, so a magnitude of 2^63 is read when
    // negative and refused when positive.
    constexpr uint64_t kTwoTo63 = uint64_t{1} << 63;
    EXPECT_EQ(Slot(Int64).Read(Variant::Decimal(MakeDecimal(kTwoTo63 - 1, true))), u"-9223372036854775807");
    EXPECT_EQ(Slot(Int64).Read(Variant::Decimal(MakeDecimal(kTwoTo63, true))), u"-9223372036854775808");
    EXPECT_EQ(Slot(Int64).Read(Variant::Decimal(MakeDecimal(kTwoTo63, false))), u"error 53");
    EXPECT_EQ(Slot(Text, 10).Read(Variant::Decimal(MakeDecimal(1234, false, 2))), u"12.34");
    // A currency is an integer in ten-thousandths, so 12500 is 1.25.
    EXPECT_EQ(Slot(Double).Read(Variant::Currency({.int64 = 12500})), u"1.25");
    EXPECT_EQ(Slot(Int32).Read(Variant::Null()), u"<NULL>");
    // Text longer than the item is cut to its length without an error.
    EXPECT_EQ(Slot(Text, 3).Read(Variant::Text(u"éclair")), u"écl");
    EXPECT_EQ(Slot(DateTime).Read(DateOf(2024, 12, 31, kMillisecondsPerDay - 250)), u"20241231235959750");
    // Before 30 December 1899 a VARIANT date is negative, yet its fraction still counts forward
    // from midnight. Applying the sign to the fraction as well would move these 250 milliseconds
    // into the day before.
    EXPECT_EQ(Slot(DateTime).Read(DateOf(1850, 6, 15, 250)), u"18500615000000250");
    EXPECT_EQ(Slot(Int32).Read(Variant::Missing()), u"error 53");

    // A billion days lies far beyond the year 9999, the end of the VARIANT date range. With Jet
    // the same date reads as null instead of failing.
    EXPECT_EQ(Slot(DateTime).Read(Variant::Date(1e9)), u"error 53");
    EXPECT_EQ(Slot(DateTime, 0, None, DbmsKind::Jet).Read(Variant::Date(1e9)), u"<NULL>");
}

// A VARIANT of a type that ADO fills plainly, with its value in place.
Variant Plain(VARTYPE type, auto number) {
    Variant variant;
    variant.vt = type;
    // The members of the VARIANT's union share one address, so copying the number's bytes there
    // sets the member that the type selects. The number must have exactly the width of that type,
    // and at most eight bytes.
    std::memcpy(&variant.llVal, &number, sizeof number);
    return variant;
}

TEST(ColumnBuffer, ReadsEveryPlainVariantType) {
    using enum ColumnType;
    // An empty VARIANT reads as null. VT_I8 is refused even though its 1 would fit the item, so
    // the type decides here and not the value.
    const struct {
        Variant variant;
        ColumnType item;
        const char16_t* read;
    } kCases[] = {
        {Plain(VT_I1, int8_t{-3}), Int32, u"-3"},
        {Plain(VT_UI1, uint8_t{200}), Int32, u"200"},
        {Plain(VT_I2, int16_t{-300}), Int32, u"-300"},
        {Plain(VT_UI2, uint16_t{60000}), Int32, u"60000"},
        {Plain(VT_I4, int32_t{-70000}), Int32, u"-70000"},
        {Plain(VT_UI4, uint32_t{4000000000}), Int64, u"4000000000"},
        {Plain(VT_R4, 1.5f), Double, u"1.5"},
        {Plain(VT_R8, -2.25), Double, u"-2.25"},
        {Variant::Bool(true), Boolean, u"1"},
        {Variant::Bool(false), Int32, u"0"},
        {Variant(), Int32, u"<NULL>"},
        {Plain(VT_I8, int64_t{1}), Int64, u"error 53"},
    };
    for (const auto& read : kCases) {
        EXPECT_EQ(Slot(read.item, 8).Read(read.variant), CNatString(read.read)) << read.variant.vt;
    }

    // The zero byte in the middle shows that the length is carried as a count: three bytes come
    // back, neither one nor the slot's eight.
    Slot counted(CountedBinary, 8);
    counted.Read(Variant::Bytes(BytesOf({"x\0z", 3})));
    EXPECT_EQ(StringOf(counted.bytes()), std::string("x\0z", 3));
}

// An Int64 travels in 32 bits where it can: 7 as VT_UI4 (19), -2147483647 as VT_I4 (3). From
// -2147483648 on it becomes a VT_DECIMAL (14) of 16 bytes. A UInt64 is sent as a decimal even when
// it is as small as 5.
TEST(ColumnBuffer, SendsEachNumberAsItsVariantType) {
    using enum ColumnType;
    const struct {
        ColumnType item;
        CNatTypedValue value;
        const char16_t* sent;
        size_t size;
    } kCases[] = {
        {Int8, CNatTypedValue::From(int8_t{-3}), u"16 -3", 1},
        {UInt8, CNatTypedValue::From(uint8_t{200}), u"17 200", 1},
        {Int16, CNatTypedValue::From(int16_t{-300}), u"2 -300", 2},
        {UInt16, CNatTypedValue::From(uint16_t{60000}), u"18 60000", 2},
        {Int32, CNatTypedValue::From(-70000), u"3 -70000", 4},
        {UInt32, CNatTypedValue::From(uint32_t{4000000000}), u"19 4000000000", 4},
        {Int64, CNatTypedValue::From(int64_t{7}), u"19 7", 4},
        {Int64, CNatTypedValue::From(int64_t{-0x7FFFFFFF}), u"3 -2147483647", 4},
        {Int64, CNatTypedValue::From(int64_t{-0x80000000LL}), u"14 -2147483648", 16},
        {UInt64, CNatTypedValue::From(uint64_t{5}), u"14 5", 16},
        {Float, CNatTypedValue::From(1.5f), u"4 1.5", 4},
        {Double, CNatTypedValue::From(-2.25), u"5 -2.25", 8},
        {Character, ValueOf(TypeCode::AnsiChar, u"Q"), u"8 Q", 1},
    };
    for (const auto& sent : kCases) {
        Slot slot(sent.item);
        EXPECT_EQ(slot.Write(sent.value), CNatString(sent.sent));
        EXPECT_EQ(slot.size().size, sent.size) << ToUtf8(sent.sent);
    }
    Slot flag(Boolean);
    // Only the type is compared for a true flag, which leaves the number that stands for true
    // open.
    EXPECT_EQ(flag.Write(CNatTypedValue::From(Bool32{7})).Left(3), u"11 ");
    EXPECT_EQ(flag.Write(CNatTypedValue::From(Bool32{0})), u"11 0");
}

TEST(ColumnBuffer, ChoosesTheVariantAndItsSize) {
    // One slot takes all these values in turn, so the VARIANT's type must be chosen anew for each
    // and nothing may remain from the one before.
    Slot big(ColumnType::Int64);
    EXPECT_EQ(big.Write(CNatTypedValue::From(int64_t{1} << 40)), u"14 1099511627776");
    EXPECT_EQ(big.size().precision, 19u);
    EXPECT_EQ(big.Write(CNatTypedValue::From(-5)), u"3 -5");
    EXPECT_EQ(big.Write(CNatTypedValue::Null()), u"1 <Empty>");

    Slot text(ColumnType::UnicodeText, 10);
    EXPECT_EQ(text.Write(CNatTypedValue::FromText(u"été")), u"8 été");
    // The size counts characters: "été" is 3, although it takes more bytes in UTF-8 or UTF-16.
    EXPECT_EQ(text.size().size, 3u);

    Slot binary(ColumnType::CountedBinary, 10);
    binary.Write(CNatTypedValue::FromBytes(BytesOf({"a\0b", 3})));
    EXPECT_EQ(binary.size().size, 3u);
    // Binary data without any bytes is sent as VT_NULL, just like a null.
    EXPECT_EQ(binary.Write(CNatTypedValue::FromBytes({})), u"1 <Empty>");

    // The sixteen bytes run from 0x30 to 0x3F and are printed in that order, so no group of the
    // identifier may be byte-swapped.
    EXPECT_EQ(
        Slot(ColumnType::Uuid).Write(CNatTypedValue::FromBytes(BytesOf("0123456789:;<=>?"), TypeCode::Uuid)),
        u"8 {30313233-3435-3637-3839-3a3b3c3d3e3f}");
    // The VARIANT date range starts with the year 100, so the year 50 cannot be sent.
    EXPECT_EQ(Slot(ColumnType::DateTime).Write(CNatTypedValue::From(CNatDateTime(50, 1, 1))),
              u"error 170119");

    // Currency keeps four decimals and this value has five. It goes out as a decimal to stay
    // exact, except to Jet, which gets VT_CY (6).
    const CNatTypedValue fine = ValueOf(TypeCode::FixedPoint, u"1.00005");
    EXPECT_EQ(Slot(ColumnType::Currency).Write(fine), u"14 1.00005");
    EXPECT_EQ(Slot(ColumnType::Currency, 0, ColumnType::None, DbmsKind::Jet).Write(fine).Left(2), u"6 ");
}

// A time without a date is placed on 1 January 2000, and two further digits are hundredths:
// 10111275 becomes 10:11:12.750. A date and its time must be separated, so fourteen digits in a
// row fail, as does month 13. Over an Int32 column the text stays a VT_BSTR (8).
TEST(ColumnBuffer, SendsATextItemAsItsColumnsType) {
    const struct {
        ColumnType column;
        TextView text;
        const char16_t* sent;
    } kCases[] = {
        {ColumnType::Decimal, u"-12.5", u"14 -12.5"},
        {ColumnType::Decimal, u"twelve", u"error 170106"},
        {ColumnType::DateTime, u"20240301 101112", u"7 20240301101112000"},
        {ColumnType::DateTime, u"1011", u"7 20000101101100000"},
        {ColumnType::DateTime, u"10111275", u"7 20000101101112750"},
        {ColumnType::DateTime, u"", u"1 <Empty>"},
        {ColumnType::DateTime, u"20240301101112", u"error 170106"},
        {ColumnType::DateTime, u"noon", u"error 170106"},
        {ColumnType::DateTime, u"20241301 101112", u"error 170106"},
        {ColumnType::Int32, u"12", u"8 12"},
    };
    for (const auto& sent : kCases) {
        EXPECT_EQ(Slot(ColumnType::Text, 20, sent.column).Write(CNatTypedValue::FromText(sent.text)),
                  CNatString(sent.sent))
            << ToUtf8(sent.text);
    }
}

}  // namespace
}  // namespace zdoldb
