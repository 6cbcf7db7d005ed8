/*
 * Converts typed values to VARIANTs and back, and checks the type chosen, the reported size and
 * precision, and the text that returns. Most of it is one table of round trips, which also feeds
 * the bytes of plain numbers to bNumberToVariant and expects the same outcome. The other tests
 * cover rounding, nulls and refusals. When a write is refused, the variant must keep what it held
 * before.
 */
#include "values/variant.h"

#include <gtest/gtest.h>

#include "tests/support/values.h"

namespace zdoldb {
namespace {

using enum TypeCode;

// An Int64 becomes a 32-bit variant only strictly inside the limits: 4294967294 is VT_UI4 but
// 4294967295 is VT_DECIMAL, and -2147483648 is VT_DECIMAL as well. A FixedPoint fits VT_CY when
// four decimals are enough, so -1.5 does and 1.12345 does not.
TEST(Variants, AValueChoosesItsVariantAndComesBackUnchanged) {
    // For texts, size counts UTF-16 units, so "a" and an emoji make 3. A decimal kept as text
    // counts its sign and point too: 28 + 10 digits give size 40 and precision 38. The 1850 rows
    // lie before day zero of VT_DATE, where the day is negative but the time fraction still counts
    // forward. A time without a date comes back on 1 January 2000.
    const struct {
        TypeCode type;
        TextView text;
        VARTYPE variant;
        uint64_t size;
        uint32_t precision = 0;
        // Defaults to the input, so only rows whose text changes on the way spell it out.
        TextView back = text;
    } kCases[] = {
        {Boolean, u"1", VT_BOOL, 0},
        {Int8, u"-128", VT_I1, 1},
        {UInt8, u"255", VT_UI1, 1},
        {Int16, u"-2", VT_I2, 2},
        {UInt16, u"65535", VT_UI2, 2},
        {Int32, u"-2147483648", VT_I4, 4},
        {UInt32, u"4294967295", VT_UI4, 4},
        {Float, u"0.1", VT_R4, 4},
        {Double, u"0.30000000000000004", VT_R8, 8},
        {Int64, u"4294967294", VT_UI4, 4},
        {Int64, u"4294967295", VT_DECIMAL, 16, 19},
        {Int64, u"-2147483647", VT_I4, 4},
        {Int64, u"-2147483648", VT_DECIMAL, 16, 19},
        {Int64, u"-9223372036854775808", VT_DECIMAL, 16, 19},
        {UInt64, u"1", VT_DECIMAL, 16, 20},
        {UInt64, u"18446744073709551615", VT_DECIMAL, 16, 20},
        {FixedPoint, u"-1.5", VT_CY, 8, 19},
        {FixedPoint, u"1.123456", VT_DECIMAL, 16, 24},
        {FixedPoint, u"1.12345", VT_DECIMAL, 16, 23},
        {FixedPoint, u"-604462909807314587.353088", VT_DECIMAL, 16, 24},
        {Decimal, u"-1234567890123456789.012345678", VT_DECIMAL, 16, 28},
        // Wider than a DECIMAL, a decimal keeps every digit as its text.
        {Decimal, u"100000000000000000000000000000", VT_BSTR, 30, 30},
        {Decimal, u"-1234567890123456789012345678.0123456789", VT_BSTR, 40, 38},
        {Decimal, u"-0.000000000000000000000000000001", VT_BSTR, 33, 30},
        {VmString, u"a\U0001F600", VT_BSTR, 3},
        {WideText, u"", VT_BSTR, 0},
        {VmAnsiString, u"€é", VT_BSTR, 2},
        {AnsiChar, u"é", VT_BSTR, 1},
        {VmBuffer, u"ab", kVtByteArray, 4},
        {VmBuffer, u"", VT_NULL, 0, 0, u"<Empty>"},
        {DateTime, u"20240301120000750", VT_DATE, 8},
        {DateTime, u"18500615000000250", VT_DATE, 8},
        {DateTime, u"18500615235959750", VT_DATE, 8},
        {AnsiDateText, u"20240229", VT_DATE, 8, 0, u"20240229000000000"},
        {WideTimeText, u"1011125", VT_DATE, 8, 0, u"20000101101112500"},
        {AnsiTimeText, u"", VT_NULL, 0, 0, u"<Empty>"},
    };
    // Shared by all rows, so each write also has to replace a variant of another kind.
    Variant variant;
    for (const auto& [type, text, variantType, bytes, precision, back] : kCases) {
        SCOPED_TRACE(ToUtf8(text));
        // Starts at 99 so that a conversion which leaves the precision unset is noticed; rows
        // without a precision expect 0.
        VariantSize size{.precision = 99};
        ASSERT_EQ(nValueToVariant(ValueOf(type, text), variant, size, InexactCurrency::AsDecimal),
                  Status::Ok);
        EXPECT_EQ(variant.vt, variantType);
        EXPECT_EQ(size.size, bytes);
        EXPECT_EQ(size.precision, precision);

        CNatTypedValue value;
        ASSERT_EQ(nVariantToValue(variant, value), Status::Ok);
        // The type follows the variant and not the source: an Int64 sent as VT_UI4 returns as the
        // type for VT_UI4.
        EXPECT_EQ(value.type(), nValueTypeFromVarType(variantType));
        EXPECT_EQ(DumpTypedValue(value), back);

        // A number's bytes alone give the same VARIANT.
        const bool isNumber = bIsOneOf(type, Int8, UInt8, Int16, UInt16, Int32, UInt32, Float, Double, Int64);
        // Holds a text at first, so the direct path also has to replace existing content.
        Variant direct = Variant::Text(u"before");
        VariantSize directSize{.precision = 99};
        ASSERT_EQ(bNumberToVariant(type, ValueOf(type, text).bytes(), direct, directSize), isNumber);
        if (!isNumber) continue;
        EXPECT_EQ(direct.vt, variantType);
        EXPECT_EQ(directSize.size, bytes);
        EXPECT_EQ(directSize.precision, precision);
        CNatTypedValue directValue;
        ASSERT_EQ(nVariantToValue(direct, directValue), Status::Ok);
        EXPECT_EQ(DumpTypedValue(directValue), back);
    }
}

TEST(Variants, ANumberOfTheWrongWidthIsLeftToTheTypedValue) {
    const int64_t number = 1;
    const ByteView whole = std::as_bytes(std::span(&number, 1));
    // Eight and two bytes are wrong for an Int32, four are too few for an Int64 or a Double, and
    // an empty view has no number at all.
    const std::pair<TypeCode, ByteView> kCases[] = {
        {Int32, whole}, {Int32, whole.first(2)}, {Int64, whole.first(4)}, {Double, whole.first(4)},
        {Int16, {}},
    };
    for (const auto& [type, bytes] : kCases) {
        Variant variant = Variant::Text(u"kept");
        // The 7 and the text "kept" show that a refusal touches neither output.
        VariantSize size{.size = 7};
        EXPECT_FALSE(bNumberToVariant(type, bytes, variant, size));
        EXPECT_EQ(CNatString(variant.text()), u"kept");
        EXPECT_EQ(size.size, 7u);
    }
}

TEST(Variants, SomeValuesAreRoundedOrBecomeNull) {
    Variant variant;
    VariantSize size;
    const auto write = [&](const CNatTypedValue& value) {
        EXPECT_EQ(nValueToVariant(value, variant, size, InexactCurrency::Rounded), Status::Ok);
        return variant.vt;
    };
    EXPECT_EQ(write(ValueOf(FixedPoint, u"1.123456")), VT_CY);
    // VT_CY counts ten-thousandths: 1.123456 is 11234.56 of them, rounded to 11235.
    EXPECT_EQ(variant.cyVal.int64, 11235);
    // The low 16 bits of 0x10000 are zero, so the result is true only if all four bytes are
    // examined.
    EXPECT_EQ(write(CNatTypedValue::FromBytes(std::as_bytes(std::span<const int32_t>({0x10000})), Boolean)),
              VT_BOOL);
    EXPECT_EQ(variant.boolVal, VARIANT_TRUE);
    EXPECT_EQ(write(CNatTypedValue::FromText(u"    ", WideDateText)), VT_NULL);
    // Null is decided before the type: a Uuid that is not null is refused in the next test.
    EXPECT_EQ(write(CNatTypedValue::Null(Uuid)), VT_NULL);
}

TEST(Variants, WhatNoVariantHoldsLeavesItAlone) {
    // An Int32 normally converts; the flag alone makes this one unsupported.
    CNatTypedValue flagged = CNatTypedValue::From(int32_t{1});
    flagged.SetFlags(kTypeHostFlag);
    // VT_DATE begins with the year 100, so year 50 is out. The texts have a month 13, an hour 24
    // and a minute 75, and kMillisecondsPerDay is one past the last millisecond of a day.
    const std::pair<CNatTypedValue, Status> kCases[] = {
        {flagged, Status::VariantNotSupported},
        {CNatTypedValue(Uuid), Status::VariantNotSupported},
        {CNatTypedValue::From(CNatDateTime(50, 1, 1)), Status::DateNotRepresentable},
        {CNatTypedValue::FromAnsi("20241301", AnsiDateText), Status::DateNotRepresentable},
        {CNatTypedValue::FromAnsi("today", AnsiDateText), Status::DateNotRepresentable},
        {CNatTypedValue::FromAnsi("2400", AnsiTimeText), Status::DateNotRepresentable},
        {CNatTypedValue::FromAnsi("1075", AnsiTimeText), Status::DateNotRepresentable},
        {CNatTypedValue::From(CNatDateTime(2024, 1, 1, kMillisecondsPerDay)), Status::DateNotRepresentable},
    };
    for (const auto& [value, status] : kCases) {
        Variant variant = Variant::Text(u"kept");
        VariantSize size;
        EXPECT_EQ(nValueToVariant(value, variant, size, InexactCurrency::AsDecimal), status);
        EXPECT_EQ(CNatString(variant.text()), u"kept");
    }
}

TEST(Variants, ReadingMarksNullCutsTextsAndRefusesOtherTypes) {
    // A valid Int32 variant relabelled as VT_I8, a type that the reader does not accept.
    Variant int64 = Variant::Int32(1);
    int64.vt = VT_I8;
    // A text is cut at the first U+FF00 unless it starts with one, in which case it stays whole.
    // An empty variant reads as null, an empty string as an empty value. INT64_MIN ten-thousandths
    // give -922337203685477.5808.
    const struct {
        Variant variant;
        Status status;
        TextView text;
    } kCases[] = {
        {Variant(), Status::Ok, u"<NULL>"},
        {Variant::Text(u"ab\uFF00cd"), Status::Ok, u"ab"},
        {Variant::Text(u"\uFF00ab\uFF00"), Status::Ok, u"\uFF00ab\uFF00"},
        {Variant::Text(Bstr()), Status::Ok, u"<Empty>"},
        {Variant::Currency({.int64 = INT64_MIN}), Status::Ok, u"-922337203685477.5808"},
        {Variant::Date(1e9), Status::NotSupported, u"7"},
        {int64, Status::VariantNotSupported, u"<Empty>"},
    };
    for (const auto& [variant, status, text] : kCases) {
        // The 7 shows what a failure does to the target: a date out of range leaves it alone,
        // while an unsupported type empties it.
        CNatTypedValue value = CNatTypedValue::From(int32_t{7});
        EXPECT_EQ(nVariantToValue(variant, value), status);
        EXPECT_EQ(DumpTypedValue(value), text);
    }
    // The second argument limits the length of the text. A variant that cannot be read gives a
    // fixed message in place of an error.
    EXPECT_EQ(VariantToTraceText(Variant::Text(u"abcdef"), 4), u"abcd");
    EXPECT_EQ(VariantToTraceText(int64), u"Variant conversion failed");
}

}  // namespace
}  // namespace zdoldb
