// The foreign keys of a table whose definition names them, read from the text of that definition.
#pragma once

#include <vector>

#include "component/listing/list_text.h"
#include "core/text.h"
#include "sql/connection.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

// The well-formed FOREIGN KEY constraints in what SHOW CREATE TABLE gives for `table`.
std::vector<ForeignKeyEntry> ParseForeignKeys(TextView definition, TextView table);

// Lists only extended records, in which several columns go by the name of the key that they make up,
// if there is one. `table` may be null. Any other database leaves `list` alone.
bool bListForeignKeysOnConnection(CNatTypedValue& list, CNatConnection& connection, TextView name,
                                  ITableDesc* table, ListFlags flags, CNatErrorInfo* error);

}  // namespace zdoldb
