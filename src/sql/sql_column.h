// What SQL texts need of the columns of a record. The engine implements both classes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/containers.h"
#include "core/ref.h"
#include "core/text.h"
#include "zdoldb/descriptions.h"
#include "zdoldb/flags.h"
#include "zdoldb/types.h"

namespace zdoldb {

class CNatDescSnapshot;
class CNatErrorInfo;
class CNatValue;

// Which statements take the memo columns along.
enum class MemoUse : uint32_t { Write = 1, Read = 2 };
ZDOLDB_FLAGS(MemoUses, MemoUse)

// One column of a record, with its value.
class ISqlColumn : public CNatRefCounted {
public:
    // The item that describes the column: its names, its type, its size and its keys.
    virtual IItemDesc& Item() const = 0;

    // The type that the database's own column has, when it is known, else `None`.
    virtual ColumnType nCheckItemLink() const = 0;

    // The column as a select list names it: quoted, and after its table in a query. Null on failure.
    virtual const CNatString* pszGetQualifiedName(CNatErrorInfo* error) = 0;

    // Never a composite key, and a memo only with `MemoUse::Read`.
    virtual bool bTakesPartInRead(MemoUses memos) const = 0;

    // Null for a composite key.
    virtual CNatValue* pGetNatValue() const = 0;
};

// The columns that a condition constrains, each flagged when a NULL in it can satisfy the condition.
using ConditionItems = CPtrFlagSet<const ISqlColumn>;

// The columns of a record, in their order. Every pointer is borrowed.
class ISqlColumns : public CNatRefCounted {
public:
    virtual size_t nGetColumnCount() const = 0;
    virtual ISqlColumn* pGetColumn(size_t index) const = 0;

    // Null when the record has no such item.
    virtual ISqlColumn* piFindColumnForItem(const IItemDesc& item) const = 0;

    // The query whose rows the record holds; null for a table.
    virtual CNatDescSnapshot* pGetQuerySnapshot() const = 0;
};

}  // namespace zdoldb
