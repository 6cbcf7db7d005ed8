/*
 * Translates between typed values and the bytes that a column occupies in a record. A write first
 * asks whether the value already has the column's form; if not, it checks that the text fits,
 * converts into a temporary, and stores that by the same path. A read picks a direct copy, a
 * converter or the general slot reader by column type. No state is kept between calls, so the item
 * description alone decides the layout.
 */
#include "engine/record/slot.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/code_page.h"
#include "core/failure.h"
#include "core/host_locale.h"
#include "engine/description/column_shape.h"
#include "values/value.h"

namespace zdoldb {
namespace {

// Only the two converted column types come here. The result may be null, which both callers check
// before using it.
IItemConverter* piConverterOf(const IItemDesc& item) {
    return item.nGetTypeCode() == ColumnType::Converted32 ? item.piGetFirstConverter()
                                                          : item.piGetSecondConverter();
}

void WriteText(std::span<std::byte> slot, ByteView bytes, TypeCode type, size_t unitSize) {
    // The inner minimum stops the unsigned subtraction from wrapping when the slot is smaller than
    // one unit. With a 10-byte slot and 2-byte units the room is 8, so 12 bytes of text are cut to
    // 8, or four units.
    const size_t room = slot.size() - std::min(slot.size(), unitSize);
    // Dividing and multiplying by the unit drops a trailing partial unit: 7 bytes of 2-byte text
    // become 6.
    FillSlot(slot, UsedBytes(bytes.first(std::min(bytes.size(), room) / unitSize * unitSize), type));
}

// Whether the bytes of a value of this type are already those of the column.
bool bHasFormOf(ColumnType column, TypeCode columnType, TypeCode type) {
    // A column type without a value type of its own takes any value unconverted.
    if (type == columnType || columnType == TypeCode::None) return true;
    // Date and time columns are stored as 8-bit text, so any 8-bit text passes, while wide text
    // has to be converted first.
    if (bIsOneOf(column, ColumnType::Date, ColumnType::Time)) return bIsAnsiTextType(type);
    if (columnType == TypeCode::VmAnsiString) return bIsPlainAnsiType(type);
    return columnType == TypeCode::VmString && bIsPlainWideType(type);
}

bool bWriteThroughConverter(std::span<std::byte> slot, const IItemDesc& item, const CNatTypedValue& value) {
    IItemConverter* converter = piConverterOf(item);
    // The converter fills a zeroed buffer of the slot's size, not the slot itself, so a conversion
    // that fails halfway leaves the record as it was.
    std::vector<std::byte> bytes(slot.size());
    CXError reason;
    // The converter's reason is dropped, since a write reports failure only by its result.
    if (!converter ||
        !converter->bValueToBytes(&value, bytes.data(), static_cast<uint32_t>(bytes.size()), &reason)) {
        return false;
    }
    FillSlot(slot, bytes);
    return true;
}

bool bWriteDecimal(std::span<std::byte> slot, const IItemDesc& item, const IHostDecimal* decimal) {
    const DecimalShape shape = ColumnShape::Of(item).AsDecimal();
    // A value without a decimal object fails here before anything is written.
    return decimal && !bFailed(decimal->nWriteBytes(slot.data(), static_cast<uint32_t>(slot.size()),
                                                    shape.precision, shape.scale));
}

// The data form of the most common numbers, without asking their converter; empty for other types.
ByteView CommonNumberBytes(const CNatTypedValue& value) {
    using enum TypeCode;
    // The view points into the value's own storage, so it must be used while the value lives.
    if (value.type() == Int32) return {value.area(), sizeof(int32_t)};
    if (value.type() == Int64) return {value.area(), sizeof(int64_t)};
    if (value.type() == Double) return {value.area(), sizeof(double)};
    return {};
}

bool bWriteOwnType(std::span<std::byte> slot, const IItemDesc& item, ColumnType column,
                   const CNatTypedValue& value) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a column type is added.
    switch (column) {
        using enum ColumnType;
        case Decimal: return bWriteDecimal(slot, item, value.decimal());
        case Converted32:
        case Converted33: return bWriteThroughConverter(slot, item, value);
        case Boolean: {
            // Comparing the whole integer with zero matters: 256 gives 1, whereas its low byte
            // alone would give 0.
            const std::byte truth{value.raw<int32_t>() != 0};
            FillSlot(slot, {&truth, 1});
            return true;
        }
        // clang-format off
        case None: case AutoId64: case Text: case Int16: case Int8: case Int32: case Float: case Double:
        case Type8: case UInt16: case DateText: case Time: case UInt8: case Double13: case Date:
        case TextMemo: case Binary: case Currency: case BinaryMemo: case Int64: case UInt64: case FixedText:
        case UInt32: case CountedBinary: case DateTime: case Type25: case Character: case AutoId32:
        case UnicodeText: case UnicodeMemo: case Uuid: case AutoUuid: case Uuid256: case AutoUuid256:
        case TextMemo38: case Type39:
            // Ordinary columns go on to a plain byte copy. A value of an object type is refused
            // first, with the slot untouched.
            break;
    }
    // clang-format on
    if (bIsObjectType(value.type())) return false;
    const ByteView number = CommonNumberBytes(value);
    // An empty view means that the value is none of the common numbers, so its own bytes are asked
    // for.
    WriteSlotBytes(slot, column, number.empty() ? value.bytes() : number);
    return true;
}

bool bReportUnreadable(const IItemDesc& item, CNatErrorInfo* error) {
    const ColumnType column = item.nGetTypeCode();
    return Failure(Err::ConversionFailed, TypeCode::VmBuffer, column, u"")
        .On(TextOf(item.pszGetTableName()), TextOf(item.pszGetName()))
        .bReport(error);
}

// The most common columns need no converter.
template <Scalar Number>
bool bReadNumber(ByteView slot, CNatTypedValue& value) {
    // A slot too short for the number is left to the value to interpret, since the copy below
    // would read past its end.
    if (slot.size() < sizeof(Number)) return value.bSetBytes(slot, kTypeCodeOf<Number>);
    Number number;
    // Copied bytewise because a slot may start at an address that is not aligned for the number. A
    // longer slot gives only its first bytes.
    std::memcpy(&number, slot.data(), sizeof number);
    value.Set(number);
    return true;
}

bool bReadThroughConverter(ByteView slot, const IItemDesc& item, CNatTypedValue& value,
                           CNatErrorInfo* error) {
    IItemConverter* converter = piConverterOf(item);
    if (!converter) return bReportUnreadable(item, error);
    CXError reason;
    if (!converter->bBytesToValue(slot.data(), static_cast<uint32_t>(slot.size()), &value, &reason)) {
        // A failing converter has its own reason reported, unlike a missing one, which gets the
        // general conversion error.
        return Failure(reason).bReport(error);
    }
    // The converter wrote into the caller's value, so flags left on it are cleared.
    value.SetFlags(0);
    return true;
}

}  // namespace

void WriteSlotBytes(std::span<std::byte> slot, ColumnType type, ByteView bytes) {
    switch (type) {
        using enum ColumnType;
        // Date and time columns share the 8-bit text path, and so lose one byte of the slot to the
        // terminator.
        case Text:
        case DateText:
        case Time:
        case Date: return WriteText(slot, bytes, TypeCode::VmAnsiString, sizeof(char));
        case UnicodeText: return WriteText(slot, bytes, TypeCode::VmString, sizeof(char16_t));
        case CountedBinary: nStoreCountedBytes(slot, bytes); return;
        // clang-format off
        case None: case AutoId64: case Int16: case Int8: case Int32: case Float: case Double: case Type8:
        case UInt16: case UInt8: case Double13: case TextMemo: case Binary: case Currency: case BinaryMemo:
        case Int64: case UInt64: case FixedText: case UInt32: case DateTime: case Type25: case Character:
        case Boolean: case AutoId32: case UnicodeMemo: case Decimal: case Converted32: case Converted33:
        case Uuid: case AutoUuid: case Uuid256: case AutoUuid256: case TextMemo38: case Type39:
            // The remaining types use the full slot, fixed-length text included, with no room kept
            // for a terminator.
            break;
    }
    // clang-format on
    FillSlot(slot, bytes);
}

bool bItemHolds(const IItemDesc& item, const CNatTypedValue& value) {
    // Only wide text going into an 8-bit text column can fail. Every other pairing, and a value
    // that is NULL, passes.
    return !bIsAnsiTextType(nValueTypeOfColumnType(item.nGetTypeCode())) || !bIsWideTextType(value.type()) ||
           !value.hasValue() || bTextFitsCodePage(value.text(), nGetHostCodePage());
}

bool bWriteSlot(std::span<std::byte> slot, const IItemDesc& item, const CNatTypedValue& value) {
    const ColumnType column = item.nGetTypeCode();
    // Handled before the general conversion so that a date and time value is written as the digits
    // of its time. The array has one zeroed byte beyond them.
    if (column == ColumnType::Time && value.type() == TypeCode::DateTime) {
        std::array<char, kTimeDigits + 1> digits{};
        nFormatTimeAnsi(value.raw<CNatDateTime>(), digits);
        WriteSlotBytes(slot, column, std::as_bytes(std::span(digits)));
        return true;
    }
    const TypeCode type = nValueTypeOfColumnType(column);
    if (bHasFormOf(column, type, value.type())) return bWriteOwnType(slot, item, column, value);
    // Checked before converting, because afterwards a replaced character could no longer be told
    // from a real one.
    if (!bItemHolds(item, value)) return false;

    // Wide text bound for an AnsiChar column is converted to AnsiText instead of to the column's
    // own type.
    const bool narrows = type == TypeCode::AnsiChar && bIsWideTextType(value.type());
    // Conversion goes into a temporary, so the caller's value stays unchanged and a failed
    // conversion never reaches the slot.
    CNatTypedValue converted;
    return !bFailed(value.nConvertInto(narrows ? TypeCode::AnsiText : type, converted)) &&
           bWriteOwnType(slot, item, column, converted);
}

bool bReadSlot(ByteView slot, const IItemDesc& item, CNatTypedValue& value, CNatErrorInfo* error) {
    // An empty slot is an error for every column type, not a NULL, and the cases below can count
    // on at least one byte.
    if (slot.empty()) return bReportUnreadable(item, error);
    const ColumnType column = item.nGetTypeCode();
    switch (column) {
        using enum ColumnType;
        // Automatic numbers are stored like plain integers of the same width.
        case AutoId32:
        case Int32: return bReadNumber<int32_t>(slot, value);
        case AutoId64:
        case Int64: return bReadNumber<int64_t>(slot, value);
        case Double: return bReadNumber<double>(slot, value);
        case CountedBinary: return value.bSetBytes(CountedBytes(slot));
        // Precision and scale come from the item description, not from the slot.
        case Decimal: value.SetDecimal(slot, ColumnShape::Of(item).AsDecimal()); return true;
        case Converted32:
        case Converted33: return bReadThroughConverter(slot, item, value, error);
        // clang-format off
        case None: case Text: case Int16: case Int8: case Float: case Type8: case UInt16: case DateText:
        case Time: case UInt8: case Double13: case Date: case TextMemo: case Binary: case Currency:
        case BinaryMemo: case UInt64: case FixedText: case UInt32: case DateTime: case Type25:
        case Character: case Boolean: case UnicodeText: case UnicodeMemo: case Uuid: case AutoUuid:
        case Uuid256: case AutoUuid256: case TextMemo38: case Type39:
            // The rest are read by the value type that belongs to the column. If that fails, the
            // error names the table and column.
            break;
    }
    // clang-format on
    return value.bSetFromSlot(slot, nValueTypeOfColumnType(column)) || bReportUnreadable(item, error);
}

}  // namespace zdoldb
