/*
 * Runs an SQL text or opens a table through an ADO recordset, and hands its rows to the engine
 * value by value. Both ways of opening meet in bOpenBy, which borrows the recordset kept from an
 * earlier run or makes a new one, and keeps it if nothing was thrown. After that, reading forwards
 * and the moves of a browse share one row number, which must change together with the recordset's
 * position. Exceptions from ADO are turned into reported errors at the edge of these methods.
 */
#include "oledb/sql_result.h"

#include "oledb/column_buffer.h"
#include "oledb/connection.h"

namespace zdoldb {
namespace {

CNatResultColumn DescribeField(const CAdoFieldInfo& field) {
    const ColumnShape item = field.MapAdoTypeToItemType();
    const uint32_t scale = field.nGetNumericScale();
    const auto precision = static_cast<uint32_t>(field.nGetPrecision());
    // The digits before the decimal point are what the scale leaves of the precision: 10 and 2
    // give 8. Both are unsigned, so a scale of 12 with a precision of 10 would wrap round to a
    // huge number, and gives 0 instead.
    return {
        .name = field.pszGetColumnName(),
        .definedSize = field.nGetDefinedSize(),
        .itemSize = item.size,
        .digits = precision > scale ? precision - scale : 0,
        .scale = scale,
        .adoType = static_cast<uint32_t>(field.nGetColumnAdoType()),
        .itemType = item.type,
    };
}

}  // namespace

bool bFetchRowValues(const CAdoRecordset& recordset, CNatValue& value, uint32_t index, CNatErrorInfo* error) {
    return value.bLoad(error) && bCatchErrors(value.pGetContext(), error, [&] {
               const CAdoFieldInfo& field = recordset.GetFieldInfo(index);
               // A value that wants the provider's form is filled by its column buffer. Any other
               // is read straight into its typed value, and bFinishRead completes it.
               if (value.readState() == ReadState::ProviderForm) {
                   return CNatOleDbColumnBuffer::Of(value).bReadField(field, error);
               }
               field.ReadFieldValue(value.typed());
               return value.bFinishRead(nullptr, error);
           });
}

bool bFetchRow(const CAdoRecordset& recordset, std::span<CNatColumnValue* const> columns, IRowSource& source,
               CNatErrorInfo* error) {
    for (CNatColumnValue* column : columns) {
        if (column->bIsMemo()) {
            if (!column->bReadFromRow(source, error)) return false;
            continue;
        }
        const bool read = bFetchRowValues(recordset, *column->pGetNatValue(), column->nGetOrdinal(), error);
        // The value was filled behind the column's back, so the column has to finish the read, and
        // does so before a failure is returned.
        column->FinishReadInPlace();
        if (!read) return false;
    }
    return true;
}

// ---- Opening and closing ----

// A recordset that fails on the way may be left open, so it is not kept.
bool CNatOleDbSqlResult::bOpenBy(auto open, CNatErrorInfo* error) {
    // Moving the recordset out first means that a throw anywhere below drops it, and the next
    // opening makes a fresh one.
    Ref<CAdoCursor> recordset = std::move(m_recordset);
    if (!recordset) {
        recordset = MakeRef<CAdoCursor>(CNatOleDbConnection::Of(Connection()).AdoConnection(),
                                        Connection().Settings().cacheSize);
    }
    return bCatchErrors(&Connection(), error, [&] {
        // A statement without rows opens nothing: the result stays closed, yet the recordset is
        // kept for the next run.
        if (open(*recordset)) SetOpen(recordset->BuildFieldList());
        m_recordset = std::move(recordset);
    });
}

bool CNatOleDbSqlResult::bRun(CNatSqlText& dialect, CNatErrorInfo* error) {
    auto& text = CNatOleDbSqlText::Of(dialect);
    // A driver limited to forward-only results gets a client cursor, the others a keyset on the
    // server.
    const bool forwardOnly = CNatOleDbConnection::Of(Connection()).Provider().Driver().forwardOnlyResults;
    const auto open = [&](CAdoCursor& recordset) {
        return forwardOnly ? recordset.bOpenRecordsetWith(text, adUseClient, adOpenForwardOnly)
                           : recordset.bOpenRecordsetWith(text, adUseServer, adOpenKeyset);
    };
    return bOpenBy(open, error);
}

bool CNatOleDbSqlResult::bOpenTable(CNatSqlText& text, const OpenRequest& request, CNatErrorInfo* error) {
    const auto open = [&](CAdoCursor& recordset) {
        return recordset.bOpenTableRecordset(CNatOleDbSqlText::Of(text), request);
    };
    // The reset has to come first, because bOpenBy takes over whatever recordset is held.
    return bReset(error) && bOpenBy(open, error);
}

// The recordset serves the next run too, unless it is shared or does not close.
bool CNatOleDbSqlResult::bClose(CNatErrorInfo* error) {
    Ref<CAdoCursor> recordset = std::move(m_recordset);
    SetClosed();
    // The local reference counts as one. A count of 2 or more means that someone else still reads
    // the recordset, so it is let go without being closed. SetClosed has run by then, so the
    // result is closed even if closing the recordset throws.
    if (!recordset || recordset->nInsideCount() > 1) return true;
    return bCatchErrors(&Connection(), error, [&] {
        recordset->CloseIfOpen();
        m_recordset = std::move(recordset);
    });
}

bool CNatOleDbSqlResult::bLoadColumns(std::vector<CNatResultColumn>& columns, CNatErrorInfo* error) {
    return bCatchErrors(&Connection(), error, [&] {
        for (uint32_t i = 0; i < columns.size(); ++i)
            columns[i] = DescribeField(m_recordset->GetFieldInfo(i));
    });
}

// ---- Reading ----

// An open leaves the recordset on its first record, which the first move only makes current.
bool CNatOleDbSqlResult::bMoveNext(CNatErrorInfo* error) {
    SetNoRow();
    if (!m_recordset)
        return Failure(Err::RecordsetNotOpen).At(Unit::OleDbCursor, Site{0}).In(&Connection()).bReport(error);

    return bCatchErrors(&Connection(), error, [&] {
        // Moving on from the end would raise an error in ADO, so the end is tested first. An empty
        // or exhausted recordset gives success without a row.
        if (nGetCurrentRow() != kBeforeFirstRow && !m_recordset->bIsEOF()) m_recordset->MoveNextRecord();
        if (!m_recordset->bIsEOF()) SetCurrentRow(nGetCurrentRow() + 1);
    });
}

bool CNatOleDbSqlResult::bReadColumnValue(CNatValue& value, uint32_t index, CNatErrorInfo* error) {
    // Without a current row this succeeds and leaves the value untouched.
    return !bHasRow() || bFetchRowValues(*m_recordset, value, index, error);
}

bool CNatOleDbSqlResult::bMove(Direction direction, int64_t count, CNatErrorInfo* error) {
    const bool isForward = bIsOneOf(direction, Direction::First, Direction::Next);
    const bool isFromEnd =
        bIsOneOf(direction, Direction::First, Direction::Last) || !m_recordset->bHasMoved();
    // First and last go to their end and then move one row less than the count: first with 3 goes
    // to row 0 and on by 2, to row 2. Next with 3 on a recordset that has moved goes on by 3. One
    // that has not moved yet has no row to count from, so next starts like first, and previous
    // like last.
    const int64_t rows = isFromEnd ? count - 1 : count;

    bool hasRow = false;
    const bool succeeded = bCatchErrors(&Connection(), error, [&] {
        hasRow = (!isFromEnd || bMoveToEnd(isForward ? Direction::First : Direction::Last)) &&
                 bMoveBy(isForward ? rows : -rows);
    });
    // hasRow is still false if a step threw, so a failed move leaves no row either.
    if (!hasRow) SetNoRow();
    return succeeded;
}

bool CNatOleDbSqlResult::bMoveToEnd(Direction end) {
    const bool isFirst = end == Direction::First;
    if (!(isFirst ? m_recordset->bCursorFirst() : m_recordset->bCursorLast())) return false;
    // Rows are numbered from 0, so the last of 20 records is row 19.
    SetCurrentRow(isFirst ? 0 : m_recordset->nGetRecordCount() - 1);
    return true;
}

bool CNatOleDbSqlResult::bMoveBy(int64_t rows) {
    int64_t reachable = 0;
    // Single steps have calls of their own, and 0 rows are reached without a call. The row number
    // changes only if the target was reached.
    const bool isReached = rows == 1    ? m_recordset->bCursorNext()
                           : rows == -1 ? m_recordset->bCursorPrevious()
                                        : rows == 0 || m_recordset->bCursorMove(rows, reachable);
    if (isReached) SetCurrentRow(nGetCurrentRow() + rows);
    return isReached;
}

}  // namespace zdoldb
