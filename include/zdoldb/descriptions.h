// Descriptions of tables and of their items. Both the runtime and the library make them, and each
// reads the other's through these interfaces. Their references may be counted from any thread.
#pragma once

#include <cstdint>

#include "zdoldb/base.h"
#include "zdoldb/flags.h"
#include "zdoldb/types.h"

namespace zdoldb {

class CNatTypedValue;
class CNatVmString;
class CXError;
struct IConnectionDesc;

// What kind of key an item is. The interface answers each bit with an operation of its own.
enum class KeyFlag : uint16_t {
    // Three options of the runtime, which the library only stores and hands back.
    OptionC = 0x0020,
    OptionB = 0x0040,
    OptionA = 0x0080,
    Descending = 0x0400,
    Ascending = 0x0800,
    Composite = 0x1000,
    Duplicates = 0x2000,
    Unique = 0x4000,
    Primary = 0x8000,
};
ZDOLDB_FLAGS(KeyFlags, KeyFlag)

// In place of an element number: every element of the item.
inline constexpr int32_t kAllElements = -1;

// In place of a component number: the key as a whole.
inline constexpr int32_t kWholeKey = -1;

// Translates between an object of the runtime and the bytes that stand for it in a record.
// Both positions are our choice. Each answers false with the reason in `error`.
struct IItemConverter : IHostInterface {
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kId = 1;

    // 7: fills the `size` bytes at `bytes` from `value`.
    virtual Bool32 bValueToBytes(const CNatTypedValue* value, void* bytes, uint32_t size, CXError* error) = 0;
    // 8: sets `value` from the `size` bytes at `bytes`.
    virtual Bool32 bBytesToValue(const void* bytes, uint32_t size, CNatTypedValue* value, CXError* error) = 0;

protected:
    ~IItemConverter() = default;
};

// One item of a table or a result: a column, or a key made of several columns.
// A text that it answers lives as long as the item and is never null.
struct IItemDesc : IHostInterface {
    static constexpr int32_t kVersion = 12;
    static constexpr int32_t kId = 1;

    // The first version that has `bAllowsDuplicates`.
    static constexpr int32_t kVersionWithNullability = 9;

    // 7: the name that programs use.
    virtual const char16_t* pszGetName() const = 0;
    // 8: 1, or the length of an array item.
    virtual uint32_t nGetElementCount() const = 0;
    // 9: the bytes of one element in the record.
    virtual uint32_t nGetElementSize() const = 0;
    // 10: the size that a database column declares: characters of a text, bytes of anything else,
    // without terminator or length. `element` may be kAllElements.
    virtual uint32_t nGetDataSize(int32_t element) const = 0;
    // 11: the bytes of all elements in the record.
    virtual uint32_t nGetTotalSize() const = 0;
    // 12
    virtual ColumnType nGetTypeCode() const = 0;
    // 13: the item's place in its table, from 0. It selects the field of a row and the NULL flag of a record.
    virtual int32_t nGetOrdinal() const = 0;
    // 14: a key of any kind.
    virtual Bool32 bIsKey() const = 0;
    // 15 to 17: a long item, whose value lives outside the record.
    virtual Bool32 bIsMemo() const = 0;
    virtual Bool32 bIsTextMemo() const = 0;
    virtual Bool32 bIsBinaryMemo() const = 0;
    // 18: an integer, a real, a currency or a decimal.
    virtual Bool32 bIsNumeric() const = 0;
    // 19: an 8-bit text kept in the record.
    virtual Bool32 bIsText() const = 0;
    // 20: the key's place among the table's keys, or -1.
    virtual int32_t nGetKeyNumber() const = 0;
    // 21: the columns of a composite key; 0 for any other item.
    virtual uint32_t nGetComponentCount() const = 0;
    // 22
    virtual Bool32 bIsPrimaryKey() const = 0;
    // 23: flagged unique or primary. Rows where such a key is NULL may still repeat.
    virtual Bool32 bIsUniqueKey() const = 0;
    // 24: a key whose values may repeat.
    virtual Bool32 bIsDuplicateKey() const = 0;
    // 25
    virtual Bool32 bIsCompositeKey() const = 0;
    // 26 to 30: asked of a component, counted from 1, or of kWholeKey.
    virtual Bool32 bIsAscending(int32_t component) const = 0;
    virtual Bool32 bIsDescending(int32_t component) const = 0;
    virtual Bool32 bHasKeyOptionA(int32_t component) const = 0;
    virtual Bool32 bHasKeyOptionB(int32_t component) const = 0;
    virtual Bool32 bHasKeyOptionC(int32_t component) const = 0;
    // 31: a component, counted from 1, with a reference for the caller; null when there is no such one.
    virtual IItemDesc* pGetComponent(uint32_t component) const = 0;
    // 32: where an element, counted from 0, starts among the values of the record.
    virtual int32_t nGetOffset(int32_t element) const = 0;
    // 33: does nothing.
    virtual void ItemSlot33() {}
    // 34: what an element holds in a new record. Null, or a NULL value, when it has no default.
    virtual const CNatTypedValue* pGetDefaultValue(int32_t element) const = 0;
    // 35, 36: two texts of the runtime, which the library only carries along.
    virtual const char16_t* pszGetCaption() const = 0;
    virtual const char16_t* pszGetComment() const = 0;
    // 37: the provider's name for the column's type, such as "adVarWChar".
    virtual const char16_t* pszGetProviderTypeName() const = 0;
    // 38, 39: answer 0.
    virtual Word nItemSlot38() const { return 0; }
    virtual Word nItemSlot39() const { return 0; }
    // 40: the digits of a decimal before its point.
    virtual uint32_t nGetDigits() const = 0;
    // 41: the digits of a decimal after its point, or those of a time's fraction.
    virtual uint32_t nGetDecimals() const = 0;
    // 42: the column's name in the database; empty when it is the item's name.
    virtual const char16_t* pszGetSqlName() const = 0;
    // 43: the table that the column belongs to; empty for an expression.
    virtual const char16_t* pszGetTableName() const = 0;
    // 44 to 47: answer 0 or do nothing.
    virtual Word nItemSlot44() const { return 0; }
    virtual void ItemSlot45() {}
    virtual Word nItemSlot46() const { return 0; }
    virtual void ItemSlot47() {}
    // 48, 49: whether the column takes values from an insert or an update.
    virtual Bool32 bIsWritable() const = 0;
    virtual void SetWritable(Bool32 writable) = 0;
    // 50 to 53: answer 0.
    virtual Word nItemSlot50() const { return 0; }
    virtual Word nItemSlot51() const { return 0; }
    virtual Word nItemSlot52() const { return 0; }
    virtual Word nItemSlot53() const { return 0; }
    // 54: the column may be NULL, so that even a unique key on it can match several rows.
    virtual Bool32 bAllowsDuplicates() const = 0;
    // 55, 56: the converters of the two column types that hold an object of the runtime, the 4-byte
    // one first. Borrowed, and null when the item has none.
    virtual IItemConverter* piGetFirstConverter() const = 0;
    virtual IItemConverter* piGetSecondConverter() const = 0;
    // 57: appends the SQL text of the default value to a host string; false when there is none.
    virtual Bool32 bAppendDefaultText(CNatVmString* text) const = 0;
    // 58 to 60: a column that the database computes, its SQL expression, and whether it is stored.
    virtual Bool32 bIsComputed() const = 0;
    virtual const char16_t* pszGetComputedExpression() const = 0;
    virtual Bool32 bIsPersisted() const = 0;
    // 61 to 63: answer 0.
    virtual Word nItemSlot61() const { return 0; }
    virtual Word nItemSlot62() const { return 0; }
    virtual Word nItemSlot63() const { return 0; }
    // 64: destroys the item whatever its counts. A holder calls `Release`.
    virtual void Destroy() = 0;

protected:
    ~IItemDesc() = default;
};

// A table or a result: its items in order, and which of them are keys and memos.
// Every item comes with a reference for the caller, and is null when there is no such one.
struct ITableDesc : IHostInterface {
    static constexpr int32_t kVersion = 6;
    static constexpr int32_t kId = 1;

    // 7, 8: each adds a reference of the side that made the description.
    virtual uint32_t AddMakerRef() = 0;
    virtual uint32_t AddMakerRefAlias() = 0;
    // 9: does nothing.
    virtual void TableSlot9() {}
    // 10: the bytes that the values of a record take. Composite keys take none.
    virtual uint32_t nGetRecordSize() const = 0;
    // 11: does nothing.
    virtual void TableSlot11() {}
    // 12 to 14
    virtual uint32_t nGetItemCount() const = 0;
    virtual uint32_t nGetKeyCount() const = 0;
    virtual uint32_t nGetMemoCount() const = 0;
    // 15: the NULL flags of a record, one for each item.
    virtual uint32_t nGetFlagCount() const = 0;
    // 16: counted from 0, like keys and memos.
    virtual IItemDesc* piGetItem(uint32_t index) const = 0;
    // 17: names compare as the runtime's text service compares them.
    virtual IItemDesc* piFindItem(const char16_t* name) const = 0;
    // 18, 19
    virtual IItemDesc* piGetKey(uint32_t index) const = 0;
    virtual IItemDesc* piGetMemo(uint32_t index) const = 0;
    // 20: answers 1.
    virtual Word nTableSlot20() const { return 1; }
    // 21: balances 7 or 8.
    virtual uint32_t ReleaseMakerRef() = 0;
    // 22: the item that identifies rows best, along which a table is browsed when no other is named.
    // It is unique only when the table has a unique key.
    virtual IItemDesc* piGetIdentifyingItem() const = 0;
    // 23: the catalog's word for the table, such as "TABLE" or "VIEW". Which of the three texts
    // holds it is our choice.
    virtual const char16_t* pszGetTableType() const = 0;
    // 24, 25: two texts that the library leaves empty.
    virtual const char16_t* pszGetCaption() const = 0;
    virtual const char16_t* pszGetComment() const = 0;
    // 26: the connection that the description was read from. Borrowed; null when there is none.
    virtual IConnectionDesc* piGetConnectionDesc() const = 0;
    // 27, 28: answer 0. 29: answers 1.
    virtual Word nTableSlot27() const { return 0; }
    virtual Word nTableSlot28() const { return 0; }
    virtual Word nTableSlot29() const { return 1; }
    // 30 to 39: do nothing.
    virtual void TableSlot30() {}
    virtual void TableSlot31() {}
    virtual void TableSlot32() {}
    virtual void TableSlot33() {}
    virtual void TableSlot34() {}
    virtual void TableSlot35() {}
    virtual void TableSlot36() {}
    virtual void TableSlot37() {}
    virtual void TableSlot38() {}
    virtual void TableSlot39() {}
    // 40: destroys the description whatever its counts. A holder calls `Release`.
    virtual void Destroy() = 0;
    // 41: the bytes of all items, composite keys included.
    virtual uint32_t nGetTotalSize() const = 0;
    // 42, 43 (our choice): the name that programs use, and the table's name in the database.
    virtual const char16_t* pszGetName() const = 0;
    virtual const char16_t* pszGetSqlTableName() const = 0;

protected:
    ~ITableDesc() = default;
};

}  // namespace zdoldb
