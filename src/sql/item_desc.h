// What the library concludes from the description of an item, whichever side made it.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "zdoldb/descriptions.h"
#include "zdoldb/query_expression.h"
#include "zdoldb/types.h"

namespace zdoldb {

constexpr bool bIsAutoIdType(ColumnType type) {
    return type == ColumnType::AutoId32 || type == ColumnType::AutoId64;
}

// The column, or a column of the composite key, may be NULL.
bool bItemMayBeNull(const IItemDesc& item);

// No two rows can share the item's value: it is the primary key, or a unique key that is never NULL.
bool bIsUniqueKeyItem(const IItemDesc& item);

// The column type for an item type of the query analysis. One that it does not know is a text memo.
ColumnType nMapItemType(HostItemType type);

// The name of a result column that has none: "Expr1000" for index 0.
CNatString BuildExprAlias(uint32_t index);

}  // namespace zdoldb
