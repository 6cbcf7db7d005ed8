// Adding, modifying, deleting and re-reading the record, and what follows from each.
#include <algorithm>
#include <array>
#include <vector>

#include "core/guid.h"
#include "engine/file/data_file.h"
#include "engine/statement/identity_fetcher.h"
#include "engine/statement/kept_record.h"

namespace zdoldb {
namespace {

// Nothing for a column that generates no value.
std::optional<CNatTypedValue> NewUuidFor(const CNatColumnValue& column) {
    if (column.nGetItemType() == ColumnType::AutoUuid) {
        const Uuid uuid = NewRandomUuid();
        return CNatTypedValue::FromBytes(std::as_bytes(std::span(uuid)), TypeCode::Uuid);
    }
    if (column.nGetItemType() != ColumnType::AutoUuid256) return std::nullopt;
    // FillRandomBytes writes the whole array, so it needs no initial value.
    std::array<uint8_t, 2 * kUuidSize> bytes;
    FillRandomBytes(bytes);
    return CNatTypedValue::FromBytes(std::as_bytes(std::span(bytes)), TypeCode::Uuid256);
}

}  // namespace

bool CNatDataFile::bAddRecord(const WriteRequest& request, CNatErrorInfo* error) {
    // An add names no row, so 0 stands in for the row argument that the other writes pass on.
    if (!bCheckWrite(0, error) || !bSyncNullStates(error)) return false;
    // A request with any of the kOwnIdentifier options keeps the identifiers that the caller has
    // set. The generated ones must be in the record before the provider sends it.
    if (!request.options.hasAny(kOwnIdentifier) && !bGenerateUuidColumns(error)) return false;
    RowChange change;
    return bPrepareChange(StatementKind::Insert, request.options, change, error) &&
           bEndWrite(Provider().bAdd(request, change, error), change, error);
}

// The provider's call is an argument of bEndWrite, so bEndWrite runs after a failed write as well
// as after a stored one. If an earlier step fails, neither runs and no browse is touched.
bool CNatDataFile::bModifyRecord(const WriteRequest& request, CNatErrorInfo* error) {
    RowChange change;
    return bCheckWrite(request.row, error) && bSyncNullStates(error) &&
           bPrepareChange(StatementKind::Update, request.options, change, error) &&
           bEndWrite(Provider().bModify(request, change, error), change, error);
}

bool CNatDataFile::bDeleteRecord(const WriteRequest& request, CNatErrorInfo* error) {
    if (!bCheckWrite(request.row, error)) return false;
    // A record that no read has filled names no row, which a delete must not answer as done.
    if (!m_record->bHasOriginalValues())
        return Describe(Failure(Err::NoCurrentRecord, pszGetTableName()), Site{24}).bReport(error);
    // Deleting the same record twice answers true without a second statement. Both signs are
    // required: the origin must be marked deleted and the current values flagged as not stored.
    const bool deletedAlready =
        m_origin.deleted && m_record->CurrentSnapshot().nGetRowFlags().has(RowFlag::NotStored);
    if (deletedAlready) return true;
    RowChange change;
    return bPrepareChange(StatementKind::Delete, {}, change, error) &&
           bEndWrite(Provider().bDelete(request, change, error), change, error);
}

// A row that another user has changed is followed like one that the file has written itself.
bool CNatDataFile::bRereadCurrent(const WriteRequest& request, CNatErrorInfo* error) {
    if (!bCheckNoRowArgument(request.row, error) || !bCheckOpen(error)) return false;
    // A record without original values, or one already deleted, keeps this outcome and is treated
    // like a row that the database no longer has.
    ReadOutcome outcome = ReadOutcome::RanOff;
    if (m_record->bHasOriginalValues() && !m_origin.deleted) {
        CNatStatement& statement = FileStatement();
        statement.SetLockMode(request.lock);
        outcome = statement.nRereadCurrentRow(error);
        statement.Close();
    }
    if (outcome != ReadOutcome::Reached) {
        // The restore comes first in the condition, so the current values are put back after a
        // failed read too. Only a row that is gone goes on to become a new record and answers
        // true.
        if (!m_record->bRestoreCurrentValues(error) || outcome == ReadOutcome::Failed) return false;
        m_record->MarkCurrentAsNew();
        return true;
    }
    // Memos are compared as well, so a change in a memo alone still reaches the browses. For an
    // unchanged row they need no update.
    if (bEqualSnapshots(m_record->CurrentSnapshot(), m_record->OriginalSnapshot(), Compare::WithMemos)) {
        return bTakeCurrentAsOriginal(error);
    }
    RowChange change;
    // Must run while the original values still describe the old row, because bSyncAfterWrite
    // replaces them with the current ones.
    if (!bPrepareChange(StatementKind::Update, {}, change, error)) return false;
    if (m_deferred) m_deferred->CloseProviderRows();
    return bSyncAfterWrite(change, error);
}

bool CNatDataFile::bCheckWrite(Word row, CNatErrorInfo* error) {
    if (!bCheckNoRowArgument(row, error) || !bCheckOpen(error)) return false;
    return bRowsCanBeWritten() ||
           Describe(Failure(Err::NotSupported, pszGetTableName()), Site{8}).bReport(error);
}

bool CNatDataFile::bSyncNullStates(CNatErrorInfo* error) {
    return std::ranges::all_of(m_record->FieldColumns(),
                               [&](CNatColumnValue* column) { return column->bSyncNullState(error); });
}

bool CNatDataFile::bGenerateUuidColumns(CNatErrorInfo* error) {
    return std::ranges::all_of(m_record->FieldColumns(), [&](CNatColumnValue* column) {
        const std::optional<CNatTypedValue> uuid = NewUuidFor(*column);
        // A column that generates nothing counts as done. The first failing write ends the pass,
        // and columns before it keep their new values.
        return !uuid || column->bWriteValue(*uuid, error);
    });
}

// Whatever has to be asked of the table as it is before the write.
bool CNatDataFile::bPrepareChange(StatementKind kind, WriteOptions options, RowChange& change,
                                  CNatErrorInfo* error) {
    change.kind = kind;
    change.movesBrowses = options.has(WriteOption::MoveBrowse);
    CNatDeferredResult* deferred = pGetDeferredResult();
    const CNatRowCache* rows = deferred ? deferred->pGetAllRows(error) : nullptr;
    // Deferred rows that cannot be had stop the write here, before anything is stored that they
    // could not follow.
    if (deferred && !rows) return false;
    for (const auto& [name, statement] : m_browses) statement->GetPlace();
    // `change.before.row` stays null on this way out, which tells bFollowWrite that no saved
    // position can be affected.
    if (kind == StatementKind::Insert || !m_record->bHasOriginalValues()) return true;

    if (!bGetRecordPlace(change.before, error)) return false;
    if (rows && !m_origin.deleted)
        change.deferredRow = rows->nFindRow(*change.before.row, change.before.cacheIndex);
    // A row already deleted among the deferred rows counts as not found.
    if (rows && rows->bIsDeleted(change.deferredRow)) change.deferredRow = kNoRow;
    return true;
}

// Answers the browse that the record came from, provided that it still stands on that record with
// a usable result of its own. Null otherwise, also after a delete.
CNatBrowse* CNatDataFile::pFindBrowseOnRecord() const {
    CNatBrowse* browse = m_origin.browse;
    const bool onRecord = browse && !m_origin.deleted && browse->bIsInResult() &&
                          browse->bHasUsableResult() && !browse->bIsOnDeferredRows() &&
                          browse->bStandsOnRecord();
    return onRecord ? browse : nullptr;
}

bool CNatDataFile::bRepositionForWrite(CNatErrorInfo* error) {
    CNatStatement& statement = FileStatement();
    statement.SetLockMode(LockMode::Unchanged);
    // A deleted record skips the reread and keeps this outcome, so it is reported as a lost row.
    ReadOutcome outcome = ReadOutcome::RanOff;
    // Stores the outcome for the last line and tells bLeavingRecordAlone only whether the read
    // failed. A row that ran off is no failure at this point.
    const auto reread = [&] { return (outcome = statement.nRereadCurrentRow(error)) != ReadOutcome::Failed; };
    if (!m_origin.deleted && !bLeavingRecordAlone(*m_record, error, reread)) return false;
    return outcome == ReadOutcome::Reached || statement.bReportLostRow(Unit::DataFile, Site{23}, error);
}

// A write may fail after the database has stored it, so the browses that can will look again.
bool CNatDataFile::bEndWrite(bool stored, RowChange& change, CNatErrorInfo* error) {
    if (stored) return bSyncAfterWrite(change, error);
    for (const auto& [name, statement] : m_browses) {
        // Browses on deferred rows, and those that cannot browse the file, keep their results.
        if (statement->bCanBrowseFile() && !statement->bIsOnDeferredRows()) statement->GiveUpResult();
    }
    return false;
}

// The write is stored by now. Results that could not follow it are given up.
bool CNatDataFile::bSyncAfterWrite(RowChange& change, CNatErrorInfo* error) {
    // The origin's browse and the deferred rows are let go along with the results, so that no
    // later call relies on a state that only partly reflects the write.
    const auto giveUpResults = [&] {
        m_origin.browse = nullptr;
        m_deferred = nullptr;
        for (const auto& [name, statement] : m_browses) statement->Close();
    };
    try {
        if (bSyncBrowses(change, error)) return true;
    } catch (...) {
        giveUpResults();
        throw;
    }
    giveUpResults();
    // False means here that the results could not follow. The row itself is stored, so a caller
    // must not conclude that the write did not happen.
    return false;
}

bool CNatDataFile::bSyncBrowses(RowChange& change, CNatErrorInfo* error) {
    // The result of the last run predates this write, so the next read may not use it.
    m_query.ForgetJustRun();
    // An insert or update also clears the mark that an earlier delete has left.
    m_origin.deleted = change.kind == StatementKind::Delete;
    if (m_origin.deleted) {
        m_record->MarkCurrentAsNew();
    } else if (!bTakeWrittenRecord(change, error)) {
        return false;
    }

    // Only the database can tell whether a filter lets the new values through.
    if (m_deferred && change.after.row && !m_deferred->bHasFilter(nullptr) && bRowsCanBeSelected())
        ReleaseDeferredResult();
    // Tested again, because the deferred result may just have been released.
    if (m_deferred) {
        // Browses along the item need their client index before bApplyChange moves the row.
        if (m_deferred->bIsReorderedBy(change) && !bOpenClientIndexes(error)) return false;
        if (!m_deferred->bApplyChange(change, error)) return false;
        // bSyncCacheAfterWrite gets the same change below, so the row's index has to be entered
        // before the browses are synced.
        m_lastDeferredRow = change.after.cacheIndex = change.deferredRow;
    }
    for (const auto& [name, statement] : m_browses) {
        if (!statement->bSyncCacheAfterWrite(change, error)) return false;
    }
    return m_positions.bFollowWrite(change, error);
}

bool CNatDataFile::bTakeWrittenRecord(RowChange& change, CNatErrorInfo* error) {
    // No browse has delivered the new row.
    if (change.kind == StatementKind::Insert) m_origin.browse = nullptr;
    // The edits have gone out with the write, and must not count as pending once the current
    // values become the original ones.
    for (CNatColumnValue* memo : m_record->MemoColumns()) memo->SetMemoEdit({});
    if (!bTakeCurrentAsOriginal(error)) return false;

    // Without a browse or a position, nothing needs the row.
    if (m_browses.bIsEmpty() && m_positions.bIsEmpty()) return true;
    change.after.row = m_record->OriginalSnapshot().piCloneSnapshot(kWholeSnapshot, error);
    if (!change.after.row) return false;
    // A row that stays among its twins keeps its number. Otherwise LastTwinOf is asked only if the
    // answer will be used: an insert without MoveBrowse skips it, and so does an update that
    // leaves its twins while no position is saved.
    if (change.before.row && !change.bLeavesTwins()) {
        change.after.twin = change.before.twin;
    } else if (change.movesBrowses || (change.before.row && !m_positions.bIsEmpty())) {
        change.after.twin = LastTwinOf(*change.after.row);
    }
    return true;
}

// The deferred rows are about to lose the order in which the browses along their item read them.
bool CNatDataFile::bOpenClientIndexes(CNatErrorInfo* error) {
    return std::ranges::all_of(m_browses, [&](const auto& entry) {
        return !entry.second->bIsOnDeferredRows() || entry.second->bOpenClientIndex(error);
    });
}

// Made on first use and kept. The record must have an identity column, which bReadInsertedIdentity
// checks before calling.
CNatIdentityFetcher& CNatDataFile::IdentityFetcher() {
    if (!m_identityFetcher)
        m_identityFetcher = MakeRef<CNatIdentityFetcher>(*this, *m_record->pGetIdentityColumn());
    return *m_identityFetcher;
}

bool CNatDataFile::bReadInsertedIdentity(CNatErrorInfo* error) {
    CNatColumnValue* identity = m_record->pGetIdentityColumn();
    CNatTypedValue value;
    return !identity ||
           (IdentityFetcher().bFetchIdentity(value, error) && identity->bWriteValue(value, error));
}

// NULL repeats freely, and a column that was not sent holds a value of some other row.
const CNatColumnValue* CNatDataFile::pFindDuplicateKey(StatementKind write, CNatRecordContext::Columns unsent,
                                                       Duplicate duplicate) {
    const auto takesPart = [&](const SortItem& part) {
        // In an update, an unmodified column still holds the row's own stored value, so it can
        // take part in a clash although it was not sent.
        const bool keepsValue = write == StatementKind::Update && !part.column->bIsModified();
        return part.column->bHasValue() &&
               (keepsValue || std::ranges::find(unsent, part.column) == unsent.end());
    };
    std::vector<const CNatColumnValue*> written;
    for (const Ref<CNatColumnValue>& key : m_record->AllColumns()) {
        // An update can only clash on a unique key that it has modified.
        if (!key->bIsUniqueKey() || (write == StatementKind::Update && !key->bIsModified())) continue;
        const std::vector<SortItem> parts = KeyColumns(*key);
        if (!std::ranges::all_of(parts, takesPart)) continue;
        written.push_back(key.get());
        CNatFilter sameKey;
        int64_t count = 0;
        // Errors are dropped, since this only looks for a likelier explanation. A count that fails
        // is treated like one that finds nothing, and the search goes on.
        if (sameKey.bInitForKey(parts, m_record->CurrentSnapshot(), nullptr) &&
            CountStatement().bCountRows({.keyFilter = &sameKey}, count, nullptr) && count > 0) {
            return key.get();
        }
    }
    // The count may find nothing although the database has reported a duplicate. If one key was
    // written, it is the one named; with two, either could be meant, so the answer is null.
    return duplicate == Duplicate::Reported && written.size() == 1 ? written.front() : nullptr;
}

}  // namespace zdoldb
