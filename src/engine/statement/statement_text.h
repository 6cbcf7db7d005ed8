// The SQL texts of a data file's statements. Each is written into an empty dialect, whose statement
// kind it sets, and every value in it is a parameter.
#pragma once

#include "engine/filter/browse_order.h"
#include "engine/filter/filter.h"
#include "engine/statement/requests.h"
#include "sql/sql_text.h"

namespace zdoldb {

class CNatStatement;

// The rows that a SELECT gives. Either filter may be null or off.
struct RowSelection {
    const CNatFilter* keyFilter = nullptr;
    const CNatFilter* filter = nullptr;
};

struct SelectRequest {
    RowSelection rows = {};
    const BrowseOrder* order = nullptr;  // null for no ORDER BY
    bool ownOrder = false;               // it continues the query's own ORDER BY
    bool backwards = false;              // a wish: the dialect tells whether the SELECT runs that way
    ReadOptions options = {};

    // The item of the browse that selects, null in its own order. Forward only along an item, the
    // browse is ordered by the item's leading columns alone.
    const CNatColumnValue* browseItem = nullptr;
};

bool bBuildSelect(const CNatStatement& statement, const SelectRequest& request, CNatSqlText& sql,
                  CNatErrorInfo* error);
bool bBuildCountSelect(const CNatStatement& statement, RowSelection rows, CNatSqlText& sql,
                       CNatErrorInfo* error);

// The text of any other kind than SELECT. An UPDATE or a DELETE reaches the row of the record's
// original values, and an UPDATE without a changed column stays empty.
bool bBuildStatementOfKind(const CNatStatement& statement, StatementKind kind, WriteOptions options,
                           CNatSqlText& sql, CNatErrorInfo* error);

bool bBuildCreateTable(const CNatStatement& statement, CNatSqlText& sql, CNatErrorInfo* error);
bool bBuildCreateIndex(const CNatStatement& statement, CNatColumnValue& key, TextView name, CNatSqlText& sql,
                       CNatErrorInfo* error);
bool bBuildDropTable(const CNatStatement& statement, CNatSqlText& sql, CNatErrorInfo* error);

// Replaces each type of that name that is longer than the names allow by their long type. Answers
// whether there was one.
bool bReplaceOversizeTypes(CNatString& sql, const TextTypeNames& names, Backslash backslash);

}  // namespace zdoldb
