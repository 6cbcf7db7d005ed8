// All that is worked out once for a statement's text.
#pragma once

#include "ado_on_odbc/data/date_text.h"
#include "ado_on_odbc/drivers/driver.h"
#include "ado_on_odbc/sql/operands.h"
#include "ado_on_odbc/sql/select_shape.h"

namespace zdoldb::odbc {

// A "?" of the text that is sent.
struct Marker {
    size_t parameter = 0;
    std::optional<DataType> column;
    DateUse dateUse = DateUse::Stored;
};

// The table of a SELECT of its plain rows.
//
// The columns that identify a row are added to the list where it lacks them. A row is kept as the cells
// of the list, then the cells of those.
struct RowSource {
    std::shared_ptr<const TableFacts> table;
    std::vector<std::optional<size_t>> columnOfCell;  // in the table; none for an expression
    size_t visibleCells = 0;

    // After the cells the list has one more column for each of these: the unrounded value of that cell.
    std::vector<size_t> roundedCells;

    std::string quotedTable;
    std::vector<std::string> quotedColumns;

    // The SELECT up to its WHERE, and the number of markers in it.
    std::string selectText;
    size_t selectMarkers = 0;

    size_t nAddedColumns() const { return columnOfCell.size() - visibleCells + roundedCells.size(); }
    std::optional<size_t> nCellOf(size_t column) const;
    const ColumnFacts* pColumnOf(size_t cell) const {
        return columnOfCell[cell] ? &table->columns[*columnOfCell[cell]] : nullptr;
    }
};

struct Plan {
    enum class Kind { Query, Write, Other };

    Kind kind = Kind::Other;
    std::string sql;
    std::vector<Marker> markers;
    size_t parameterCount = 0;
    std::optional<SelectShape> shape;
    std::shared_ptr<const RowSource> source;

    // A query gives at most `maxRows` rows where the database can be told so. 0 is no limit.
    static Plan Make(const std::string& text, const Tokens& tokens, int64_t maxRows, const Driver& driver,
                     const TableLookup& lookUp);
};

}  // namespace zdoldb::odbc
