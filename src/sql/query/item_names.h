// What the names in a query mean, and how the database is to read them.
#pragma once

#include "sql/query/desc_snapshot.h"
#include "sql/query/node_kinds.h"
#include "sql/query/text_patcher.h"

namespace zdoldb {

// A column of a table, or a computed item of a query.
struct ItemName {
    CNatString qualifier;  // neither is quoted
    CNatString name;
    HostRef<IItemDesc> column;  // null when the runtime does not describe it
    const ISelectEntry* computed = nullptr;
};

// An item of the result, as its own query names it or as one around that does.
ItemName NameOfEntry(const CNatDescSnapshot& query, const ISelectEntry& entry, ItemScope scope);

// What `name` means in the query. `table` may be empty.
ItemName ResolveItemName(const CNatDescSnapshot& query, TextView table, TextView name, ItemScope scope);

// The quoted name of a column, or the expression for its digits where `bIsDatePartItem`.
CNatString BuildColumnReference(Rewrite& rewrite, const ItemName& item, ExpressionPlace place,
                                NodeKind parent);

}  // namespace zdoldb
