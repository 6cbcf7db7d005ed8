#include "sql/bound_value.h"

#include <algorithm>
#include <limits>

#include "core/host_string.h"
#include "values/operators.h"
#include "values/typed_value.h"

namespace zdoldb {
namespace {

// The eight bytes of 30 December 9999, 23:59:59.999.
constexpr uint64_t kLatestDateTime = 0x05265BFF270F0C1E;

BoundClass nClassOf(bool isMinimum, bool isMaximum) {
    if (isMinimum) return BoundClass::Minimum;
    return isMaximum ? BoundClass::Maximum : BoundClass::Ordinary;
}

BoundClass nMaximumIf(bool isMaximum) { return nClassOf(false, isMaximum); }

template <class Number>
BoundClass nClassifyNumber(const CNatTypedValue& value) {
    using Limits = std::numeric_limits<Number>;
    return nClassOf(value.raw<Number>() == Limits::lowest(), value.raw<Number>() == Limits::max());
}

BoundClass nClassifyDecimal(const CNatTypedValue& value) {
    const auto equals = [&](void (IHostDecimal::*become)()) {
        const CNatTypedValue limit(TypeCode::Decimal);
        (limit.decimal()->*become)();
        return bTypedValuesEqual(value, limit);
    };
    return nClassOf(equals(&IHostDecimal::SetMinimum), equals(&IHostDecimal::SetMaximum));
}

BoundClass nClassifyBytes(ByteView bytes) {
    const auto allAre = [&](std::byte sought) {
        return !bytes.empty() && std::ranges::all_of(bytes, [&](std::byte byte) { return byte == sought; });
    };
    return nClassOf(allAre(std::byte{0x00}), allAre(std::byte{0xFF}));
}

bool bIsMarkedByRuntime(const CNatTypedValue& string) {
    return CNatVmString::Share(string.raw<const void*>()).flags().has(HostStringFlag::Marked);
}

}  // namespace

BoundClass nClassifyBoundValue(const CNatTypedValue& value) {
    if (!value.hasValue()) return BoundClass::Ordinary;

    using enum TypeCode;
    switch (value.type()) {
        case UInt8: return nClassifyNumber<uint8_t>(value);
        case UInt16: return nClassifyNumber<uint16_t>(value);
        case UInt32: return nClassifyNumber<uint32_t>(value);
        case UInt64:
        case Type14: return nClassifyNumber<uint64_t>(value);
        case Int8: return nClassifyNumber<int8_t>(value);
        case Int16: return nClassifyNumber<int16_t>(value);
        case Int32: return nClassifyNumber<int32_t>(value);
        case Int64: return nClassifyNumber<int64_t>(value);
        case Float: return nClassifyNumber<float>(value);
        case Double: return nClassifyNumber<double>(value);
        case Decimal: return nClassifyDecimal(value);
        case DateTime:
        case Type27: return nClassOf(value.raw<uint64_t>() == 0, value.raw<uint64_t>() >= kLatestDateTime);
        case Uuid:
        case Uuid256: return nClassifyBytes(value.bytes());
        case VmString:
        case VmAnsiString: return nMaximumIf(bIsMarkedByRuntime(value));
        case None:
        case Boolean:
        case FixedPoint:
        case Int64Alias:
        case AnsiChar:
        case AnsiText:
        case WideText20:
        case AnsiText21:
        case AnsiText22:
        case AnsiText23:
        case WideDateText:
        case WideTimeText:
        case VmBuffer:
        case ByteRange:
        case Object30:
        case Object50:
        case Object65:
        case WideChar:
        case ComInterface:
        case HostObject108:
        case WideText:
        case HostObject111:
        case HostObject124:
        case AnsiDateText:
        case AnsiTimeText:
        case AnsiText134:
        case HostObject135:
        case HostObject136:
        case HostObject141:
        case HostObject142:
        case HostObject143:
        case VmString148:
        case VmString149:
        case Type150:
        case Type151:
        case Type160: break;
    }
    return nMaximumIf(value.ansiText().ends_with('\xFF') || value.text().ends_with(u'\xFFFF'));
}

}  // namespace zdoldb
