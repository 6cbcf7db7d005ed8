// The records of the lists that `zdoldb/listings.h` describes.
#pragma once

#include "core/text.h"
#include "zdoldb/listings.h"

namespace zdoldb {

inline constexpr TextView kRecordSeparator = u"\r\n";
inline constexpr TextView kFieldSeparator = u"\t";

inline constexpr ListFlags kAnyTableKind = ListFlag::Tables | ListFlag::Views | ListFlag::SystemTables;

struct TableEntry {
    TextView owner;  // may be empty
    TextView name;
    TextView type;
};

// The name comes after its owner and a dot, unless the owner is PUBLIC.
void AppendListEntry(CNatString& list, const TableEntry& table, ListFlags flags);

// Columns are separated by ",".
struct ForeignKeyEntry {
    CNatString name;
    CNatString parentTable;
    CNatString parentColumns;
    CNatString childTable;
    CNatString childColumns;
    ReferentialRule onUpdate = ReferentialRule::Default;
    ReferentialRule onDelete = ReferentialRule::Default;
};

void AppendForeignKeyEntry(CNatString& list, const ForeignKeyEntry& key, ListFlags flags);

}  // namespace zdoldb
