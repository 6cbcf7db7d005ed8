// The result of an SQL text, read through an ADO recordset.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/ref.h"
#include "engine/record/column_value.h"
#include "oledb/ado/cursor.h"
#include "sql/sql_result.h"
#include "zdoldb/table_options.h"

namespace zdoldb {

// The SQL functions run it with `Execute` and read it forwards; a browse opens and moves it itself.
class CNatOleDbSqlResult final : public CNatSqlResult {
public:
    explicit CNatOleDbSqlResult(CNatConnection& connection) : CNatSqlResult(connection) {}

    bool bMoveNext(CNatErrorInfo* error) override;
    bool bReadColumnValue(CNatValue& value, uint32_t index, CNatErrorInfo* error) override;

    // ---- For a browse ----

    // Resets the result and opens the text as `CAdoRecordset::bOpenTableRecordset` does. A statement
    // that gives no rows succeeds, and leaves the result closed.
    bool bOpenTable(CNatSqlText& text, const OpenRequest& request, CNatErrorInfo* error);

    // Null while the result is closed. A reset leaves a recordset open for whoever else holds a reference.
    CAdoCursor* pGetRecordset() const { return bIsOpen() ? m_recordset.get() : nullptr; }

    // Moves `count` rows, at least 1, in an open result; first and last count their own row as one.
    // Running out of rows is no failure: `bHasRow` tells, and next and previous then stay on their row.
    bool bMove(Direction direction, int64_t count, CNatErrorInfo* error);

private:
    bool bRun(CNatSqlText& dialect, CNatErrorInfo* error) override;
    bool bClose(CNatErrorInfo* error) override;
    bool bLoadColumns(std::vector<CNatResultColumn>& columns, CNatErrorInfo* error) override;

    bool bOpenBy(auto open, CNatErrorInfo* error);
    bool bMoveToEnd(Direction end);
    bool bMoveBy(int64_t rows);

    Ref<CAdoCursor> m_recordset;
};

// Reads a field of the recordset's current record into `value`, which converts it.
bool bFetchRowValues(const CAdoRecordset& recordset, CNatValue& value, uint32_t index, CNatErrorInfo* error);

// Reads the current record into `columns`, as `IRowSource::bReadColumns`. A memo reads through `source`.
bool bFetchRow(const CAdoRecordset& recordset, std::span<CNatColumnValue* const> columns, IRowSource& source,
               CNatErrorInfo* error);

}  // namespace zdoldb
