/*
 * Runs conversion, comparison, negation and decimal packing on CNatTypedValue and reads the
 * results back. Operands are mostly built from a type and a text by ValueOf, and results are
 * mostly compared as text, so a table row needs no raw bytes. Operations report through a Status,
 * and on failure the tests also check what was left in the value or in the output argument. The
 * conversion test counts live host strings as well, so ownership is covered on both outcomes.
 */
#include <gtest/gtest.h>

#include "tests/support/values.h"
#include "values/operators.h"

namespace zdoldb {
namespace {

using enum TypeCode;

// Marks a row whose operation must return a failing status. The loops test the pointer itself, so
// it stays distinct from every text a row can expect.
constexpr const char16_t* kFails = nullptr;

// The numbers sit on limits. 9007199254740993 is 2^53 + 1, which a double cannot hold, so Int64
// must reach Decimal without passing through one. 256 becomes Boolean 1, though its low byte is
// zero. -2.9 is cut toward zero to -2, while 0.0000005 is rounded up at the sixth decimal.
// 9223372036854775808 is 2^63, one past the largest Int64, and 1e38 needs 39 digits.
TEST(VirtualMachine, ConvertsOrFails) {
    const struct {
        TypeCode from;
        TextView text;
        TypeCode to;
        const char16_t* expected;
    } kCases[] = {
        {Int64, u"9007199254740993", Decimal, u"9007199254740993"},
        {UInt64, u"18446744073709551615", Int64, kFails},
        {Int8, u"-1", UInt32, kFails},
        {Int32, u"256", Boolean, u"1"},
        {Double, u"-2.9", Int16, u"-2"},
        {Double, u"9223372036854775808", Int64, kFails},
        {Double, u"0.1", Decimal, u"0.1"},
        {Double, u"1e39", Float, kFails},
        {Double, u"1e18", FixedPoint, kFails},
        {Decimal, u"0.0000005", FixedPoint, u"0.000001"},
        {Decimal, u"0.3", Double, u"0.3"},
        {FixedPoint, u"123456789012345678", Int64, u"123456789012345678"},

        {VmString, u" +1.50e1 ", Int32, u"15"},
        {VmString, u"-99999999999999999999999999999999999999", Decimal,
         u"-99999999999999999999999999999999999999"},
        {VmString, u"1e38", Decimal, kFails},
        {VmString, u"0.666666666666666666666666666666666666666666", Decimal,
         u"0.66666666666666666666666666666666666667"},
        {VmString, u"12abc", Int32, kFails},
        {VmString, u".", Decimal, kFails},
        {VmString, u"nan", Double, kFails},
        {AnsiText, u"1e999", Double, kFails},

        {VmString, u"20240301 1011", DateTime, u"20240301101100000"},
        {VmString, u"20230229", DateTime, kFails},
        {VmString, u"2024-03-01", AnsiDateText, kFails},
        {VmString, u"1011", WideTimeText, u"1011"},
        {DateTime, u"20240301101112013", AnsiDateText, u"20240301"},
        {DateTime, u"20240301101112013", AnsiTimeText, u"101112013"},
        {DateTime, u"", WideDateText, u""},
        {AnsiDateText, u"20240301", DateTime, u"20240301000000000"},
        {WideTimeText, u"1011", DateTime, u"00000000101100000"},
        {AnsiDateText, u"20240301", Int32, kFails},

        {VmString, u"€ü", AnsiText, u"€ü"},
        {VmAnsiString, u"€ü", WideChar, u"€"},
        {VmString, u"{00010203-0405-0607-0809-0A0B0C0D0E0F}", Uuid, u"00010203-0405-0607-0809-0a0b0c0d0e0f"},
        {VmString, u"00010203-0405-0607-0809-0a0b0c0d0e0", Uuid, kFails},
        {VmBuffer, u"\u0100\u0302\u0504\u0706\u0908\u0B0A\u0D0C\u0F0E", Uuid,
         u"00010203-0405-0607-0809-0a0b0c0d0e0f"},
        {VmBuffer, u"short", Uuid256, kFails},
    };
    // Counted before any value exists. Each value dies at the end of its own iteration, so a
    // string that a conversion leaks or frees twice changes the second count.
    const int64_t strings = nLiveHostStrings();
    for (const auto& [from, text, to, expected] : kCases) {
        SCOPED_TRACE(ToUtf8(text));
        CNatTypedValue value = ValueOf(from, text);
        const Status status = value.nConvert(to);
        EXPECT_TRUE(expected ? status == Status::Ok : bFailed(status));
        // A conversion that fails must leave the value with the type it came with.
        EXPECT_EQ(value.type(), expected ? to : from);
        if (expected) {
            EXPECT_EQ(value.ToText(), expected);
        }
    }
    EXPECT_EQ(nLiveHostStrings(), strings);
}

TEST(VirtualMachine, ANullConvertsToEveryType) {
    std::vector<TypeCode> types;
    for (TypeWord code = 1; code <= kTypeCodeMask; ++code) {
        // Types are found by probing: a code counts when a fresh value of it reports that same
        // word. A type added later joins the test without a list to update.
        if (CNatTypedValue(TypeCode{code}).word() == code) types.push_back(TypeCode{code});
    }
    for (const TypeCode from : types) {
        for (const TypeCode to : types) {
            // Its object may hold anything.
            if (from == Type160) continue;
            CNatTypedValue value = CNatTypedValue::Null(from);
            // A null has nothing to parse or overflow, so even a pair that fails with a value must
            // succeed, such as AnsiDateText to Int32.
            EXPECT_EQ(value.nConvert(to), Status::Ok) << nValueOf(from) << " to " << nValueOf(to);
            EXPECT_EQ(value.word(), nValueOf(to) | kTypeNullFlag);
        }
    }
}

// As doubles, 9007199254740993 and 9007199254740992.9 would both be 9007199254740992 and compare
// equal. Likewise, -1 reinterpreted as unsigned would equal the largest UInt64. Text compares by
// case and counts a trailing blank.
TEST(VirtualMachine, ComparesExactly) {
    const struct {
        TypeCode leftType;
        TextView left;
        int order;
        TypeCode rightType;
        TextView right;
    } kCases[] = {
        {VmString, u"é", 0, VmAnsiString, u"é"},
        {VmString, u"A", -1, VmString, u"a"},
        {AnsiText, u"é", 1, AnsiText, u"e"},
        {VmString, u"a ", 1, WideText, u"a"},
        {Int64, u"9007199254740993", 1, Decimal, u"9007199254740992.9"},
        {Int8, u"-1", -1, UInt64, u"18446744073709551615"},
        {FixedPoint, u"-1.5", 0, Decimal, u"-1.500"},
        {VmString, u"9.5", 1, Int32, u"9"},
        {DateTime, u"20240301", 0, AnsiDateText, u"20240301"},
        {AnsiTimeText, u"1011", 0, VmString, u"101100"},
        {VmBuffer, u"a", -1, VmBuffer, u"ab"},
    };
    for (const auto& [leftType, left, expected, rightType, right] : kCases) {
        // 99 is no possible order, so a call that leaves its output unset cannot pass for "equal".
        int order = 99, reverse = 99;
        nCompareValues(ValueOf(leftType, left), ValueOf(rightType, right), order);
        nCompareValues(ValueOf(rightType, right), ValueOf(leftType, left), reverse);
        EXPECT_EQ(std::pair(order, reverse), std::pair(expected, -expected)) << ToUtf8(left);
    }
    int order = 0;
    // Text that is no number has no order against an Int32, so the call fails instead of choosing
    // one.
    EXPECT_TRUE(bFailed(nCompareValues(ValueOf(VmString, u"x"), ValueOf(Int32, u"0"), order)));
}

// The type widens only when the result needs it. Int8 ends at 127, so the opposite of -128 becomes
// an Int64, as does that of an unsigned 5, while an unsigned 0 stays UInt8.
TEST(VirtualMachine, AnOppositeKeepsItsTypeWhereItFits) {
    const struct {
        CNatTypedValue operand;
        TypeCode type;
        const char16_t* expected;
    } kCases[] = {
        {ValueOf(Int32, u"5"), Int32, u"-5"},
        {ValueOf(Int8, u"-128"), Int64, u"128"},
        {ValueOf(UInt8, u"0"), UInt8, u"0"},
        {ValueOf(UInt32, u"5"), Int64, u"-5"},
        {ValueOf(Float, u"1.5"), Float, u"-1.5"},
        {ValueOf(FixedPoint, u"-0.000001"), FixedPoint, u"0.000001"},
        {ValueOf(Decimal, u"2.5"), Decimal, u"-2.5"},
        {CNatTypedValue::Null(Int16), Int16, u"<NULL>"},
        {ValueOf(VmString, u"1"), VmString, kFails},
    };
    for (const auto& [operand, type, expected] : kCases) {
        SCOPED_TRACE(testing::PrintToString(operand));
        // Preset so that a failed negation can be shown to leave its output alone, in type and in
        // text.
        CNatTypedValue opposite = CNatTypedValue::FromText(u"kept");
        const Status status = nNegateValue(operand, opposite);
        EXPECT_TRUE(expected ? status == Status::Ok : bFailed(status));
        EXPECT_EQ(opposite.type(), expected ? type : VmString);
        EXPECT_EQ(DumpTypedValue(opposite), expected ? expected : u"kept");
    }
}

TEST(VirtualMachine, ADecimalHasOneFormInASlot) {
    const auto slotOf = [](TextView text) -> std::optional<std::string> {
        std::string slot(3, '?');
        if (bFailed(ValueOf(Decimal, text).decimal()->nWriteBytes(slot.data(), 3, 6, 2))) return std::nullopt;
        return slot;
    };
    // -0.001 rounds to zero at two decimals and must lose its sign, or zero would have two forms.
    // 1.4999 rounds to 1.50. 9999.995 rounds to 10000.00, whose eight-byte text aside needs seven
    // digits where the slot has six.
    EXPECT_EQ(slotOf(u"-0.001"), std::string(3, 0));
    EXPECT_EQ(slotOf(u"1.5"), slotOf(u"1.4999"));
    EXPECT_EQ(slotOf(u"9999.995"), std::nullopt);

    for (const TextView text : {u"0", u"-9999.99", u"9999.99", u"-0.01"}) {
        CNatTypedValue value;
        value.SetDecimal(BytesOf(slotOf(text).value()), {6, 2});
        EXPECT_EQ(*value.ToText(), text);
        EXPECT_EQ(value.decimal()->nGetByteCount(), 3u);

        // The same value also makes the trip through its full packed form, which is independent of
        // the slot's precision and scale.
        std::array<std::byte, IHostDecimal::kPackedSize> packed;
        value.converter().nCopyData(packed.data());
        EXPECT_EQ(*CNatTypedValue::FromBytes(packed, Decimal).ToText(), text);
    }
}

}  // namespace
}  // namespace zdoldb
