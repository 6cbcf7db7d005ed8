/*
 * Fetches rows only as far as they are asked for, and packs them into `m_rows`. Holding
 * `m_statement` means that more may come; it is let go at the last row, at the limit or after a
 * failure. A limit of 0 or less is none.
 */
#include "platform/posix/ado/session/result.h"

namespace zdoldb::odbc {

Result::Result(std::shared_ptr<const Layout> layout, StatementLease statement, int64_t maxRows)
    : m_layout(std::move(layout)),
      m_statement(std::move(statement)),
      m_maxRows(maxRows > 0 ? maxRows : SIZE_MAX) {
    if (m_statement) m_statement->SetReadings(m_layout->readings);
}

void Result::FetchBatch() {
    constexpr int kBatchRows = 16;
    for (int i = 0; i < kBatchRows; ++i) {
        const std::span<const Cell> cells =
            m_rows.size() < m_maxRows ? m_statement->Fetch() : std::span<const Cell>();
        if (cells.empty()) return m_statement.reset();
        m_rows.Append(m_rows.Pack(cells.first(m_layout->cellCount)));
    }
}

// Goes by batches of 16: asking a new result for index 20 fetches up to 32 rows.
bool Result::bFetchThrough(size_t index) {
    if (m_hasFailed) Fail(E_FAIL, "The remaining rows cannot be read after an earlier failure.");
    try {
        while (m_statement && index >= m_rows.size()) FetchBatch();
    } catch (...) {
        // Without this, a later call would take the missing statement for the end of the rows.
        m_hasFailed = true;
        m_statement.reset();
        throw;
    }
    return index < m_rows.size();
}

}  // namespace zdoldb::odbc
