// Lists of schemas and tables, read from the views of INFORMATION_SCHEMA. After a failure a list holds
// what was read before it.
#pragma once

#include "core/text.h"
#include "sql/connection.h"
#include "zdoldb/listings.h"

namespace zdoldb {

// The alternatives of TABLE_TYPE that the flags ask for, joined by OR.
CNatString BuildTableTypeFilter(ListFlags flags);

// Gives the names of one schema's tables of those kinds.
CNatString BuildTableQuery(TextView schema, const CNatConnection& connection, ListFlags flags);

bool bListSchemasOnConnection(CNatString& list, CNatConnection& connection, ListFlags flags,
                              CNatErrorInfo* error);

// A record is "schema.table"; an extended one is the table, its schema, an empty field and its type.
// `condition` goes on from the query's WHERE, so it starts with AND or OR.
bool bListTablesWithSchema(CNatTypedValue& list, CNatConnection& connection, TextView condition,
                           ListFlags flags, CNatErrorInfo* error);

}  // namespace zdoldb
