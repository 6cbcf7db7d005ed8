// The record through which the runtime reads and writes the columns of a row.
#pragma once

#include <cstdint>

#include "zdoldb/base.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

// One NULL flag for each item of a table description, then the values at the offsets that the
// items give. A memo's slot holds only a marker; its value goes through the table's item operations.
//
// The library makes every record buffer. `item` is an item of the table's description, `element`
// counts from 0, and kAllElements stands for the first. A slot that lies outside the record is
// neither read nor written. A buffer is used by one thread at a time.
struct IRecordBuffer {
    // 0: gives back the reference that came with the buffer. This interface has no other way to
    // count, so the place of the destructor serves (our choice). Handing the buffer to a table as
    // its record gives the reference back too.
    virtual void Release() = 0;
    // 1: an independent copy with a reference for the caller; null when memory runs out.
    virtual IRecordBuffer* piClone() const = 0;
    // 2: copies the values of all columns, as far as the record reaches, and marks every column present.
    virtual void LoadValues(const void* data, uint32_t length) = 0;
    // 3, 4: the address of an element's slot, or null. Both positions do the same.
    virtual void* pColumnAddress(const IItemDesc* item, int32_t element) = 0;
    virtual void* pColumnAddressAlias(const IItemDesc* item, int32_t element) = 0;
    // 5: converts the value to the column's type and stores it; a text is cut to its slot. A NULL or
    // untyped value makes the column NULL. False, with the slot unchanged, when it cannot be converted.
    virtual Bool32 bWriteColumnValue(const IItemDesc* item, const CNatTypedValue* value, int32_t element) = 0;
    // 6: stores bytes that already have the column's type, and marks the column present.
    virtual void WriteColumnBytes(const IItemDesc* item, const void* data, uint32_t length,
                                  int32_t element) = 0;
    // 7: copies the whole slot of an element to `destination`.
    virtual void CopyColumnBytes(void* destination, const IItemDesc* item, int32_t element) const = 0;
    // 8: what the slot holds, as a value of the column's type. It is never NULL: ask `bIsColumnPresent`.
    // No exception reaches the runtime, so a slot that cannot be read answers false (our choice).
    virtual Bool32 ReadColumnValue(CNatTypedValue* value, const IItemDesc* item, int32_t element) const = 0;
    // 9: marks the column present, or makes it NULL and zeroes the element.
    virtual void SetColumnNullFlag(const IItemDesc* item, Bool32 present, int32_t element) = 0;
    // 10: false when the column is NULL.
    virtual Bool32 bIsColumnPresent(const IItemDesc* item) const = 0;

protected:
    ~IRecordBuffer() = default;
};

}  // namespace zdoldb
