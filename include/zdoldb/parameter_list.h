// The parameters that the runtime passes with an SQL text. The library only reads these records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zdoldb/flags.h"

namespace zdoldb {

class CNatTypedValue;

enum class ParameterFlag : uint32_t {
    // The value is the path of a file, whose content is the parameter.
    FromFile = 0x1,
    // With `FromFile`: the content is 8-bit text, not bytes.
    FileIsText = 0x10,
    // The value is looked up by the parameter's name each time the statement runs.
    Named = 0x10000,
    // The parameter stands for a cursor, and has no value to look up or to show.
    Cursor = 0x20000,
    // The value is the pattern of a LIKE. It is always written into the text.
    LikePattern = 0x40000,
    // The value stood in an expression of a query.
    FromExpression = 0x80000,
};
ZDOLDB_FLAGS(ParameterFlags, ParameterFlag)

// One value, and the place holder that it replaces. Positions count UTF-16 units from 0.
struct HostParameter {
    const CNatTypedValue& Value() const { return *reinterpret_cast<const CNatTypedValue*>(value); }

    uint64_t reserved;
    std::byte value[36];  // a CNatTypedValue
    uint32_t start;
    uint32_t length;
    uint32_t flags;  // the bits of ParameterFlag
};
static_assert(offsetof(HostParameter, value) == 8 && offsetof(HostParameter, start) == 44);
static_assert(offsetof(HostParameter, length) == 48 && offsetof(HostParameter, flags) == 52);

// The parameters of one text, in the order of their place holders.
struct HostParameterList {
    std::byte reserved[20];
    uint32_t count;
    std::byte moreReserved[16];
    const HostParameter* const* parameters;
};
static_assert(offsetof(HostParameterList, count) == 20 && offsetof(HostParameterList, parameters) == 40);

}  // namespace zdoldb
