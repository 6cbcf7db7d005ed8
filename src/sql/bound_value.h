// Recognising the values with which the runtime leaves one end of a range open.
#pragma once

#include <cstdint>

namespace zdoldb {

class CNatTypedValue;

enum class BoundClass : uint32_t { Ordinary = 0, Minimum = 1, Maximum = 2 };

// Whether the value is the least or the greatest of its type. A text has no minimum, and is a maximum
// when it ends in the highest character, which pads a prefix. NULL is ordinary.
BoundClass nClassifyBoundValue(const CNatTypedValue& value);

}  // namespace zdoldb
