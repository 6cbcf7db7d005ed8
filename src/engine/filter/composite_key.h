// The value of a composite key as the runtime writes it: the bytes of its components, one after the
// other, each at its full width and without a terminator.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/filter/key_condition.h"
#include "sql/bound_value.h"

namespace zdoldb {

// A bound or a prefix may end in padding: one zero character for the least value of its last
// component, or bytes of 0xFF for the greatest.
enum class KeyEnd { Value, MayBePadding };

struct SplitKey {
    // As many as the bytes reach. A number that is cut short is left out.
    std::vector<KeyPart> parts;
    BoundClass padding = BoundClass::Ordinary;  // what the last part stands for
};

SplitKey SplitCompositeKey(CNatColumnValue& key, ByteView bytes, KeyEnd end);

// Make the value the least or the greatest of its type. A type without one is left as it is.
void FillMinimumValue(CNatTypedValue& value);
void FillMaximumValue(CNatTypedValue& value);

// The highest characters at the end of a text; 0 for any other value.
size_t nPaddingLength(const CNatTypedValue& value);

// Takes the last `count` characters off a text.
void CutText(CNatTypedValue& value, size_t count);

}  // namespace zdoldb
