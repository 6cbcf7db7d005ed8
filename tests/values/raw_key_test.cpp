/*
 * Checks the byte keys made from typed values: compared byte by byte, they must sort as the values
 * do. The first test encodes ascending values and compares neighbours. The second pins the exact
 * bytes, the filling and the answered count, also for values that are null, cut or without a key.
 * Both go through `KeyOf`, which answers the whole buffer, so a byte left unwritten shows as 0xEE.
 */
#include "values/raw_key.h"

#include <gtest/gtest.h>

#include "tests/support/values.h"

namespace zdoldb {
namespace {

using enum TypeCode;
using namespace std::string_literals;

// The buffer is dirty, as a reused one is.
std::pair<std::string, size_t> KeyOf(const CNatTypedValue& value, TypeCode type, size_t size,
                                     DecimalShape shape = {}) {
    std::vector key(size, std::byte{0xEE});
    const size_t count = nEncodeRawKeyInto(value, key, type, shape);
    return {StringOf(key), count};
}

TEST(RawKey, KeysSortAsTheirValuesDo) {
    // Neighbours lie where a wrong encoding would slip: 255 and 256 swap when the low byte comes
    // first, and 9007199254740993 is 2^53 + 1, which a double cannot tell from 2^53. The last
    // FixedPoint value times a million is just below 2^79, the bound of a signed ten-byte integer.
    const struct {
        TypeCode type;
        size_t length;
        std::vector<TextView> ascending;
    } kCases[] = {
        {Boolean, 1, {u"0", u"1"}},
        {Int8, 1, {u"-128", u"-1", u"0", u"127"}},
        {UInt16, 2, {u"0", u"255", u"256", u"65535"}},
        {Int32, 4, {u"-2147483648", u"-256", u"-1", u"0", u"255", u"256"}},
        {Int64, 8, {u"-9223372036854775808", u"0", u"9007199254740992", u"9007199254740993"}},
        {UInt64, 8, {u"1", u"9223372036854775808", u"18446744073709551615"}},
        {Float, 4, {u"-1e30", u"-1", u"0", u"1e-30", u"2"}},
        {Double, 8, {u"-2", u"-1.5", u"-1e-300", u"0", u"1.5", u"1e300"}},
        {FixedPoint, 10, {u"-1", u"-0.000001", u"0", u"0.000256", u"604462909807314587"}},
        {Decimal, 16, {u"-1e30", u"-1.5", u"-1.25", u"-1", u"-0.01", u"0", u"0.01", u"2.56", u"1e30"}},
        {DateTime, 8, {u"", u"19991231235959999", u"20000101", u"20000101000000256", u"20000201"}},
        {AnsiDateText, 8, {u"", u"19991231", u"20000101"}},
        {VmAnsiString, 3, {u"", u"A", u"AB", u"a", u"é"}},
        {VmString, 3, {u"", u"A", u"ABC", u"é", u"\u0100"}},
        {VmBuffer, 4, {u"", u"\x09", u"\x0A", u"\x10"}},
    };
    for (const auto& [type, length, ascending] : kCases) {
        std::string previous;
        for (const TextView text : ascending) {
            const std::string key =
                KeyOf(CNatTypedValue::FromText(text), type, nStorageSizeOfType(type, length), {36, 2}).first;
            // `std::string` compares its characters as unsigned bytes, so 0x80 sorts above 0x7F.
            EXPECT_LT(previous, key) << nValueOf(type) << ' ' << ToUtf8(text);
            previous = key;
        }
    }
}

TEST(RawKey, EveryByteOfTheKeyIsWritten) {
    // An Int32 of -1 is FF FF FF FF, and with its sign bit turned it becomes 7F FF FF FF, below
    // the 80 00 00 00 of zero. Bytes become hexadecimal digits filled up with `0`; in three places
    // 01 AB gives `010`, since half a byte is not written. A text is cut to leave room for its
    // closing zero. A value that cannot be converted or does not fit gives a zeroed key and the
    // count 0.
    const struct {
        CNatTypedValue value;
        TypeCode type;
        std::string key;
        size_t count;
    } kCases[] = {
        {CNatTypedValue::From(int32_t{-1}), None, "\x7F\xFF\xFF\xFF", 4},
        {CNatTypedValue::From(-0.0f), None, "\x7F\xFF\xFF\xFF", 4},
        {CNatTypedValue::FromBytes(BytesOf("\x01\xAB")), None, "01ab0000", 4},
        {CNatTypedValue::FromBytes(BytesOf("\x01\xAB")), None, "010", 2},
        {CNatTypedValue::FromAnsi("abcdef", AnsiText), None, "abc\0"s, 4},
        {CNatTypedValue::FromText(u"abc"), None, "\0a\0\0"s, 4},
        {CNatTypedValue::Null(Int32), None, "\0\0\0\0"s, 2},
        {CNatTypedValue::Null(Int32), Int32, "\x80\0\0\0"s, 4},
        {CNatTypedValue::FromText(u"x"), Int64, std::string(8, 0), 0},
        {CNatTypedValue::From(int64_t{1}), None, "\0\0\0\0"s, 0},
        {CNatTypedValue(Type160), None, "\0\0"s, 0},
    };
    // The expected key's length is also the buffer's size, so a literal that ends in zeros needs
    // its `s` suffix to keep them.
    for (const auto& [value, type, key, count] : kCases) {
        EXPECT_EQ(KeyOf(value, type, key.size()), std::pair(key, count)) << testing::PrintToString(value);
    }

    std::vector<std::byte> sized;
    EXPECT_EQ(nEncodeRawKey(CNatTypedValue::From(uint8_t{1}), sized, Int16), 2u);
    EXPECT_EQ(StringOf(sized), "\x80\x01");
}

}  // namespace
}  // namespace zdoldb
