// Conditions that compare the columns of a key with values, in the order of the key.
#pragma once

#include <span>
#include <vector>

#include "engine/filter/browse_order.h"
#include "engine/filter/condition.h"

namespace zdoldb {

// One column of a key, and the value that it is compared with.
struct KeyPart {
    SortItem item;
    CNatTypedValue value;
    bool isPrefix = false;   // only the last part's value may be one
    bool isRank = false;     // the number by which the database orders the column's values
    bool isWritten = false;  // the database's own text of a value that the record cannot hold
    // An empty part past the first of a key that the runtime gives, whose record cannot tell NULL from
    // an empty text: it holds either, and stands where the database sorts NULL.
    bool standsForNull = false;
};

using KeyParts = std::span<const KeyPart>;

// The rows that hold the values (`Equal`), or that come after or before them in the order of the
// parts: (a, b) > (x, y) is a > x OR (a = x AND b > y), and a descending column mirrors its operator.
// Rows that start with a prefix count as holding it. Null without parts.
Ref<CNatCondition> piKeyCondition(KeyParts parts, ConditionOp op, ConditionFlags flags = {});

// Marks the empty parts of a key that the runtime gives, past its first part. An empty prefix is none.
void MarkNullParts(std::span<KeyPart> parts);

// The same for one end of a range. An end that only padding or the limit of its type makes is open,
// and gives null.
Ref<CNatCondition> piBoundCondition(CNatColumnValue& key, const CNatTypedValue& value, ConditionOp op,
                                    ConditionFlags flags);

}  // namespace zdoldb
