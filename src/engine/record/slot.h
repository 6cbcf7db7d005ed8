// The form that each column type has in a record.
#pragma once

#include <cstddef>
#include <span>

#include "core/text.h"
#include "values/typed_value.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

class CNatErrorInfo;

// Fills a slot from bytes that already have the column's type. A text keeps room for its terminator.
void WriteSlotBytes(std::span<std::byte> slot, ColumnType type, ByteView bytes);

// Whether the item holds the value as it is. An 8-bit item cannot hold a text with a character that the
// runtime's code page lacks, which would become another.
bool bItemHolds(const IItemDesc& item, const CNatTypedValue& value);

// Fills a slot from a value that is not NULL. False, with the slot unchanged, when it does not convert
// or the item does not hold it.
bool bWriteSlot(std::span<std::byte> slot, const IItemDesc& item, const CNatTypedValue& value);

// Reads no further than the slot, whatever length or terminator it holds.
bool bReadSlot(ByteView slot, const IItemDesc& item, CNatTypedValue& value, CNatErrorInfo* error);

}  // namespace zdoldb
