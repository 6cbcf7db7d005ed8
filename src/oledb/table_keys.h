// How a table's indexes become the keys of its description. An index of one column makes a key of that
// column's item, and an index of several an item of its own.
#pragma once

#include "engine/description/table_desc.h"
#include "oledb/adox/table_entry.h"

namespace zdoldb {

// The first index that cannot be read ends the reading, without an error.
void ReadCatalogIndexes(CNatTableDesc& description, const CAdoxTableEntry& table);

// Makes an automatic identifier of each unique column that the catalog says is counted up.
void MarkAutoIncrementKeys(CNatTableDesc& description, const CAdoxTableEntry& table);

// From the data dictionary. An index that names an unknown column is left out and reported in `error`,
// but is no failure.
bool bReadOracleIndexes(CNatTableDesc& description, CNatErrorInfo* error);

}  // namespace zdoldb
