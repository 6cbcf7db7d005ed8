// The ORDER BY of a query of the runtime. No more items are written anew than the database sorts by.
#pragma once

#include "sql/query/desc_snapshot.h"
#include "sql/query/text_patcher.h"

namespace zdoldb {

// Writes the items in their places: a column by its qualified name, a computed item by its position.
void RegenerateOrderBy(TextPatcher& text, const CNatDescSnapshot& query);

// The same for the clause alone, which ends at the first item that leaves no two rows equal.
void WriteOrderByClause(TextPatcher& text, const CNatDescSnapshot& query, QueryOrder order);

// Cuts a text that comes without an analysis at its own ORDER BY, unless a row limit depends on that.
void DropUnanalysedOrderBy(TextPatcher& text);

}  // namespace zdoldb
