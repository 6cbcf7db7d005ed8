/*
 * Sorts a value into Minimum, Maximum or Ordinary, so that an open end of a range can be
 * recognised. nClassifyBoundValue picks the test by the type's family: numbers and decimals are
 * compared with their type's limits, dates with fixed ends, a Uuid byte by byte, and host strings
 * by a mark. What is left is judged by its last character.
 */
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
    // `lowest()` and not `min()`, which for a floating type is the least positive number. A 16-bit
    // signed value gives Minimum at -32768 and Maximum at 32767; for an unsigned type, 0 is the
    // Minimum.
    return nClassOf(value.raw<Number>() == Limits::lowest(), value.raw<Number>() == Limits::max());
}

BoundClass nClassifyDecimal(const CNatTypedValue& value) {
    // The host's decimal sets its own limits, so none are written here. Each comparison starts
    // from a fresh value.
    const auto equals = [&](void (IHostDecimal::*become)()) {
        const CNatTypedValue limit(TypeCode::Decimal);
        (limit.decimal()->*become)();
        return bTypedValuesEqual(value, limit);
    };
    return nClassOf(equals(&IHostDecimal::SetMinimum), equals(&IHostDecimal::SetMaximum));
}

BoundClass nClassifyBytes(ByteView bytes) {
    const auto allAre = [&](std::byte sought) {
        // `all_of` is true for no bytes at all, so without the first test an empty value would
        // pass for a Minimum.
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

    const TypeTraits& traits = TraitsOf(value.type());
    switch (traits.family) {
        using enum TypeFamily;
        case Integer:
        case Real:
            return WithNumberType(*traits.number, [&]<class Number>(std::type_identity<Number>) {
                return nClassifyNumber<Number>(value);
            });
        case Decimal: return nClassifyDecimal(value);
        case DateTime:
        // The eight bytes are compared as one unsigned number. Anything from the latest date-time
        // upwards is a Maximum, not only that exact value.
        case Stamp: return nClassOf(value.raw<uint64_t>() == 0, value.raw<uint64_t>() >= kLatestDateTime);
        case Uuid: return nClassifyBytes(value.bytes());
        case Text:
            // For a host string the mark alone decides, and its last character is not looked at.
            if (traits.hostString) return nMaximumIf(bIsMarkedByRuntime(value));
            break;
        case None:
        case Boolean:
        case FixedPoint:
        case DateText:
        case TimeText:
        case Bytes:
        case Object:
        case Opaque: break;
    }
    // Reached by the families that break out above. Either form of the text is enough: "Sm"
    // followed by the highest character is a Maximum, "Sm" alone is Ordinary.
    return nMaximumIf(value.ansiText().ends_with('\xFF') || value.text().ends_with(u'\xFFFF'));
}

}  // namespace zdoldb
