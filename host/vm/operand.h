// A value as the virtual machine gets it, and the cell in which it answers with one.
#pragma once

#include <cstring>
#include <optional>
#include <string_view>

#include "core/text.h"
#include "host/vm/exact_number.h"
#include "values/type_maps.h"
#include "zdoldb/virtual_machine.h"

namespace zdoldb::host {

// The type that a code stands for, without the flags of a type word.
TypeCode nPlainType(TypeWord word);

constexpr bool bIsRealType(TypeCode type) { return bIsOneOf(type, TypeCode::Float, TypeCode::Double); }
constexpr bool bIsNumberType(TypeCode type) { return bIsNumericType(type) || type == TypeCode::Type27; }
constexpr bool bIsBinaryType(TypeCode type) {
    return bIsUuidType(type) || bIsOneOf(type, TypeCode::VmBuffer, TypeCode::ByteRange);
}

// Borrows a value area.
struct Operand {
    const void* area;
    TypeCode type;

    template <class T>
    T as() const {
        T value;
        std::memcpy(&value, area, sizeof value);
        return value;
    }

    // Of a number that is not a real, and of any number.
    ExactNumber exact() const;
    double real() const;

    // The bytes of a binary or of a text, without a terminator.
    std::string_view bytes() const;

    // The characters of a text of either kind; nothing when they do not convert.
    std::optional<CNatString> text() const;

    // Zero, empty or without a type: all that a NULL can hold.
    bool bIsBlank() const;
};

template <class T>
Status nPut(ResultCell& cell, const T& value) {
    static_assert(sizeof value <= kValueAreaSize);
    std::memcpy(cell.bytes.data(), &value, sizeof value);
    return Status::Ok;
}

}  // namespace zdoldb::host
