/*
 * Holds the query that a data file runs and answers what can be done with its rows. Begin stores
 * either a snapshot of the analysis or plain text marked RawText, and the later answers depend on
 * which it was. The items describe the rows: bAlignItems fits them to the columns of the actual
 * result, and pDescriptionForRuntime hands out a copy. Statement text is built on demand and
 * cached. ForgetSnapshot has to come before Begin, which does not clear an old snapshot when given
 * only text.
 */
#include "engine/file/query_run.h"

#include <algorithm>

#include "core/host_locale.h"
#include "sql/statement_kind.h"

namespace zdoldb {
namespace {

bool bHasJoin(TextView query) {
    // The blanks keep JOIN from matching inside a longer word. "select * from a join b" gives
    // position 15, so it counts as a join.
    const size_t position = UpperCaseHost(query).nFind(u" JOIN ");
    return position != kNotFound && position > 0;
}

}  // namespace

bool CNatQueryRun::bIsPreparedRunOf(const IQueryAnalysis* query) const {
    // Compares the identity of the analysis object, not its text.
    return bSnapshotFlag() && &m_snapshot->Source() == query;
}

bool CNatQueryRun::bIsBrowsed() const { return !bRunsAsWritten() && m_snapshot->bIsSelect(); }

bool CNatQueryRun::bRowsCanBeSelected() const {
    if (!m_based) return true;
    return !bRunsAsWritten() && m_snapshot->nGetKind() == QueryKind::Select && !bHasLimit() &&
           !m_snapshot->bHasAggregate() && !m_snapshot->bHasClause(QueryClause::GroupBy);
}

bool CNatQueryRun::bRowsCanBeWritten() const {
    // The order matters: past this line the query is analysed, so the snapshot can be used.
    if (!m_based || bRunsAsWritten()) return true;
    return m_snapshot->nGetKind() == QueryKind::Select && m_snapshot->FromEntries().size() == 1 &&
           !m_snapshot->bHasAggregate() && !m_snapshot->bHasClause(QueryClause::GroupBy);
}

bool CNatQueryRun::bGetSingleTable(CNatString& name) const {
    if (!m_snapshot || m_snapshot->FromEntries().size() != 1) return false;
    const TextView table = TextOf(m_snapshot->FromEntries().front()->pszGetTableName());
    const CNatString resolved = m_snapshot->pszResolveName(table);
    // A name that resolves to nothing is answered as the query wrote it.
    name = resolved.empty() ? table : resolved.view();
    return true;
}

CNatTableDesc* CNatQueryRun::pDescriptionForRuntime() {
    if (!m_items) return nullptr;
    if (!m_description) m_description = m_items->piClone(CNatTableDesc::CloneKeys::AllColumns);
    return m_description.get();
}

bool CNatQueryRun::bAlignItems(const CNatTableDesc& bound) {
    using Fold = CNatColumnDesc::Fold;
    bool changed = false;
    for (size_t index = 0; index < std::min(bound.Items().size(), m_items->Items().size()); ++index) {
        const CNatColumnDesc& column = *bound.Items()[index];
        CNatColumnDesc& item = *m_items->Items()[index];
        if (item.nGetQueryColumnKind() == SelectEntryKind::Column) continue;

        const ISelectEntry* entry = m_snapshot->pGetList2Entry(static_cast<int32_t>(index));
        // An unnamed expression takes the name of the result's column, unless another item already
        // has it. A new name alone does not count as a changed layout.
        if (TextOf(entry->pszGetName()).empty() && !m_items->pFindItem(column.pszGetName())) {
            item.SetName(column.pszGetName());
        }
        // An item never switches between memo and non-memo here, and one that already accepts the
        // column's type keeps its own.
        if (item.bIsMemo() != column.bIsMemo() || item.bAcceptsItemType(column, Fold::UnicodeTo8Bit))
            continue;
        item.CopyShape(column, CNatColumnDesc::AutoId::AsInteger);
        item.SetProviderType(column.nGetProviderType(), column.pszGetProviderTypeName());
        changed = true;
    }
    return changed;
}

bool CNatQueryRun::bAppendText(CNatSqlText& sql, CNatErrorInfo* error) const {
    if (m_snapshot) return sql.bTranslateQuery(*m_snapshot, {.treeMode = bRunsAsWritten()}, error);
    sql.AppendSqlText(m_text);
    return true;
}

CNatSqlText* CNatQueryRun::pGetStatementText(const CNatStatement& statement, CNatErrorInfo* error) {
    if (!m_statementText) {
        Ref<CNatSqlText> text = statement.piNewTextBuilder();
        if (m_snapshot) text->SetStatementKind(nStatementKind(m_snapshot->nGetKind()));
        if (!bAppendText(*text, error)) return nullptr;
        // Kept only once complete, so a failed translation leaves nothing behind and the next call
        // builds again.
        m_statementText = std::move(text);
    }
    return m_statementText.get();
}

void CNatQueryRun::ForgetSnapshot() {
    m_snapshot = nullptr;
    m_description = nullptr;
}

void CNatQueryRun::Begin(IQueryAnalysis* query, TextView sql, QueryModes modes, Ref<CNatTableDesc> items) {
    m_based = true;
    m_items = std::move(items);
    m_text = sql;
    m_modes = modes.without(QueryMode::HasJoin);
    if (query) {
        m_snapshot = MakeRef<CNatDescSnapshot>(*query, query->piGetOwner());
    } else {
        m_modes.set(QueryMode::RawText);
    }
    // The caller's HasJoin was dropped above and is worked out here. RawText must be set by now,
    // as it keeps this line from using a snapshot that plain text lacks.
    if (!bRunsAsWritten()) m_modes.set(QueryMode::HasJoin, bHasJoin(m_snapshot->pszGetQueryText()));
}

}  // namespace zdoldb
