// The runtime's reads and searches: choosing the browse, and readying it.
#include <algorithm>
#include <limits>

#include "engine/file/data_file.h"

namespace zdoldb {

// Serves reads and item searches by choosing a browse from m_browses, setting its order and
// options, choosing its rows and then moving it. A read either opens the result at one of its ends
// or continues from where the browse stands; a browse without a position is first placed on the
// record or sent to an end. The first read or search after a query takes up the query's just-run
// mark, which decides whether the result already there may serve. m_origin ties the record to the
// browse it came from, and the end of a transaction settles the deferred result before the
// provider sees the browses.
bool CNatDataFile::bRead(ReadRequest request, CNatErrorInfo* error) {
    if (!bCheckOpen(error)) return false;
    if (request.direction > Direction::Previous)
        return bRefusedOperation(RefusedOperation::ReadInNoDirection, error);
    if (m_query.bJustRun()) request.options = OptionsAfterQuery(request.browse, request.options);

    CNatBrowse& browse = m_browses.Choose(request.browse, request.options, *this);
    browse.SetLockMode(request.lock);
    if (bIsFromEnd(request.direction)) return bStartBrowse(browse, request, error);
    if (request.count == 0) return true;

    // No result has more rows than a cache can index.
    constexpr int64_t kLongestMove = std::numeric_limits<int32_t>::max();
    request.count = std::clamp(request.count, -kLongestMove, kLongestMove);
    if (request.count < 0) {
        request.direction = nOpposite(request.direction);
        request.count = -request.count;
    }
    return bContinueBrowse(browse, request, error);
}

// The first read after a query uses the result of its run. That of a text that is not analysed serves
// any browse.
ReadOptions CNatDataFile::OptionsAfterQuery(TextView browse, ReadOptions options) {
    // The mark goes before any return, so a single read at most profits from the run, even when a
    // filter leaves its options unchanged.
    m_query.ForgetJustRun();
    if (m_filter) return options;
    CNatBrowse* queried = m_browses.pCurrent();  // the browse that read the first rows of the query
    if (!bRunsQueryAsWritten()) {
        // In query order the name is not compared: what counts is that the queried browse has no
        // browse item. Otherwise the name must lead to that very browse.
        const bool sameBrowse = options.has(ReadOption::QueryOrder) ? !queried->pGetBrowseItem()
                                                                    : m_browses.pFind(browse) == queried;
        return sameBrowse ? options | ReadOption::ThroughDeferredResult : options;
    }

    // Gives the queried browse the requested name, so that the choice made next in bRead can find
    // it. A name already in use stays with its own browse.
    if (!m_browses.pFind(browse)) m_browses.Rename(*queried, browse);
    if (options.has(ReadOption::ForwardOnly) && m_deferred && m_deferred->bIsDeferredCommand(*queried)) {
        m_deferred = nullptr;
        queried->SetRowCacheMode(false);
    }
    return options | ReadOption::ThroughDeferredResult;
}

bool CNatDataFile::bStartBrowse(CNatBrowse& browse, const ReadRequest& request, CNatErrorInfo* error) {
    using enum CNatBrowse::OpenResult;
    // A search leaves a key position on the browse. It must be cleared before the rows are chosen,
    // or it could still limit this read.
    browse.ClearKeyPosition();
    if (!browse.bSetBrowse(request.browse, request.options, error) || !bChooseRowsToStart(browse, error)) {
        return false;
    }
    const bool reuses = request.options.has(ReadOption::ThroughDeferredResult);
    return browse.bReadFromEnd(request.direction, request.count, reuses ? Reuse : Replace, error);
}

// A browse that was never read starts from the record, or from its own end when there is none.
bool CNatDataFile::bContinueBrowse(CNatBrowse& browse, const ReadRequest& request, CNatErrorInfo* error) {
    if (!browse.bIsPositioned()) {
        if (!m_record->bHasOriginalValues() || (bRunsQueryAsWritten() && !m_origin.browse)) {
            // The request is const, so a copy takes the direction from an end; count, lock and
            // options carry over unchanged.
            ReadRequest fromEnd = request;
            fromEnd.direction = nFromEnd(request.direction);
            return bStartBrowse(browse, fromEnd, error);
        }
        if (!browse.bSetBrowse(request.browse, request.options, error) || !bPlaceOnRecord(browse, error)) {
            return false;
        }
    }
    return bChooseRowsToContinue(browse, error) && browse.bMove(request.direction, request.count, error);
}

// Checks the item and its value before choosing a browse, so a refused search changes none. The
// key is set after the order and before the rows are chosen, then one row is read from the end the
// direction names.
bool CNatDataFile::bSearchOnItem(const SearchRequest& request, CNatErrorInfo* error) {
    if (!bCheckOpen(error)) return false;
    const CNatColumnValue* column = pFindColumn(request.item, error);
    if (!column || !bCheckItemHolds(*column, &request.value, error)) return false;
    ReadOptions options = request.options.without(ReadOption::QueryOrder);
    // bTakeJustRun stands first because the short circuit would otherwise skip it when rows can be
    // selected.
    if (m_query.bTakeJustRun() && !bRowsCanBeSelected()) options.set(ReadOption::ThroughDeferredResult);

    CNatBrowse& browse = m_browses.Choose(request.item, options, *this);
    browse.SetLockMode(request.lock);
    if (!browse.bSetBrowse(request.item, options, error)) return false;
    browse.SetKeyPosition(request.value, request.match);
    return bChooseRowsToSearch(browse, error) &&
           browse.bReadFromEnd(request.direction, 1, CNatBrowse::OpenResult::Replace, error);
}

// Without a name this applies to the current browse; when no browse is found, nothing happens.
void CNatDataFile::DeactivateKeyFilter(std::optional<TextView> browse) {
    if (CNatBrowse* statement = browse ? m_browses.pFind(*browse) : m_browses.pCurrent())
        statement->ClearKeyPosition();
}

const CNatBrowse* CNatDataFile::pFindBrowse(TextView name, Site site, CNatErrorInfo* error) const {
    const CNatBrowse* browse = m_browses.pFind(name);
    if (!browse) Describe(Failure(Err::UnknownBrowse, name), site, name).bReport(error);
    return browse;
}

// On an unknown name the error is reported and outOfRange keeps its former value.
bool CNatDataFile::bGetOutOfRange(TextView browse, bool& outOfRange, CNatErrorInfo* error) const {
    const CNatBrowse* statement = pFindBrowse(browse, Site{17}, error);
    if (statement) outOfRange = statement->bIsOutOfRange();
    return statement != nullptr;
}

bool CNatDataFile::bGetBrowseStates(TextView browse, bool& found, bool& inRange, CNatErrorInfo* error) const {
    const CNatBrowse* statement = pFindBrowse(browse, Site{18}, error);
    if (!statement) return false;
    found = statement->bIsFound();
    inRange = !statement->bIsOutOfRange();
    return true;
}

bool CNatDataFile::bAlignBrowseWithCurrent(TextView name, ReadOptions options, CNatErrorInfo* error) {
    if (!bCheckOpen(error)) return false;
    m_query.ForgetJustRun();
    CNatBrowse& browse = m_browses.Choose(name, options, *this);
    if (!browse.bIsPositioned() && !browse.bSetBrowse(name, options, error)) return false;
    // With no record, or with the browse still standing on the record it supplied, there is
    // nowhere to move, so just the written rows are forgotten.
    if (!m_record->bHasOriginalValues() || (&browse == m_origin.browse && browse.bStandsOnRecord())) {
        browse.ForgetWrittenRows();
        return true;
    }
    return bPlaceOnRecord(browse, error);
}

bool CNatDataFile::bPlaceOnRecord(CNatBrowse& browse, CNatErrorInfo* error) {
    BrowsePlace place;
    return bGetRecordPlace(place, error) && browse.bSetPlace(place, error);
}

// Its index is that among the deferred rows.
bool CNatDataFile::bGetRecordPlace(BrowsePlace& place, CNatErrorInfo* error) {
    place = {.row = m_record->OriginalSnapshot().piCloneSnapshot(kWholeSnapshot, error),
             .cacheIndex = m_lastDeferredRow};
    if (!place.row) return false;

    // The origin browse knows which of several equal rows the record is; once it has moved off a
    // record that was not deleted, the place is estimated by counting.
    if (m_origin.browse && (m_origin.deleted || m_origin.browse->bStandsOnRecord())) {
        place.twin = m_origin.browse->GetPlace().twin;
        if (m_origin.browse->bIsOnDeferredRows()) place.cacheIndex = m_origin.browse->nGetRowIndex();
    } else {
        place.twin = LastTwinOf(*place.row);
    }
    // Set after both branches, since each assigns the whole twin and would overwrite it.
    place.twin.gone = m_origin.deleted;
    return true;
}

// Takes the last of the equal rows: three twins give before = 2, while one or none gives 0.
TwinPlace CNatDataFile::LastTwinOf(const CNatRecordSnapshot& row) {
    return {.before = std::max<int64_t>(nCountTwins(row) - 1, 0)};
}

void CNatDataFile::ForEachStatementEndBrowse(TransactionEnd end) {
    CNatDeferredResult* deferred = pGetDeferredResult();
    if (end == TransactionEnd::Rollback) {
        m_origin.deleted = false;
        // The browses get the deferred result here, while it still exists; it may be released
        // below.
        for (const auto& [name, statement] : m_browses) statement->ExpectRollback(deferred);
        m_positions.ExpectRollback();
    }
    const bool outdated = deferred && end == TransactionEnd::Rollback && deferred->bMayBeUncommitted();
    // The rows must all be fetched before the provider's rows are closed. If that fails, no error
    // is reported and the result is released instead.
    if (deferred && !outdated && deferred->pGetAllRows(nullptr)) {
        deferred->NoteCommit();
        deferred->CloseProviderRows();
    } else {
        ReleaseDeferredResult();
    }
    for (const auto& [name, statement] : m_browses) Provider().EndBrowse(*statement);
    m_fileStatement = m_countStatement = nullptr;
}

void CNatDataFile::EndBrowseResult(CNatBrowse& browse) {
    // A browse on the deferred rows keeps its result, as those rows are shared through the file.
    if (!browse.bIsOnDeferredRows()) browse.GiveUpResult();
}

}  // namespace zdoldb
