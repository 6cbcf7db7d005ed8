// The query that one data file runs, and what follows from it alone.
#pragma once

#include <utility>

#include "core/error_info.h"
#include "core/ref.h"
#include "core/text.h"
#include "engine/description/table_desc.h"
#include "engine/statement/statement.h"
#include "sql/query/desc_snapshot.h"
#include "sql/sql_text.h"
#include "zdoldb/query.h"
#include "zdoldb/table_options.h"

namespace zdoldb {

// A query is either analysed, and kept as a snapshot of its analysis, or a text that is run as it is.
// The file that runs it makes the items that describe its rows, and reads and writes them through its
// record; the run decides only what its own state decides. A file that has run one query stays based on
// a query from then on, whichever it runs next. A prepared query keeps its snapshot, its items and its
// text from one run to the next. What reads the items or the snapshot requires a query that has begun.
class CNatQueryRun {
public:
    bool bIsBased() const { return m_based; }
    bool bRunsAsWritten() const { return m_based && m_modes.has(QueryMode::RawText); }
    QueryModes nGetModes() const { return m_modes; }

    // Null for a text that is not analysed, and before the first query.
    CNatDescSnapshot* pSnapshot() const { return m_snapshot.get(); }

    // Whether the query is one that is prepared once and run many times.
    bool bSnapshotFlag() const { return m_snapshot && m_snapshot->bAskOwnerFlag(); }
    bool bHasLimit() const { return m_snapshot && m_snapshot->bQueryHasLimit(); }

    // Whether `query` is the prepared query that this run has already taken in.
    bool bIsPreparedRunOf(const IQueryAnalysis* query) const;

    // Whether the file browses the rows of the query like a table: an analysed SELECT.
    bool bIsBrowsed() const;

    // Whether a condition in the SELECT leaves the rows that meet it as they are. It does not in a text
    // that is not analysed, nor where rows are limited, grouped or united. A file that no query fills
    // selects as it likes.
    bool bRowsCanBeSelected() const;

    // Whether each row is a row of one table, as far as the query tells. A text that is not analysed
    // tells nothing against it.
    bool bRowsCanBeWritten() const;

    // The table that an analysed query reads, when it reads one alone, under the name it resolves to.
    bool bGetSingleTable(CNatString& name) const;

    // ---- The items ----

    // The description that the file has made for the rows, and that it works with. Null before the
    // first query.
    CNatTableDesc* pItems() const { return m_items.get(); }

    // A copy of the items for the runtime, made on the first call after each new query. Null before the
    // first query.
    CNatTableDesc* pDescriptionForRuntime();

    // The items as the analysis sees the columns.
    void RefreshItems() { m_items->RefreshFromQuery(*m_snapshot); }

    // The analysis only guesses the type of an expression, so the items take the type of the result's
    // columns. Answers whether the record's layout has changed.
    bool bAlignItems(const CNatTableDesc& bound);

    // ---- The text ----

    // Appends the text of a query that is not analysed, or the translation of one that is.
    bool bAppendText(CNatSqlText& sql, CNatErrorInfo* error) const;

    // The text of a query that is run as it is, built once with `statement`'s builder and kept until
    // `ForgetStatementText`. Null on failure.
    CNatSqlText* pGetStatementText(const CNatStatement& statement, CNatErrorInfo* error);
    void ForgetStatementText() { m_statementText = nullptr; }

    // ---- Its course ----

    // Forgets the snapshot and the runtime's description before a new query, even one that then fails
    // its checks.
    void ForgetSnapshot();

    // A new query: `query`, or when it is null the text `sql`, whose rows `items` describe.
    void Begin(IQueryAnalysis* query, TextView sql, QueryModes modes, Ref<CNatTableDesc> items);

    // The prepared query runs again, now for its rows.
    void RunAgain() { m_modes.clear(QueryMode::PrepareOnly); }

    // Whatever kind the statement is of, all that can be done with its rows is to run it again.
    void TreatAsWritten() { m_modes.set(QueryMode::RawText); }

    // Whether the next read may use the result of the run. A read, a search, a write or a restored
    // position takes that chance or gives it up.
    bool bJustRun() const { return m_justRun; }
    void MarkJustRun() { m_justRun = true; }
    void ForgetJustRun() { m_justRun = false; }

    // Answers whether the next read might have used the result, which it may no longer.
    bool bTakeJustRun() { return std::exchange(m_justRun, false); }

private:
    bool m_based = false;
    QueryModes m_modes;
    Ref<CNatDescSnapshot> m_snapshot;
    CNatString m_text;  // when there is no snapshot
    Ref<CNatTableDesc> m_items;
    Ref<CNatTableDesc> m_description;  // for the runtime
    Ref<CNatSqlText> m_statementText;  // of a query that is run as it is
    bool m_justRun = false;
};

}  // namespace zdoldb
