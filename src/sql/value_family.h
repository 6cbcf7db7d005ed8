// The groups of value types that a provider accepts or refuses together as bound parameters.
#pragma once

#include <cstdint>

#include "zdoldb/flags.h"
#include "zdoldb/types.h"

namespace zdoldb {

enum class ValueFamily : uint32_t {
    Integer = 1,
    Real = 2,
    Text = 4,
    DateTime = 8,
    Binary = 16,  // and UUIDs
    Boolean = 32,
    Decimal = 64,  // and fixed point
};
ZDOLDB_FLAGS(ValueFamilies, ValueFamily)

inline constexpr ValueFamilies kAllValueFamilies{UINT32_MAX};

// The one family of the type, or none.
ValueFamilies nValueTypeFamily(TypeCode type);

// The exact numbers that may have more digits than a double keeps.
bool bIsWideNumericValueType(TypeCode type);

}  // namespace zdoldb
