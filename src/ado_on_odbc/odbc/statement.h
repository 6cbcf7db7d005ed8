// One ODBC statement: its parameters, and the buffers that its rows are fetched into.
#pragma once

#include <span>
#include <vector>

#include "ado_on_odbc/data/column.h"
#include "ado_on_odbc/odbc/link.h"

namespace zdoldb::odbc {

// How one column of a result is fetched.
struct Reading {
    CellKind kind = CellKind::Text;
    size_t room = 0;  // the bytes that most values fit in; 0 for a column of long values

    // Another column, which holds this one's value whenever it is not NULL.
    std::optional<size_t> exactColumn;

    static Reading Of(const DataType& type);

    friend bool operator==(const Reading&, const Reading&) = default;
};

class Statement {
public:
    Statement(Link& link, void* connection);

    // Runs a prepared statement. The cells are not needed afterwards.
    void Execute(std::span<const Cell> parameters);

    // Whether it has run before, and so was prepared before whatever another connection has changed since.
    bool bHasRun() const { return m_hasRun; }

    int64_t nAffectedRows() const;
    size_t nColumnCount() const { return m_columnCount; }

    std::vector<DriverColumn> Describe();

    // Changes when the columns of the result do. It costs far less than describing them.
    size_t nColumnDigest();

    // Says how to fetch each column, before the first fetch.
    void SetReadings(const std::vector<Reading>& readings);

    // The next row, whose cells are good until the next fetch. Empty at the end.
    std::span<const Cell> Fetch();

    // All the rows, for a result that is small.
    TextRows ReadTexts();

private:
    friend Link;

    // The driver reads and writes these in place.
    struct Slot {
        union {
            int64_t integer = 0;
            double real;
        };
        int64_t length = 0;  // an `SQLLEN`
    };
    struct Binding {
        CellKind kind = CellKind::Null;
        const void* data = nullptr;
        size_t size = 0;
        short decimals = 0;

        friend bool operator==(const Binding&, const Binding&) = default;
    };
    struct ParameterSlot : Slot {
        Binding bound;
    };
    struct ColumnSlot : Slot {
        short transferType = 0;
        bool isBound = false;
        std::string buffer;
        std::string longValue;
    };

    void Check(short result);
    void Executed(short result);
    void CloseCursor();

    void BindParameter(size_t index, const Cell& cell);
    void BindColumn(size_t index);
    void ReadCell(size_t index, Cell& cell);
    bool bReadInPieces(size_t index);

    Link& m_link;
    std::string m_sql;  // empty when the statement is not to be used again
    bool m_isBusy = true;
    bool m_hasRun = false;
    size_t m_columnCount = 0;

    std::vector<ParameterSlot> m_parameters;
    std::vector<Reading> m_readings;
    bool m_hasExactColumns = false;
    std::vector<ColumnSlot> m_columns;
    std::vector<Cell> m_row;

    Handle m_handle;  // freed before the buffers that it points into
};

}  // namespace zdoldb::odbc
