// When a browse reads the rows that the file keeps on the client, and when the database's.
#include "engine/file/data_file.h"

namespace zdoldb {

CNatDeferredResult* CNatDataFile::pGetDeferredResult() {
    if (m_deferred && m_deferred->bIsBroken()) ReleaseDeferredResult();
    return m_deferred.get();
}

void CNatDataFile::ReleaseDeferredResult() {
    if (!m_deferred) return;
    m_deferred = nullptr;
    m_lastDeferredRow = kNoRow;
    for (const auto& [name, statement] : m_browses) statement->CloseAlternativeRows();
}

void CNatDataFile::NoteReset(const CNatStatement& statement) {
    // No other browse uses the rows while their command is pending.
    if (m_deferred && m_deferred->bIsDeferredCommand(statement)) m_deferred = nullptr;
}

bool CNatDataFile::bSetDeferredMode(FetchMode mode, CNatErrorInfo* error) {
    if (!bIsOneOf(mode, FetchMode::Complete, FetchMode::Immediate, FetchMode::Detached)) return true;
    CNatDeferredResult* deferred = pGetDeferredResult();
    if (!deferred || deferred->pGetAllRows(error)) return true;
    if (mode == FetchMode::Immediate) return false;
    return Describe(Failure(Err::RowsIncomplete, pszGetTableName()), Site{21}).bReport(error);
}

// A browse that cannot seek must not depend on the provider's result.
bool CNatDataFile::bDefersRows(const CNatBrowse& browse) const {
    const ReadOptions options = browse.nGetReadOptions();
    if (options.hasAny(kWithoutRowCache)) return false;
    return !browse.bCanBrowseFile() || (m_query.bIsBased() && options.has(ReadOption::KeepBrowse));
}

// The rows of a query can be ordered by any item, but its own order cannot be made again.
bool CNatDataFile::bDeferredResultServes(const CNatBrowse& browse) {
    const CNatDeferredResult* deferred = pGetDeferredResult();
    if (!deferred || !deferred->bHasFilter(browse.pGetCurrentFilter())) return false;
    return deferred->bIsInOrderOf(browse.pGetBrowseItem()) || (m_query.bIsBased() && browse.pGetBrowseItem());
}

bool CNatDataFile::bChooseRowsToStart(CNatBrowse& browse, CNatErrorInfo* error) {
    if (browse.nGetReadOptions().has(ReadOption::ThroughDeferredResult) && bDeferredResultServes(browse)) {
        return browse.bUseDeferredRows(*m_deferred, error);
    }
    if (bDefersRows(browse)) return bOpenDeferredResult(browse, error);
    if (m_query.bIsBased() || browse.bIsOnDeferredRows()) ReleaseDeferredResult();
    return true;
}

bool CNatDataFile::bChooseRowsToSearch(CNatBrowse& browse, CNatErrorInfo* error) {
    if (m_query.bIsBased() && browse.nGetReadOptions().has(ReadOption::ThroughDeferredResult) &&
        bDeferredResultServes(browse)) {
        return browse.bUseDeferredRows(*m_deferred, error);
    }
    const bool asSubquery = bRunsQueryAsWritten() && m_connection->bSupportsQueryAsSubquery();
    if (!bRowsCanBeSelected() && !asSubquery) return bOpenDeferredResult(browse, error);
    if (m_query.bIsBased() || browse.bIsOnDeferredRows()) ReleaseDeferredResult();
    return true;
}

bool CNatDataFile::bChooseRowsToContinue(CNatBrowse& browse, CNatErrorInfo* error) {
    if (browse.bIsOnDeferredRows()) {
        const CNatDeferredResult* deferred = pGetDeferredResult();
        if (deferred && deferred->bHasFilter(browse.pGetCurrentFilter())) return true;
        ReleaseDeferredResult();
    }
    const bool hasOwnRows = browse.bIsInResult() && browse.bHasUsableResult();
    if (hasOwnRows || browse.bCanBrowseFile() || !bDefersRows(browse)) return true;
    return bDeferredResultServes(browse) ? browse.bUseDeferredRows(*m_deferred, error)
                                         : bOpenDeferredResult(browse, error);
}

// Another order would change which rows a row limit keeps, and cannot be asked of a raw text at all.
bool CNatDataFile::bOpenDeferredResult(CNatBrowse& browse, CNatErrorInfo* error) {
    ReleaseDeferredResult();
    const CNatColumnValue* orderItem =
        bRunsQueryAsWritten() || bQueryHasLimit() ? nullptr : browse.pGetBrowseItem();
    return browse.bRunDeferredSelect(orderItem, error) && bAttachDeferredResult(browse, orderItem, error);
}

bool CNatDataFile::bAttachDeferredResult(CNatBrowse& command, const CNatColumnValue* orderItem,
                                         CNatErrorInfo* error) {
    Ref<CNatDeferredResult> deferred = Provider().piNewDeferredResult();
    deferred->Attach(command, orderItem);
    m_deferred = std::move(deferred);
    m_lastDeferredRow = kNoRow;
    if (command.bUseDeferredRows(*m_deferred, error)) return true;
    ReleaseDeferredResult();
    return false;
}

}  // namespace zdoldb
