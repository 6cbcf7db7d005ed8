// How an item becomes a column of a new table.
#pragma once

#include "oledb/adox/catalog.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

// Adds a nullable column of the first type that the provider accepts for the item. The first column of
// a table also creates the table in the database. Failures are thrown.
void AddAdoxColumn(CAdoxCatalog& catalog, CAdoxTableEntry& table, const IItemDesc& item);

}  // namespace zdoldb
