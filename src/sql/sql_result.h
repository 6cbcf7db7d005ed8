// The result of one SQL text.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "sql/connection.h"
#include "zdoldb/parameter_list.h"
#include "zdoldb/types.h"

namespace zdoldb {

class CNatSqlText;
class CNatValue;

struct CNatResultColumn {
    CNatString name;
    uint64_t definedSize = 0;
    uint32_t itemSize = 0;  // in bytes, of the item that would hold it
    uint32_t digits = 0;    // before the point
    uint32_t scale = 0;
    uint32_t adoType = 0;
    ColumnType itemType = ColumnType::None;
};

// Runs a text on a connection, moves over its rows, and hands out their values and the columns' names.
// The provider's subclass supplies the rows. Columns count from 0, and one that the result does not
// have is an error.
class CNatSqlResult : public CNatRefCounted {
public:
    static constexpr int64_t kBeforeFirstRow = -1;

    // How the runtime designates the result, from 1.
    uint32_t nGetNumber() const { return m_number; }
    CNatConnection& Connection() const { return *m_connection; }

    // Resets the result and runs the text, with the values of `parameters`, which may be null, in place
    // of their place holders. The first row is not yet current.
    bool bExecute(TextView sql, const HostParameterList* parameters, CNatErrorInfo* error);

    // Closes the rows and forgets the columns.
    virtual bool bReset(CNatErrorInfo* error);

    // Running out of rows is no failure: `bHasRow` tells.
    virtual bool bMoveNext(CNatErrorInfo* error) = 0;

    bool bIsOpen() const { return m_open; }
    bool bHasRow() const { return m_hasRow; }
    int64_t nGetCurrentRow() const { return m_currentRow; }

    // 0 for a statement that returns no rows.
    uint32_t nGetColumnCount() const { return m_columnCount; }

    // Valid until the next reset. A column without a name is called Expr1000, Expr1001, … by its place.
    const CNatResultColumn* pGetColumnDescriptor(int64_t index, CNatErrorInfo* error);

    // The column's name, as a WideText.
    bool bGetColumnText(CNatTypedValue& name, int64_t index, CNatErrorInfo* error);

    // A value of the current row, as a VmString or a VmBuffer. Without a current row it fails, as the row's
    // text does.
    bool bGetColumnValueText(CNatTypedValue& value, int64_t index, CNatErrorInfo* error);
    bool bGetColumnValueBytes(CNatTypedValue& value, int64_t index, CNatErrorInfo* error);

    // The texts of the current row's first `limit` columns, or of all when that is below 1. NULL gives
    // an empty field. `row` becomes a WideText of what could be read, also after a failure.
    bool bGetRowText(CNatTypedValue& row, TextView separator, int64_t limit, CNatErrorInfo* error);
    bool bAppendRowText(CNatString& text, TextView separator, int64_t limit, CNatErrorInfo* error);

    // Runs the text, reads one column of its first row as text, and resets the result. Without a row
    // it succeeds and leaves `value` alone.
    bool bQuerySingleValue(TextView sql, int64_t index, CNatTypedValue& value, CNatErrorInfo* error);

    // Adds the start of a text that failed, and where it was sent, to the last error.
    void ReportSqlText(TextView sql, CNatErrorInfo* error) const;

    // Reads a column of the current row into `value`. With no current row it succeeds and reads nothing.
    // The caller has checked the index.
    virtual bool bReadColumnValue(CNatValue& value, uint32_t index, CNatErrorInfo* error) = 0;

protected:
    explicit CNatSqlResult(CNatConnection& connection);
    ~CNatSqlResult() override;

    // Sends the dialect's text, and calls `SetOpen` when it gives rows.
    virtual bool bRun(CNatSqlText& dialect, CNatErrorInfo* error) = 0;

    // Gives up the rows, if there are any.
    virtual bool bClose(CNatErrorInfo* error) = 0;

    // Fills `columns`, which has an entry for each column.
    virtual bool bLoadColumns(std::vector<CNatResultColumn>& columns, CNatErrorInfo* error) = 0;

    void SetOpen(uint32_t columnCount);
    void SetClosed();

    // Describes the columns now, unless that is done. Otherwise it happens when one is first asked for.
    bool bDescribeColumns(CNatErrorInfo* error);

    // After a move. Having no row keeps the number of the last one that was current.
    void SetCurrentRow(int64_t row);
    void SetNoRow() { m_hasRow = false; }

private:
    bool bAssemble(CNatSqlText& dialect, TextView sql, const HostParameterList* parameters,
                   CNatErrorInfo* error) const;
    bool bCheckColumnIndex(int64_t index, CNatErrorInfo* error) const;
    CNatValue& piGetValueObject();
    const CNatValue* pReadColumnAs(TypeCode type, int64_t index, CNatErrorInfo* error);
    bool bRefuse(Failure failure, Site site, CNatErrorInfo* error) const;

    Ref<CNatConnection> m_connection;
    uint32_t m_number;
    bool m_open = false;
    bool m_hasRow = false;
    int64_t m_currentRow = kBeforeFirstRow;
    uint32_t m_columnCount = 0;
    std::vector<CNatResultColumn> m_columns;
    Ref<CNatValue> m_value;  // every value that is read travels through this one
};

}  // namespace zdoldb
