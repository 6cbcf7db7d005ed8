// The virtual machine of the runtime, and its operators on typed values. Nothing here may be used
// before the runtime has bound the entry points. When the machine finds no memory, which it answers
// with `Status::TooLarge`, the call throws `std::bad_alloc`.
#pragma once

#include <functional>

#include "platform/modules.h"
#include "values/typed_value.h"
#include "zdoldb/virtual_machine.h"

namespace zdoldb {

// Answers the runtime's entry point of that name, or null.
using EntryFinder = std::function<void*(const char* name)>;

// Each keeps the entry points in the order of their names and stops at the first that is missing.
// Nothing is looked up unless `lowest` is at least our version and `highest` at most ours.
bool bBindConversions(const EntryFinder& find, int32_t lowest, int32_t highest);
bool bBindOperators(const EntryFinder& find, int32_t lowest, int32_t highest);

// The same from the exports of the runtime's module: the library's two binding entries.
Bool32 bBindConversionsOf(ModuleHandle runtime, int32_t lowest, int32_t highest);
Bool32 bBindOperatorsOf(ModuleHandle runtime, int32_t lowest, int32_t highest);

// A value converted by the virtual machine, which keeps the result for as long as this object lives.
class HostConversion {
public:
    HostConversion(const CNatTypedValue& value, TypeCode type);
    HostConversion(const HostConversion&) = delete;
    HostConversion& operator=(const HostConversion&) = delete;
    ~HostConversion();

    Status status() const { return m_status; }
    const ResultCell& cell() const { return m_cell; }

private:
    ResultCell m_cell;
    TypeCode m_type;
    Status m_status;
};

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
