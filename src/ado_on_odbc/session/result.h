// The rows of one run of a query, fetched as they are asked for.
#pragma once

#include "ado_on_odbc/data/row_store.h"
#include "ado_on_odbc/sql/layout.h"

namespace zdoldb::odbc {

class Result {
public:
    // Without a statement it has only the rows that are added. A `maxRows` of 0 is no limit.
    explicit Result(std::shared_ptr<const Layout> layout, StatementLease statement = {}, int64_t maxRows = 0);

    const Layout& layout() const { return *m_layout; }
    const std::shared_ptr<const Layout>& pLayout() const { return m_layout; }
    RowStore& rows() { return m_rows; }

    // Whether there is a row of this index. After a failure no further row can be reached, since one
    // may have been lost.
    bool bReach(size_t index) { return index < m_rows.size() || bFetchThrough(index); }
    void FetchAll() { bReach(SIZE_MAX); }

    // A typeless database describes an expression by its first value. This reads the rows of a result
    // that has such an integer, and makes it a real when a later row holds one.
    void WidenGuessedIntegers();

    // The values of the markers of the select list, which reading a row again needs.
    std::vector<OwnedCell>& selectValues() { return m_selectValues; }

private:
    bool bFetchThrough(size_t index);
    void FetchBatch();

    std::shared_ptr<const Layout> m_layout;
    StatementLease m_statement;  // given back as soon as the last row is here
    size_t m_maxRows;
    bool m_hasFailed = false;
    RowStore m_rows;
    std::vector<OwnedCell> m_selectValues;
};

}  // namespace zdoldb::odbc
