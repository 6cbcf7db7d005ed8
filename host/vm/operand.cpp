#include "host/vm/operand.h"

#include <algorithm>
#include <charconv>

#include "core/date_time.h"
#include "core/guid.h"
#include "core/host_locale.h"
#include "core/host_string.h"
#include "host/vm/decimal.h"

namespace zdoldb::host {
namespace {

std::string_view BytesOf(TextView text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

std::string_view AnsiOf(const char* text) { return text ? text : ""; }

}  // namespace

TypeCode nPlainType(TypeWord word) {
    const auto type = static_cast<TypeCode>(word & kTypeCodeMask);
    if (bIsOneOf(type, TypeCode::VmString148, TypeCode::VmString149)) return TypeCode::VmString;
    return type == TypeCode::Int64Alias ? TypeCode::Int64 : type;
}

ExactNumber Operand::exact() const {
    using enum TypeCode;
    switch (type) {
        case Boolean: return {as<Bool32>() != 0};
        case UInt8: return {as<uint8_t>()};
        case UInt16: return {as<uint16_t>()};
        case UInt32: return {as<uint32_t>()};
        case Type14:
        case UInt64: return {as<uint64_t>()};
        case Int8: return {as<int8_t>()};
        case Int16: return {as<int16_t>()};
        case Int32: return {as<int32_t>()};
        case FixedPoint: return {as<Fixed80>().nScaled(), Fixed80::kDecimals};
        case Decimal: return host::Decimal::Of(as<IHostDecimal*>()).number();
        default: return {as<int64_t>()};
    }
}

double Operand::real() const {
    if (bIsRealType(type)) return type == TypeCode::Float ? as<float>() : as<double>();
    const ExactNumber number = exact();
    if (number.scale == 0) return static_cast<double>(number.units);

    // Dividing would round twice.
    const std::string digits = number.ToText();
    double nearest = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), nearest);
    return nearest;
}

std::string_view Operand::bytes() const {
    using enum TypeCode;
    struct Range {
        const char* bytes;
        uint64_t size;
    };
    switch (type) {
        case Uuid: return {static_cast<const char*>(area), kUuidSize};
        case ByteRange: return {as<Range>().bytes, as<Range>().size};
        case AnsiText: return AnsiOf(as<const char*>());
        case WideText: return BytesOf(TextOf(as<const char16_t*>()));
        case AnsiChar:
        case AnsiDateText:
        case AnsiTimeText: return static_cast<const char*>(area);
        case WideChar:
        case WideDateText:
        case WideTimeText: return BytesOf(static_cast<const char16_t*>(area));
        default: return bIsHostStringType(type) ? CNatVmString::Share(as<void*>()).ansi() : "";
    }
}

std::optional<CNatString> Operand::text() const {
    const std::string_view held = bytes();
    if (bIsAnsiTextType(type)) return AnsiToWideHostCodePage(held);
    CNatString units((held.size() + 1) / sizeof(char16_t), u'\0');
    std::ranges::copy(held, reinterpret_cast<char*>(units.data()));
    return units;
}

bool Operand::bIsBlank() const {
    const auto holdsOnly = [&](std::string_view allowed) {
        return bytes().find_first_not_of(allowed) == kNotFound;
    };
    using namespace std::string_view_literals;

    if (bIsNumberType(type)) return real() == 0;
    if (type == TypeCode::DateTime) return as<CNatDateTime>() == CNatDateTime();
    if (bIsTimeTextType(type)) return holdsOnly("0\0"sv);
    if (bIsUuidType(type)) return holdsOnly("\0"sv);
    if (bIsTextType(type) || bIsBinaryType(type)) return bytes().empty();
    return type == TypeCode::None || as<uint64_t>() == 0;
}

}  // namespace zdoldb::host
