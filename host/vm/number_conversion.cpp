// Conversions to numbers, and the text of a number.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "host/vm/conversion.h"
#include "host/vm/decimal.h"

namespace zdoldb::host {
namespace {

template <class Integer>
Status nPutInteger(const ExactNumber& number, ResultCell& cell) {
    using Limits = std::numeric_limits<Integer>;
    const Int128 whole = number.nWholePart();
    return whole < Limits::min() || whole > Limits::max() ? kOutOfRange
                                                          : nPut(cell, static_cast<Integer>(whole));
}

Status nPutFixedPoint(const ExactNumber& number, ResultCell& cell) {
    const std::optional<ExactNumber> scaled = number.Rescaled(Fixed80::kDecimals);
    if (!scaled) return kOutOfRange;
    const Fixed80 fixed = Fixed80::FromScaled(scaled->units);
    return fixed.nScaled() == scaled->units ? nPut(cell, fixed) : kOutOfRange;
}

Status nPutReal(double real, TypeCode type, ResultCell& cell) {
    if (type == TypeCode::Double) return nPut(cell, real);
    const auto single = static_cast<float>(real);
    return std::isinf(single) && !std::isinf(real) ? kOutOfRange : nPut(cell, single);
}

// Without white space, and in 8 bits. Any character beyond ASCII becomes one that no number has.
std::string NumeralOf(const Operand& text) {
    std::string numeral;
    const CNatString characters = text.text().value_or(u"?");
    for (const char16_t unit : Trimmed(characters)) numeral += unit <= u'~' ? static_cast<char>(unit) : '?';
    return numeral.empty() ? "0" : numeral;
}

Status nParseReal(std::string_view numeral, TypeCode type, ResultCell& cell) {
    if (numeral.starts_with('+') && !numeral.starts_with("+-")) numeral.remove_prefix(1);
    double real = 0;
    const auto [end, error] = std::from_chars(numeral.begin(), numeral.end(), real);
    if (error == std::errc::result_out_of_range) return kOutOfRange;
    if (error != std::errc() || end != numeral.end() || !std::isfinite(real))
        return Status::TextNotConvertible;
    return nPutReal(real, type, cell);
}

Status nConvertReal(const Operand& source, TypeCode type, ResultCell& cell) {
    const double real = source.real();
    if (type == TypeCode::Boolean) return nPut(cell, Bool32{real != 0});
    if (!(std::fabs(real) < static_cast<double>(nPowerOfTen(ExactNumber::kMaxDigits)))) return kOutOfRange;
    if (!bIsOneOf(type, TypeCode::FixedPoint, TypeCode::Decimal))
        return nPutExact({static_cast<Int128>(real)}, type, cell);

    // The digits that the real stands for, not those of its binary fraction.
    const std::optional<ExactNumber> number = ExactNumber::Parse(NumberText(source));
    return number ? nPutExact(*number, type, cell) : kOutOfRange;
}

}  // namespace

Status nPutExact(const ExactNumber& number, TypeCode type, ResultCell& cell) {
    using enum TypeCode;
    switch (type) {
        case Boolean: return nPut(cell, Bool32{number.units != 0});
        case UInt8: return nPutInteger<uint8_t>(number, cell);
        case UInt16: return nPutInteger<uint16_t>(number, cell);
        case UInt32: return nPutInteger<uint32_t>(number, cell);
        case Type14:
        case UInt64: return nPutInteger<uint64_t>(number, cell);
        case Int8: return nPutInteger<int8_t>(number, cell);
        case Int16: return nPutInteger<int16_t>(number, cell);
        case Int32: return nPutInteger<int32_t>(number, cell);
        case FixedPoint: return nPutFixedPoint(number, cell);
        case Decimal: return nPut<IHostDecimal*>(cell, new host::Decimal(number));
        default: return nPutInteger<int64_t>(number, cell);
    }
}

Status nConvertToNumber(const Operand& source, TypeCode type, ResultCell& cell) {
    if (bIsPlainTextType(source.type)) {
        const std::string numeral = NumeralOf(source);
        if (bIsRealType(type)) return nParseReal(numeral, type, cell);
        const std::optional<ExactNumber> number = ExactNumber::Parse(numeral);
        return number ? nPutExact(*number, type, cell) : Status::TextNotConvertible;
    }
    if (!bIsNumberType(source.type)) return Status::NotSupported;
    if (bIsRealType(type)) return nPutReal(source.real(), type, cell);
    return bIsRealType(source.type) ? nConvertReal(source, type, cell)
                                    : nPutExact(source.exact(), type, cell);
}

std::string NumberText(const Operand& number) {
    if (!bIsRealType(number.type)) return number.exact().ToText();
    std::array<char, 32> text;
    const auto written = number.type == TypeCode::Float
                             ? std::to_chars(text.begin(), text.end(), number.as<float>())
                             : std::to_chars(text.begin(), text.end(), number.as<double>());
    return {text.begin(), written.ptr};
}

}  // namespace zdoldb::host
