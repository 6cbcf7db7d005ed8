// What follows from an item's description, or from the runtime's number for its type.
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

// The column's name in the database.
inline TextView SqlNameOf(const IItemDesc& item) {
    const TextView sqlName = TextOf(item.pszGetSqlName());
    return sqlName.empty() ? TextOf(item.pszGetName()) : sqlName;
}

// The table's name in the database.
inline TextView SqlNameOf(const ITableDesc& table) {
    const TextView sqlName = TextOf(table.pszGetSqlTableName());
    return sqlName.empty() ? TextOf(table.pszGetName()) : sqlName;
}

// Whether the column, or a column of the composite key, may be NULL.
bool bItemMayBeNull(const IItemDesc& item);

// Whether the item identifies a row: a primary key, or a unique key none of whose columns may be NULL.
bool bIsUniqueKeyItem(const IItemDesc& item);

// The column type that holds values of the runtime's type. An unknown type gives a text memo.
ColumnType nMapItemType(HostItemType type);

// The name of a result column that has none: "Expr1000" for index 0.
CNatString BuildExprAlias(uint32_t index);

}  // namespace zdoldb
