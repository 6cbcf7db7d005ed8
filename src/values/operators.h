// The virtual machine of the runtime, and its operators on typed values. Nothing here may be used
// before the runtime has bound the entry points.
#pragma once

#include <functional>

#include "values/typed_value.h"
#include "zdoldb/virtual_machine.h"

namespace zdoldb {

// Answers the runtime's entry point of that name, or null.
using EntryFinder = std::function<void*(const char* name)>;

// Each keeps the entry points in the order of their names and stops at the first that is missing.
// Nothing is looked up unless `lowest` is at least our version and `highest` at most ours.
bool bBindConversions(const EntryFinder& find, int32_t lowest, int32_t highest);
bool bBindOperators(const EntryFinder& find, int32_t lowest, int32_t highest);

// The two conversion entry points. Only a conversion that succeeded is ended.
Status nBeginConversion(const CNatTypedValue& value, TypeCode type, ResultCell& cell);
void EndConversion(ResultCell& cell, TypeCode type);

// The result is NULL when an operand is. It may be one of the operands.
Status nNegateValue(const CNatTypedValue& operand, CNatTypedValue& result);
Status nMultiplyValues(const CNatTypedValue& a, const CNatTypedValue& b, CNatTypedValue& result);

// Each answers `Status::NullOperand` when an operand is NULL, and a failure leaves the answer alone.
// `order` is below, at or above 0.
Status nCompareValues(const CNatTypedValue& a, const CNatTypedValue& b, int& order);
Status nValueEquals(const CNatTypedValue& a, const CNatTypedValue& b, bool& equal);
Status nValuesDiffer(const CNatTypedValue& a, const CNatTypedValue& b, bool& differ);
Status nValueNotLess(const CNatTypedValue& a, const CNatTypedValue& b, bool& notLess);

// Neither has a value, or the virtual machine finds them equal.
bool bTypedValuesEqual(const CNatTypedValue& a, const CNatTypedValue& b);

}  // namespace zdoldb
