/*
 * Converts a value by the family of its target type: number, date or time, text, UUID or buffer.
 * nConvert tries the family's rules first, and then lets a blank source become the target's zero
 * or empty value. Results go into a cell, either inline or as a pointer to a host string or
 * decimal. ReleaseCell must get the same type the cell was filled for, because the cell does not
 * record it.
 */
#include "host/vm/conversion.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/guid.h"
#include "core/host_locale.h"
#include "core/host_string.h"
#include "host/vm/decimal.h"
#include "values/converters/converter_table.h"

namespace zdoldb::host {
namespace {

// The cell keeps every text that is not inline in a host string, whose pointer is that of its text.
bool bCellHoldsString(TypeCode type) {
    // nPutBytes and ReleaseCell both decide by this test. If they differed, a string would leak or
    // inline bytes would be released as a pointer.
    return bIsHostStringType(type) || bIsOneOf(type, TypeCode::AnsiText, TypeCode::WideText);
}

Status nPutBytes(std::string_view bytes, TypeCode type, ResultCell& cell) {
    // Detach gives the string's reference to the cell, and ReleaseCell takes it back with Adopt.
    if (bCellHoldsString(type)) return nPut(cell, CNatVmString::FromBytes(bytes).Detach());
    const size_t size = type == TypeCode::Uuid       ? kUuidSize
                        : type == TypeCode::WideChar ? sizeof(char16_t)
                                                     : sizeof(char);
    // `copy` stops at the shorter of the two sizes. "AB" put into a WideChar leaves A, and an
    // empty text leaves the zeroed cell as it was.
    bytes.copy(reinterpret_cast<char*>(cell.bytes.data()), size);
    return Status::Ok;
}

CNatString UuidText(std::string_view bytes) {
    const auto uuid = std::as_bytes(std::span(bytes));
    // Only bytes of exactly kUuidSize get the dashed form; any other size becomes plain lower-case
    // hexadecimal.
    return uuid.size() == kUuidSize ? FormatGuidDashed(uuid.first<kUuidSize>())
                                    : AsciiLower(HexEncodeBytes(uuid));
}

// The bytes that pairs of hexadecimal digits spell, whatever braces and dashes stand among them.
std::optional<std::string> ParseUuid(TextView text) {
    constexpr int kHexadecimal = 16;
    std::string digits;
    for (const char16_t unit : Trimmed(text)) {
        if (bIsOneOf(unit, u'{', u'-', u'}')) continue;
        // Lets every ASCII letter through; those beyond F fail later, when the pairs are read.
        if (!bIsDigit(unit) && !bIsAsciiLetter(unit)) return std::nullopt;
        digits += static_cast<char>(unit);
    }
    std::string bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        uint8_t byte = 0;
        const char* end = digits.data() + i + 2;
        // Both digits must be consumed. "{01-2F}" gives the bytes 01 and 2F, while "4G" stops
        // after the 4 and rejects the whole text. The number of bytes is left for nConvertToUuid
        // to check.
        if (std::from_chars(&digits[i], end, byte, kHexadecimal).ptr != end) return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::optional<CNatString> TextOfAny(const Operand& source) {
    if (bIsNumberType(source.type)) return CNatString::FromAnsi(NumberText(source));
    if (source.type == TypeCode::DateTime) return DateTimeText(source);
    // Stands before the binary test so that a UUID is spelled in hexadecimal instead of having its
    // bytes read as text.
    if (bIsUuidType(source.type)) return UuidText(source.bytes());
    return bIsTextType(source.type) || bIsBinaryType(source.type) ? source.text() : std::nullopt;
}

Status nConvertToText(const Operand& source, TypeCode type, ResultCell& cell) {
    const bool isWide = bIsWideTextType(type);
    // Bytes of the same kind are copied without passing through a code page. UUIDs are kept out,
    // since their text is hexadecimal.
    const bool sameKind =
        isWide ? bIsWideTextType(source.type)
               : bIsAnsiTextType(source.type) || (bIsBinaryType(source.type) && !bIsUuidType(source.type));
    if (sameKind) return nPutBytes(source.bytes(), type, cell);

    const std::optional<CNatString> text = TextOfAny(source);
    if (!text) return Status::NotSupported;
    if (isWide)
        return nPutBytes({reinterpret_cast<const char*>(text->psz()), text->nLength() * sizeof(char16_t)},
                         type, cell);
    // Narrow text uses the host's code page, and a text that it cannot convert fails instead of
    // being stored.
    const std::optional<std::string> narrow = WideToCodePage(nGetHostCodePage(), *text);
    return narrow ? nPutBytes(*narrow, type, cell) : Status::TextNotConvertible;
}

Status nConvertToUuid(const Operand& source, TypeCode type, ResultCell& cell) {
    std::optional<std::string> bytes;
    if (bIsBinaryType(source.type)) bytes = source.bytes();
    if (bIsPlainTextType(source.type)) bytes = ParseUuid(source.text().value_or(u""));
    const size_t size = type == TypeCode::Uuid ? kUuidSize : kUuid256Size;
    // Checks the size for both sources, so a text with too few or too many digits fails just as a
    // binary of the wrong length does.
    return bytes && bytes->size() == size ? nPutBytes(*bytes, type, cell) : Status::NotSupported;
}

Status nConvertByFamily(const Operand& source, TypeCode type, ResultCell& cell) {
    if (bIsNumberType(type)) return nConvertToNumber(source, type, cell);
    if (bIsDateOrTimeType(type)) return nConvertToDateOrTime(source, type, cell);
    if (bIsTextType(type)) return nConvertToText(source, type, cell);
    if (bIsUuidType(type)) return nConvertToUuid(source, type, cell);
    if (type == TypeCode::VmBuffer && (bIsBinaryType(source.type) || bIsTextType(source.type))) {
        // Takes the bytes as they lie in memory, so the wide text "Lyon" fills 8 bytes.
        return nPutBytes(source.bytes(), type, cell);
    }
    return Status::NotSupported;
}

}  // namespace

Status nConvert(const Operand& source, TypeCode type, ResultCell& cell) {
    // Tested before the rule for blanks, so an unknown target fails even for an empty source.
    if (!pFindConverterClass(type)) return Status::NotSupported;
    const Status status = nConvertByFamily(source, type, cell);
    // A blank source turns a failure into success. The cell is still zeroed then, and for most
    // targets that already is the zero or empty value.
    if (!bFailed(status) || !source.bIsBlank()) return status;

    // A decimal cell holds a pointer to an object, so its zero has to be created. A Uuid256
    // likewise needs its full length of zero bytes.
    if (type == TypeCode::Decimal) return nPutExact({}, type, cell);
    return type == TypeCode::Uuid256 ? nPutBytes(std::string(kUuid256Size, '\0'), type, cell) : Status::Ok;
}

void ReleaseCell(ResultCell& cell, TypeCode type) {
    // Reads the cell back as a value of `type`, which gives access to the pointer stored in it.
    const Operand held{&cell, type};
    if (type == TypeCode::Decimal) delete static_cast<Decimal*>(held.as<IHostDecimal*>());
    if (bCellHoldsString(type)) CNatVmString::Adopt(held.as<void*>()).Release();
    // Leaves no stale pointer behind and makes the cell ready for nConvert, which expects a zeroed
    // one.
    cell = {};
}

}  // namespace zdoldb::host
