// How a key becomes an index of a new table.
#pragma once

#include "oledb/adox/table_entry.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

// The table has all its columns. A primary key gives a unique index like any other. Failures are thrown.
void AddAdoxIndex(const CAdoxTableEntry& table, const IItemDesc& key);

}  // namespace zdoldb
