/*
 * Pins how `CNatTypedValue` stores, copies, converts and counts its content, and how the operators
 * and type maps build on it. The first test reads the object's raw memory and calls its operations
 * by position, so its numbers are a binary contract: moving a field or a virtual method breaks it.
 * The others use the class's own methods and its `converter()`, mostly through tables with a row
 * for each type. The tests of leaks and of failing memory rely on the allocator of the running
 * host services, which `services.h` starts before the first test.
 */
#include "values/typed_value.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/host_string.h"
#include "core/ref.h"
#include "tests/support/values.h"
#include "values/operators.h"

namespace zdoldb {
namespace {

using enum TypeCode;
using namespace std::string_literals;

// The count starts at 0 and nothing is deleted at the last release. The object can therefore live
// on the stack, and its count is the number of references that values hold.
struct CountedObject final : IHostSharedObject {
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    uint32_t references = 0;
};

struct LibraryObject final : CNatRefCounted {};

// Calls an operation as the runtime does: by its position, with the value's address.
template <class... Arguments>
Status nCallSlot(CNatTypedValue& value, size_t position, Arguments... arguments) {
    // The object begins with the pointer to its table of virtual methods; `memcpy` reads it
    // without breaking the aliasing rules.
    void** table = nullptr;
    std::memcpy(&table, &value, sizeof table);
    // The argument types are deduced from the call and become the signature, so they must match
    // the method's exactly. That is why lengths are passed as `uint64_t{5}` and not as a plain
    // `5`.
    return reinterpret_cast<Status (*)(void*, Arguments...)>(table[position])(&value, arguments...);
}

TEST(TypedValue, TheRuntimeFindsItsFieldsAndOperationsByPosition) {
    CNatTypedValue value = CNatTypedValue::From(int32_t{41});
    value.SetNullFlag();
    // Operation 16 counts up although the null flag is set: 41 becomes 42, the 2A at offset 16.
    // The type word at offset 8 reads 0x0108, low byte first: 8 for Int32 and 0x100 for the null
    // flag.
    EXPECT_EQ(nCallSlot(value, 16), Status::Ok);
    const std::string image = StringOf(std::as_bytes(std::span(&value, 1)));
    EXPECT_EQ(image.substr(8, 2), "\x08\x01");
    EXPECT_EQ(image.substr(16, 4), "\x2A\0\0\0"s);

    uint64_t size = 0;
    const char16_t* text = nullptr;
    value.SetType(WideText);
    EXPECT_EQ(nCallSlot(value, 22, CodePage::Utf8, "\xC3\xA9t\xC3\xA9", uint64_t{5}), Status::Ok);
    EXPECT_EQ(nCallSlot(value, 11, &text), Status::Ok);
    EXPECT_EQ(CNatString(text), u"été");
    // Operations 2 and 5 answer the eight bytes of the stored pointer, 12 the three units of the
    // text and 14 its six bytes.
    for (const auto& [position, expected] : {std::pair(2, 8u), {5, 8u}, {12, 3u}, {14, 6u}}) {
        EXPECT_EQ(nCallSlot(value, position, &size), Status::Ok);
        EXPECT_EQ(size, expected) << position;
    }
    EXPECT_EQ(nCallSlot(value, 26, u"abcdef", uint64_t{4}, CNatValueConverter::kReserveText), Status::Ok);
    EXPECT_EQ(value.ToText(), u"abcd");
    EXPECT_EQ(nCallSlot(value, 27, u"xyz", uint64_t{2}), Status::Ok);
    EXPECT_EQ(value.ToText(), u"xy");
}

// `SetType` with the word the value already has changes nothing, so the 7 stays. With the null
// flag set the word differs from plain Int32, and the same call clears the content to 0.
TEST(TypedValue, OnlyAnotherTypeWordResetsTheContent) {
    CNatTypedValue value = CNatTypedValue::From(int32_t{7});
    value.SetType(Int32);
    EXPECT_EQ(value.ToInt64(), 7);
    value.SetNullFlag();
    value.SetType(Int32);
    EXPECT_EQ(value.ToInt64(), 0);

    // The constructor does not store every word as asked: 15 becomes 9, 20 and 200 become 0, and
    // 0x108 loses its flag.
    for (const auto& [asked, stored] : {std::pair(15, 9), {20, 0}, {200, 0}, {0x108, 8}, {148, 148}}) {
        EXPECT_EQ(CNatTypedValue(static_cast<TypeCode>(asked)).word(), stored);
    }
}

TEST(TypedValue, EachTypeStartsEmptyWithTheSizesOfItsForms) {
    // `rawSize` is the size of the stored form, which for texts of free length is the eight bytes
    // of a pointer. `data` includes the closing zero and `textSize` leaves it out: WideDateText
    // has eight units, so 16 bytes, and 18 with the zero.
    const struct {
        TypeCode type;
        uint64_t rawSize;
        std::string data;
        size_t textSize;
    } kCases[] = {
        {Boolean, 4, std::string(4, 0), 4},
        {FixedPoint, 10, std::string(10, 0), 10},
        {AnsiChar, 1, "\0"s, 1},
        {AnsiText, 8, "\0"s, 0},
        {VmAnsiString, 8, "\0"s, 0},
        {VmString, 8, "\0\0"s, 0},
        {WideText, 8, "\0\0"s, 0},
        {WideDateText, 16, std::string(18, 0), 16},
        {AnsiTimeText, 9, "000000000\0"s, 9},
        {VmBuffer, 8, "", 0},
        {Uuid256, 8, std::string(32, 0), 32},
    };
    for (const auto& [type, rawSize, data, textSize] : kCases) {
        SCOPED_TRACE(nValueOf(type));
        const CNatTypedValue value(type);
        uint64_t size = 0;
        value.converter().nGetRawSize(&size);
        EXPECT_EQ(size, rawSize);
        EXPECT_EQ(StringOf(value.data().value()), data);
        EXPECT_EQ(value.bytes().size(), textSize);
    }
    // For these types `data()` answers nothing at all, unlike the empty but present data of
    // VmBuffer.
    for (const TypeCode type : {None, Decimal, Type160}) EXPECT_FALSE(CNatTypedValue(type).data());
}

TEST(TypedValue, ACopyOutlivesItsSourceAndNothingLeaks) {
    // Counted before the first value is made and compared after the loop, when all its values are
    // gone; a difference is a string leaked or released twice.
    const int64_t strings = nLiveHostStrings();
    for (const TypeCode type : {Int8, UInt64, FixedPoint, Float, Decimal, VmString, AnsiText, VmAnsiString,
                                WideText, WideTimeText, AnsiDateText, VmBuffer}) {
        SCOPED_TRACE(nValueOf(type));
        CNatTypedValue source = ValueOf(type, u"12");
        source.SetFlags(kTypeHostFlag);
        // Starting as a null of another type shows that the assignment replaces the old type, flag
        // and content.
        CNatTypedValue copy = CNatTypedValue::Null(Decimal);
        copy = source;
        // Emptying the source before the copy is read shows that the copy does not share its
        // string.
        source.SetNull();
        const CNatTypedValue moved = std::move(copy);
        EXPECT_EQ(moved.word(), nValueOf(type) | kTypeHostFlag);
        EXPECT_EQ(moved.ToText(), u"12");
        EXPECT_TRUE(CNatTypedValue(source).isNull());
    }
    EXPECT_EQ(nLiveHostStrings(), strings);

    const CNatTypedValue alias = CNatTypedValue::FromText(u"a", VmString148);
    // A copy of a VmString148 value takes the type VmString.
    EXPECT_EQ(CNatTypedValue(alias).type(), VmString);
    const CNatTypedValue range = CNatTypedValue::FromBytes(BytesOf("abc"), ByteRange);
    EXPECT_EQ(StringOf(CNatTypedValue(range).bytes()), "abc");
}

TEST(TypedValue, AnObjectIsHeldOnceByEachValue) {
    CountedObject object;
    const auto counted = MakeRef<LibraryObject>();
    {
        CNatTypedValue value(HostObject135), inside(Object30);
        value.converter().nSetFromRaw(&object);
        // Setting the same object again must release the first reference, or the count below would
        // be 3 instead of 2.
        value.converter().nSetFromRaw(&object);
        value.SetNullFlag();
        inside.converter().nSetFromRaw(counted.get());
        const CNatTypedValue copy = value, insideCopy = inside;
        // The source has the null flag, but its copy has the bare type word and still holds the
        // object.
        EXPECT_EQ(copy.word(), nValueOf(HostObject135));
        EXPECT_EQ(object.references, 2u);
        // One reference belongs to `counted` itself, one to `inside` and one to `insideCopy`.
        EXPECT_EQ(counted->nInsideCount(), 3u);
    }
    EXPECT_EQ(object.references, 0u);
    EXPECT_EQ(counted->nInsideCount(), 1u);

    // A Type160 value owns its storage, so a copy must have another address.
    const CNatTypedValue own(Type160);
    EXPECT_NE(CNatTypedValue(own).raw<void*>(), own.raw<void*>());
}

TEST(TypedValue, BytesAreReadNoFurtherThanTheirCount) {
    // All eight bytes start as FF, so 0x0201 comes out only if the six bytes beyond the two given
    // are cleared.
    CNatTypedValue value = CNatTypedValue::From(int64_t{-1});
    EXPECT_TRUE(value.bSetBytes(BytesOf("\x01\x02"), Int64));
    EXPECT_EQ(value.ToInt64(), 0x0201);
    // The view ends in the middle of a longer text without a closing zero; reading on would bring
    // in `0301`.
    value.SetAnsi(std::string_view("20240301").substr(0, 4), AnsiDateText);
    EXPECT_EQ(value.ansiText(), "2024");
    // WideTimeText has room for nine units, and the tenth is dropped.
    value.SetText(u"1234567890", WideTimeText);
    EXPECT_EQ(value.ToText(), u"123456789");

    // These types refuse bytes, and the refusal must leave the earlier value as it was.
    for (const TypeCode type : {Uuid, Uuid256, HostObject136, Type160, ComInterface}) {
        EXPECT_FALSE(value.bSetBytes(BytesOf("12345678"), type));
    }
    EXPECT_EQ(value.ToText(), u"123456789");

    // The second unit of this slot starts with a zero byte, and the slot lies at an odd address.
    alignas(2) const char slot[] = "-a\0\0\x01\0\0z";
    // The eight bytes pair up as 61 00, 00 01, 00 00 and 7A 00: `a`, U+0100, the end, and a unit
    // that must not be read. The two zero bytes side by side in the first pairs belong to
    // different units and are no end.
    EXPECT_TRUE(value.bSetFromSlot(BytesOf({slot + 1, 8}), VmString));
    EXPECT_EQ(value.ToText(), u"a\u0100");
}

// Units with a zero byte stand in every place of the eight-byte words that the search passes over.
TEST(TypedValue, AWideSlotEndsAtItsFirstZeroUnit) {
    const std::u16string units = u"a\u0100b\u0001c\u0100\u0001defghijklmnop";
    for (size_t length = 0; length <= units.size(); ++length) {
        // The extra bytes shift the end of the slot against the eight-byte words, and the odd
        // counts leave half a unit there. They are `z`, so reading past the zero unit would show.
        for (const size_t extra : {0, 1, 2, 7, 9}) {
            std::vector<std::byte> slot((length + 1) * sizeof(char16_t) + extra, std::byte{'z'});
            std::memcpy(slot.data(), units.data(), length * sizeof(char16_t));
            std::memset(slot.data() + length * sizeof(char16_t), 0, sizeof(char16_t));
            CNatTypedValue value;
            ASSERT_TRUE(value.bSetFromSlot(slot, VmString));
            EXPECT_EQ(value.ToText(), units.substr(0, length))
                << length << " units, " << extra << " more bytes";
        }
        // Without a zero unit the text ends where the slot does; a search that ran on would leave
        // the span.
        const auto unterminated = std::as_bytes(std::span(units.data(), length));
        CNatTypedValue value;
        ASSERT_TRUE(value.bSetFromSlot(unterminated, VmString));
        EXPECT_EQ(value.ToText(), units.substr(0, length));
    }
}

TEST(TypedValue, TextSettersConvertTheirCodePage) {
    const auto fromAnsi = [](TypeCode type) {
        CNatTypedValue value(type);
        // The literal is split because `\x80` would otherwise take the digits after it into the
        // escape. The byte 80 is the euro sign in the code page Windows-1252.
        EXPECT_EQ(value.converter().nSetFromAnsi("\x80"
                                                 "12345678"),
                  Status::Ok);
        return CNatString(value.text());
    };
    EXPECT_EQ(fromAnsi(WideText), u"€12345678");
    // For VmString the closing zero counts as part of `text()`, so the expected text has ten
    // units. The types of fixed size below cut theirs to one and to eight units.
    EXPECT_EQ(fromAnsi(VmString), u"€12345678\0"s);
    EXPECT_EQ(fromAnsi(WideChar), u"€");
    EXPECT_EQ(fromAnsi(WideDateText), u"€1234567");

    for (const auto& [type, expected] : {std::pair(AnsiChar, "\x80"),
                                         {AnsiDateText,
                                          "\x80"
                                          "1234567"}}) {
        CNatTypedValue value(type);
        value.converter().nSetFromWide(u"€12345678");
        EXPECT_EQ(value.ansiText(), expected);
    }
}

TEST(TypedValue, CountingReportsOverflowAndStillCounts) {
    // Each row counts `low` up to `high` and back down again. Where Overflow is reported the value
    // has still moved, as from 255 to 0 and back. Int64 wraps with Ok, and UInt64 reports Overflow
    // on the way up across 2^63 but not on the way down. NotSupported leaves the text as it was.
    const struct {
        TypeCode type;
        TextView low, high;
        Status up, down;
    } kCases[] = {
        {UInt8, u"255", u"0", Status::Overflow, Status::Overflow},
        {Int16, u"32767", u"-32768", Status::Overflow, Status::Overflow},
        {Int32, u"-1", u"0", Status::Ok, Status::Ok},
        {Int64, u"9223372036854775807", u"-9223372036854775808", Status::Ok, Status::Ok},
        {UInt64, u"9223372036854775807", u"9223372036854775808", Status::Overflow, Status::Ok},
        {FixedPoint, u"123456789012345.000001", u"123456789012346.000001", Status::Ok, Status::Ok},
        {Float, u"-0.5", u"0.5", Status::Ok, Status::Ok},
        {VmString, u"1", u"1", Status::NotSupported, Status::NotSupported},
    };
    for (const auto& [type, low, high, up, down] : kCases) {
        SCOPED_TRACE(nValueOf(type));
        CNatTypedValue value = ValueOf(type, low);
        EXPECT_EQ(value.converter().bIsNotNegative() != 0, !low.starts_with(u'-'));
        EXPECT_EQ(value.converter().nIncrement(), up);
        EXPECT_EQ(*value.ToText(), high);
        EXPECT_EQ(value.converter().nDecrement(), down);
        EXPECT_EQ(*value.ToText(), low);
    }
}

TEST(TypedValue, ConversionKeepsTheFlagsAndAFailureKeepsTheValue) {
    CNatTypedValue value = CNatTypedValue::FromText(u"300");
    value.SetFlags(kTypeNullFlag | kTypeHostFlag);
    // 300 does not fit in UInt8, so the conversion fails and the text must still be there for the
    // one to Decimal.
    EXPECT_TRUE(bFailed(value.nConvert(UInt8)));
    EXPECT_EQ(CNatString(value.text()), u"300");
    EXPECT_EQ(value.nConvert(Decimal), Status::Ok);
    EXPECT_EQ(value.word(), nValueOf(Decimal) | kTypeNullFlag | kTypeHostFlag);

    // These take the pointer in the result cell, never the cell's own address.
    for (const TypeCode type : {HostObject135, Object30, ComInterface, ByteRange}) {
        EXPECT_EQ(ValueOf(type, u"").raw<void*>(), nullptr);
    }
}

TEST(TypedValue, AHostWithoutMemoryIsNeverTakenForAnEmptyValue) {
    CNatTypedValue value = CNatTypedValue::From(int32_t{5});
    host::GetServices().allocator.FailRequest(1);
    EXPECT_THROW(value.ToText(), std::bad_alloc);
    // The failure is armed again before each call that must throw, since a request that failed
    // uses it up. `SetType` has to get its new memory before it gives up the old content, which
    // the 5 below confirms.
    host::GetServices().allocator.FailRequest(1);
    EXPECT_THROW(value.SetType(Uuid256), std::bad_alloc);
    EXPECT_EQ(value.ToInt64(), 5);
    host::GetServices().allocator.FailRequest(1);
    EXPECT_THROW(value.SetText(u"a"), std::bad_alloc);
}

TEST(TypedValue, TellsEmptyFromZero) {
    // Empty and zero are separate questions: a null is both, while a cleared date or character is
    // empty but not zero. The text `0` is neither, as texts are not read as numbers here, and
    // 0.000001 is the smallest FixedPoint step above zero.
    const struct {
        CNatTypedValue value;
        bool empty, zero;
    } kCases[] = {
        {{}, true, true},
        {CNatTypedValue::Null(Int32), true, true},
        {CNatTypedValue(WideDateText), true, false},
        {CNatTypedValue(AnsiChar), true, false},
        {CNatTypedValue(VmBuffer), false, false},
        {CNatTypedValue::FromText(u"0"), false, false},
        {ValueOf(Decimal, u"0.00"), false, true},
        {ValueOf(FixedPoint, u"0.000001"), false, false},
    };
    for (const auto& [value, empty, zero] : kCases) {
        EXPECT_EQ(bIsEmptyValue(value), empty) << testing::PrintToString(value);
        EXPECT_EQ(bIsZeroValue(value), zero) << testing::PrintToString(value);
    }
}

TEST(TypeMaps, TheColumnOfATypeHoldsThatType) {
    // The loop runs one past the last column type to check that a number out of range gives None,
    // as 0 and 8 do.
    for (uint32_t number = 0; number <= nValueOf(ColumnType::Type39) + 1; ++number) {
        const TypeCode type = nValueTypeOfColumnType(static_cast<ColumnType>(number));
        EXPECT_EQ(type == None, bIsOneOf(number, 0u, 8u, 40u)) << number;
        // Going to a column type and back must give the same value type; Type160 is the exception
        // and comes back as None.
        EXPECT_EQ(nValueTypeOfColumnType(nColumnTypeOfValueType(type)), type == Type160 ? None : type)
            << number;
    }
}

TEST(Operators, BindOnlyOurVersionAndStopAtAMissingEntry) {
    std::vector<std::string> asked;
    std::string missing;
    const EntryFinder find = [&](const char* name) {
        asked.push_back(name);
        return name == missing ? nullptr : pFindEntryAddress(GetProgramModule(), name);
    };
    // Unequal version numbers are refused before a single entry is looked up, so `asked` stays
    // empty.
    EXPECT_FALSE(bBindConversions(find, 1, 2));
    EXPECT_FALSE(bBindOperators(find, 2, 3));
    EXPECT_TRUE(asked.empty());

    missing = "nSoupleEgalEx";
    EXPECT_FALSE(bBindOperators(find, 2, 2));
    // The missing entry is the twelfth asked for, and the search stops there. With nothing
    // missing, both bindings together ask for 32.
    EXPECT_EQ(asked.size(), 12u);

    missing.clear();
    asked.clear();
    EXPECT_TRUE(bBindConversions(find, 2, 2) && bBindOperators(find, 2, 2));
    EXPECT_EQ(asked.size(), 32u);
}

TEST(Operators, NullSpreadsThroughArithmeticAndStopsAComparison) {
    const CNatTypedValue null = CNatTypedValue::Null(FixedPoint), three = CNatTypedValue::From(uint8_t{3});
    CNatTypedValue result = ValueOf(Decimal, u"1.25");
    // The result is also an operand here, so an operator must have read its operands before it
    // writes: 1.25 times 3 is 3.75, and negated -3.75.
    EXPECT_EQ(nMultiplyValues(result, three, result), Status::Ok);
    EXPECT_EQ(nNegateValue(result, result), Status::Ok);
    EXPECT_EQ(result.ToText(), u"-3.75");
    // An unsigned 3 has no negative in its own type, so the result must take one that can hold -3.
    EXPECT_EQ(nNegateValue(three, result), Status::Ok);
    EXPECT_EQ(result.ToInt64(), -3);

    EXPECT_EQ(nNegateValue(null, result), Status::Ok);
    // The result takes the null operand's type as well as its flag, whatever it held before.
    EXPECT_EQ(result.word(), null.word());
    EXPECT_EQ(nMultiplyValues(three, null, result), Status::Ok);
    EXPECT_TRUE(result.isNull());

    bool answer = true;
    // A comparison with null reports its status and leaves `answer` alone, which is why it was set
    // to true beforehand.
    EXPECT_EQ(nValuesDiffer(three, null, answer), Status::NullOperand);
    EXPECT_TRUE(answer);
    // Values of different types are compared as numbers, so a UInt8 of 3 and a Double of 3 do not
    // differ.
    EXPECT_EQ(nValuesDiffer(three, ValueOf(Double, u"3"), answer), Status::Ok);
    EXPECT_FALSE(answer);
    EXPECT_EQ(nValueNotLess(three, three, answer), Status::Ok);
    EXPECT_TRUE(answer);
}

}  // namespace
}  // namespace zdoldb
