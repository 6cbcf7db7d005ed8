/*
 * Pulls rows from a running statement into the store, in batches, as far as an index asks. The
 * statement is let go after the last row, at the row limit or on a failure; without one, no
 * further rows are fetched.
 */
#include "ado_on_odbc/session/result.h"

#include <algorithm>

namespace zdoldb::odbc {

Result::Result(std::shared_ptr<const Layout> layout, StatementLease statement, int64_t maxRows)
    : m_layout(std::move(layout)),
      m_statement(std::move(statement)),
      m_maxRows(maxRows > 0 ? maxRows : SIZE_MAX) {
    if (m_statement) m_statement->SetReadings(m_layout->readings);
}

void Result::WidenGuessedIntegers() {
    const auto bIsGuessed = [](const ColumnFacts& field) {
        return field.isComputed && field.type.code == adBigInt && field.described.baseTable.empty();
    };
    if (std::ranges::none_of(m_layout->fields, bIsGuessed)) return;
    FetchAll();

    // The layout may be shared, so a copy is changed: a guessed integer column holding 1 and then
    // 2.5 becomes adDouble for this result alone.
    Layout widened = *m_layout;
    std::vector<Cell> cells(widened.cellCount);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        m_rows.Unpack(row, cells);
        for (size_t i = 0; i < widened.fields.size(); ++i) {
            ColumnFacts& field = widened.fields[i];
            if (cells[i].kind == CellKind::Real && bIsGuessed(field)) field.type = DataType::Of(adDouble);
        }
    }
    m_layout = std::make_shared<const Layout>(std::move(widened));
}

void Result::FetchBatch() {
    constexpr int kBatchRows = 16;
    for (int i = 0; i < kBatchRows; ++i) {
        // At the limit an empty span ends the fetch: with 20 rows allowed, the second batch stops
        // after 4.
        const std::span<const Cell> cells =
            m_rows.size() < m_maxRows ? m_statement->Fetch() : std::span<const Cell>();
        if (cells.empty()) return m_statement.reset();
        m_rows.Append(m_rows.Pack(cells.first(m_layout->cellCount)));
    }
}

bool Result::bFetchThrough(size_t index) {
    // Without this flag a failed result would look complete, since the statement is gone in both
    // cases.
    if (m_hasFailed) Fail(E_FAIL, "The remaining rows cannot be read after an earlier failure.");
    try {
        while (m_statement && index >= m_rows.size()) FetchBatch();
    } catch (...) {
        m_hasFailed = true;
        m_statement.reset();
        throw;
    }
    return index < m_rows.size();
}

}  // namespace zdoldb::odbc
