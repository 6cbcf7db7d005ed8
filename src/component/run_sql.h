// Running a text for the SQL functions and the listings.
#pragma once

#include "sql/factory.h"
#include "sql/sql_result.h"

namespace zdoldb {

// The result of the text, before its first row; null on failure. `parameters` may be null.
inline Ref<CNatSqlResult> piRunSqlText(CNatConnection& connection, TextView sql,
                                       const HostParameterList* parameters, CNatErrorInfo* error) {
    const Ref<CNatSqlResult> result = gpSqlFactory->piCreateResult(connection);
    return result->bExecute(sql, parameters, error) ? result : nullptr;
}

// Runs the text and calls `visit(result)` on each of its rows, for as long as that answers true.
bool bForEachRow(CNatConnection& connection, TextView sql, CNatErrorInfo* error, auto visit) {
    const Ref<CNatSqlResult> result = piRunSqlText(connection, sql, nullptr, error);
    while (result && result->bMoveNext(error)) {
        if (!result->bHasRow()) return true;
        if (!visit(*result)) return false;
    }
    return false;
}

}  // namespace zdoldb
