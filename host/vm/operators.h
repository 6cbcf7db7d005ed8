// The operators of the virtual machine that the library calls. They throw when memory runs out.
#pragma once

#include <compare>

#include "host/vm/operand.h"

namespace zdoldb::host {

// Numbers compare by value, texts by code unit, and binaries by byte, so that case, accents and
// trailing blanks all count. A text beside a value of another type is first converted to that type.
Status nCompare(const Operand& a, const Operand& b, std::partial_ordering& order);

// The result is a real when an operand is; else a decimal, a fixed-point number or a 64-bit integer,
// the first of these that an operand is.
Status nMultiply(const Operand& a, const Operand& b, ResultCell& cell, TypeCode& type);

// `result` is a value area of the operand's type. The result has the type of a product by -1.
Status nNegate(const Operand& number, void* result, TypeCode& type);

}  // namespace zdoldb::host
