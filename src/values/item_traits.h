// What follows from an item's description, or from the runtime's number for its type.
#pragma once

#include "zdoldb/descriptions.h"
#include "zdoldb/query_expression.h"
#include "zdoldb/types.h"

namespace zdoldb {

// Whether the item identifies a row: a primary key, or a unique key none of whose columns may be NULL.
bool bIsUniqueKeyItem(const IItemDesc& item);

// The column type that holds values of the runtime's type. An unknown type gives a text memo.
ColumnType nMapItemType(HostItemType type);

}  // namespace zdoldb
