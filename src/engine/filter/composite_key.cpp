/*
 * Cuts the bytes of a composite key into one typed value for each component that they reach, and
 * supplies the least and greatest values that padding stands for. SplitCompositeKey takes the
 * components in key order, each at the width from nWidthInKey, and lets nClassifyPadding judge the
 * piece that uses up the bytes. PaddingValue or ReadComponent then makes the value. FillLimit
 * holds the limits by type family, and the last two functions measure and remove padding in texts.
 */
#include "engine/filter/composite_key.h"

#include <algorithm>
#include <limits>
#include <string>

#include "values/date_digits.h"

namespace zdoldb {
namespace {

constexpr std::byte kHighestByte{0xFF};
constexpr TextView kLatestDate = u"30001231";
// Four digits, not nine: as text, a value sorts before every longer one that it begins, so
// "000000" is still above it.
constexpr TextView kEarliestTime = u"0000";
constexpr TextView kLatestTime = u"235959999";

template <class Number>
void FillNumber(CNatTypedValue& value, BoundClass limit) {
    using Limits = std::numeric_limits<Number>;
    // lowest(), because min() of a floating type is its smallest positive number, not its most
    // negative.
    const Number number = limit == BoundClass::Minimum ? Limits::lowest() : Limits::max();
    value.bSetBytes(std::as_bytes(std::span(&number, 1)), value.type());
}

void FillDigits(CNatTypedValue& value, TextView digits) {
    if (bIsWideTextType(value.type())) return value.SetText(digits, value.type());
    // Narrowing each character loses nothing here, since the texts passed in are plain digits.
    value.SetAnsi(std::string(digits.begin(), digits.end()), value.type());
}

void FillLimit(CNatTypedValue& value, BoundClass limit) {
    const bool least = limit == BoundClass::Minimum;
    const TypeTraits& traits = TraitsOf(value.type());
    switch (traits.family) {
        using enum TypeFamily;
        case Boolean: return value.SetBool(!least);
        case Integer:
        case Real:
        case Stamp:
            return WithNumberType(*traits.number, [&]<class Number>(std::type_identity<Number>) {
                FillNumber<Number>(value, limit);
            });
        case FixedPoint: return value.Set(least ? Fixed80::Minimum() : Fixed80::Maximum());
        // Changes the decimal that the value already holds, where the other cases set a new value.
        case Decimal: return least ? value.decimal()->SetMinimum() : value.decimal()->SetMaximum();
        // The least date is the empty text, which sorts before any digits.
        case DateText: return FillDigits(value, least ? TextView() : kLatestDate);
        case TimeText: return FillDigits(value, least ? kEarliestTime : kLatestTime);
        case DateTime: return value.Set(least ? CNatDateTime() : ParseDateDigitsW(kLatestDate));
        // These families have no limit, so the value stays as the caller passed it.
        case None:
        case Text:
        case Bytes:
        case Uuid:
        case Object:
        case Opaque: break;
    }
}

size_t nWidthInKey(const CNatColumnValue& column) {
    // The element size counts a terminator that the key leaves out: a Text of 11 bytes takes 10 in
    // the key, a UnicodeText of 22 takes 20.
    const size_t size = column.Item().nGetElementSize();
    if (column.nGetItemType() == ColumnType::Text) return size - sizeof(char);
    if (column.nGetItemType() == ColumnType::UnicodeText) return size - sizeof(char16_t);
    return size;
}

// A one-byte integer has no room for padding: 0 and 255 are values.
BoundClass nClassifyPadding(TypeCode type, ByteView bytes) {
    if (bIsOneOf(type, TypeCode::UInt8, TypeCode::Int8)) return BoundClass::Ordinary;
    const auto allAre = [&](std::byte sought) {
        return std::ranges::all_of(bytes, [&](std::byte byte) { return byte == sought; });
    };
    // all_of holds for an empty span, so no bytes at all would come out as Maximum.
    if (allAre(kHighestByte)) return BoundClass::Maximum;
    const size_t characterSize = bIsWideTextType(type) ? sizeof(char16_t) : sizeof(char);
    // Zeros mean the least value just when they fill no more than one character. For a four-byte
    // integer, one zero byte is Minimum, while four zero bytes are the ordinary value 0.
    return bytes.size() <= characterSize && allAre(std::byte{0}) ? BoundClass::Minimum : BoundClass::Ordinary;
}

bool bMayBeCutShort(TypeCode type) {
    // What is left of a text is still a shorter text, whereas part of a number's bytes is no
    // number.
    return bIsTextType(type) || bIsOneOf(type, TypeCode::Boolean, TypeCode::VmBuffer);
}

CNatTypedValue ReadComponent(const CNatColumnValue& column, ByteView bytes) {
    const IItemDesc& item = column.Item();
    CNatTypedValue value(column.nGetValueType());
    if (column.nGetItemType() == ColumnType::CountedBinary) {
        value.bSetBytes(CountedBytes(bytes));
    } else if (column.nGetItemType() == ColumnType::Decimal) {
        // The precision is the sum of both counts: 8 digits with 2 decimals give a precision of 10
        // and a scale of 2.
        value.SetDecimal(bytes, {item.nGetDigits() + item.nGetDecimals(), item.nGetDecimals()});
    } else {
        value.bSetFromSlot(bytes, value.type());
    }
    // An empty date is how a key spells NULL.
    if (bIsDateOrTimeType(value.type()) && column.bIsEmptyColumnValue(value)) value.SetNull();
    return value;
}

CNatTypedValue PaddingValue(const CNatColumnValue& column, ByteView bytes, BoundClass padding) {
    CNatTypedValue value(column.nGetValueType());
    // Texts and buffers keep the bytes that were written, as FillLimit has no greatest text to put
    // in their place.
    if (bIsPlainTextType(value.type()) || value.type() == TypeCode::VmBuffer)
        return ReadComponent(column, bytes);
    padding == BoundClass::Minimum ? FillMinimumValue(value) : FillMaximumValue(value);
    return value;
}

}  // namespace

SplitKey SplitCompositeKey(CNatColumnValue& key, ByteView bytes, KeyEnd end) {
    SplitKey split;
    for (const SortItem& item : KeyColumns(key)) {
        // Components that the bytes do not reach get no part: 14 bytes for widths of 4, 10 and 4
        // give two parts.
        if (bytes.empty()) break;
        const CNatColumnValue& column = *item.column;
        const size_t width = nWidthInKey(column);
        const ByteView own = bytes.first(std::min(width, bytes.size()));
        bytes = bytes.subspan(own.size());

        // Tested after the piece is taken off, so that it holds for the last piece alone. Bytes of
        // 0xFF in an earlier component remain its value.
        if (bytes.empty() && end == KeyEnd::MayBePadding) {
            split.padding = nClassifyPadding(column.nGetValueType(), own);
        }
        // Padding is accepted at any length, so this comes before the width test: a single zero
        // byte for a four-byte integer becomes that type's least value.
        if (split.padding != BoundClass::Ordinary) {
            split.parts.push_back({item, PaddingValue(column, own, split.padding)});
        } else if (own.size() == width || bMayBeCutShort(column.nGetValueType())) {
            split.parts.push_back({item, ReadComponent(column, own)});
        }
    }
    return split;
}

void FillMinimumValue(CNatTypedValue& value) { FillLimit(value, BoundClass::Minimum); }

void FillMaximumValue(CNatTypedValue& value) { FillLimit(value, BoundClass::Maximum); }

size_t nPaddingLength(const CNatTypedValue& value) {
    const auto lengthIn = [](auto text, auto highest) {
        // For a text that is all padding, find_last_not_of gives npos, and adding 1 wraps to 0, so
        // the whole length counts. "AB" with two highest characters gives 4 - 2 = 2.
        return text.size() - (text.find_last_not_of(highest) + 1);
    };
    return lengthIn(value.ansiText(), '\xFF') + lengthIn(value.text(), u'\xFFFF');
}

void CutText(CNatTypedValue& value, size_t count) {
    if (count == 0) return;
    // The count is capped at the length, as the unsigned subtraction would otherwise wrap and
    // leave the text uncut.
    const auto cut = [&](auto text) { return text.substr(0, text.size() - std::min(count, text.size())); };
    if (bIsAnsiTextType(value.type())) {
        value = CNatTypedValue::FromAnsi(cut(value.ansiText()));
    } else if (bIsWideTextType(value.type())) {
        value = CNatTypedValue::FromText(cut(value.text()));
    }
}

}  // namespace zdoldb
