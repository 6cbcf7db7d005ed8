// Gives the names of a parsed statement their meaning.
#pragma once

#include "host/query/query.h"
#include "host/query/syntax.h"

namespace zdoldb::host {

// Looks up every table and column, expands each "*", names the items of the result and gives each
// expression its type. A name means a column of the query's own tables, else an alias of its select
// list, else a column of a query around it. Throws a `QueryError` when it means nothing, or two columns.
void ResolveNames(Statement& statement, const TableFinder& findTable);

}  // namespace zdoldb::host
