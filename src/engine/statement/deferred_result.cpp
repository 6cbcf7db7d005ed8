/*
 * Carries later writes, by row index, into the cached rows that a browse selected. Attach takes
 * the cache while the browse may still have rows to read, and pGetAllRows reads the rest. Within a
 * transaction, bApplyChange also saves each changed row as it was, until NoteCommit drops these
 * copies.
 */
#include "engine/statement/deferred_result.h"

#include "engine/file/data_file.h"

namespace zdoldb {

void CNatDeferredResult::Attach(CNatBrowse& command, const CNatColumnValue* orderItem) {
    m_pending = &command;
    m_rows = command.pGetRowCache();
    m_filter = FilterHolder(command.pGetCurrentFilter());
    m_connection = &command.Connection();
    m_mayBeUncommitted = m_connection->bInTransaction();
    m_inOwnOrder = orderItem == nullptr;
    m_sortedBy = orderItem;

    // A query that sorts itself is also in the order of its first ORDER BY item.
    const CNatRecordContext& record = command.Record();
    if (!orderItem && record.pGetQuerySnapshot() && !command.File().bRunsQueryAsWritten()) {
        const TextView first = record.pGetQuerySnapshot()->pszGetChosenItemText();
        m_sortedBy = first.empty() ? nullptr : record.pFindColumnByName(first);
    }
    if (m_provider) m_provider->Attach(command);
}

bool CNatDeferredResult::bIsDeferredCommand(const CNatStatement& statement) const {
    return m_pending == &statement;
}

bool CNatDeferredResult::bIsBroken() const { return m_pending && !m_pending->bHasUsableResult(); }

// Null asks for the result's own order. A query that sorts itself can match both null and its
// first item.
bool CNatDeferredResult::bIsInOrderOf(const CNatColumnValue* item) const {
    return item ? item == m_sortedBy : m_inOwnOrder;
}

// An index only ascends, so rows that descend keep the order they have.
bool CNatDeferredResult::bIsReorderedBy(const RowChange& change) const {
    if (!m_sortedBy || !change.after.row || m_sortedBy->Owner().bQuerySortsDescending(*m_sortedBy))
        return false;
    // An insert has no row before it and counts as a reorder; an update does only if the sorted
    // item changes.
    return !change.before.row || bDifferIn(*m_sortedBy, *change.before.row, *change.after.row);
}

// Once everything is read the browse is let go, and later calls return the cache at once. A failed
// read leaves it pending.
CNatRowCache* CNatDeferredResult::pGetAllRows(CNatErrorInfo* error) {
    if (m_pending && !m_pending->bReadRemainingRows(error)) return nullptr;
    m_pending = nullptr;
    return m_rows.get();
}

bool CNatDeferredResult::bApplyChange(RowChange& change, CNatErrorInfo* error) {
    if (bIsReorderedBy(change)) m_sortedBy = nullptr;
    if (change.kind == StatementKind::Insert) {
        change.deferredRow = m_rows->nAppendRow(*change.after.row, error);
        if (change.deferredRow == kNoRow) return false;
    } else if (change.kind == StatementKind::Delete) {
        m_rows->MarkDeleted(change.deferredRow);
    } else if (!m_rows->bReplaceRow(change.deferredRow, *change.after.row, error)) {
        return false;
    }
    if (m_connection->bInTransaction()) {
        m_mayBeUncommitted = true;
        // Only the first image stays: if row 7 goes from A to B and then to C, A is kept.
        m_committedRows.try_emplace(change.deferredRow, change.before.row);
    }
    return true;
}

// No value means that nothing was saved for this index; a null row means that none existed before
// the write.
std::optional<Ref<CNatRecordSnapshot>> CNatDeferredResult::GetCommittedRow(int32_t index) const {
    const auto row = m_committedRows.find(index);
    return row == m_committedRows.end() ? std::nullopt : std::optional(row->second);
}

// An outer transaction can still undo what a nested one has committed.
void CNatDeferredResult::NoteCommit() {
    if (m_connection->bInTransaction()) return;
    m_mayBeUncommitted = false;
    m_committedRows.clear();
}

}  // namespace zdoldb
