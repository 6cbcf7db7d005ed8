// Records: which recordset a write goes through.
#include "oledb/data_file.h"

#include <memory>

#include "oledb/deferred_result.h"
#include "platform/oledb.h"

namespace zdoldb {
namespace {

// The recordset's copy of the row is no longer what the table holds.
bool bIsOutdatedRow(const CNatErrorInfo& error) {
    return bIsOneOf(error.nGetAdoCode(), DB_E_CONCURRENCYVIOLATION, DB_E_DELETEDROW);
}

}  // namespace

CNatOleDbDeferredRows* CNatOleDbFile::pGetDeferredRows() {
    const CNatDeferredResult* deferred = m_file.pGetDeferredResult();
    return deferred ? &CNatOleDbDeferredRows::Of(*deferred) : nullptr;
}

// A failed add may have left its recordset remembering a row that was taken back, under the number that
// the next row added would have among the deferred rows; so they no longer write through it.
bool CNatOleDbFile::bAdd(const WriteRequest& request, RowChange&, CNatErrorInfo* error) {
    CNatOleDbDeferredRows* deferred = pGetDeferredRows();
    if (!Writer().bCheckOwnIdentifier(StatementKind::Insert, request.options, error)) return false;
    if (Writer().bInsertRecord(deferred ? deferred->pGetRecordset() : nullptr, request.options, error))
        return true;
    if (deferred) deferred->Close();
    return false;
}

std::optional<RecordsetRow> CNatOleDbFile::FindOpenRow(RowChange& change) {
    if (const CNatDeferredResult* deferred = m_file.pGetDeferredResult())
        return CNatOleDbDeferredRows::Of(*deferred).GetRow(*deferred, change.deferredRow);
    CNatBrowse* browse = m_file.pFindBrowseOnRecord();
    change.writer = browse;
    return browse ? CNatOleDbResult::Of(*browse).GetRow() : std::nullopt;
}

// Through a recordset that has the row already, or else through one that selects it.
bool CNatOleDbFile::bWriteRow(RowChange& change, auto write, CNatErrorInfo* error) {
    if (!change.before.row) return write(std::nullopt, error);
    if (const std::optional<RecordsetRow> row = FindOpenRow(change)) {
        CNatErrorInfo refusal;
        if (write(row, &refusal)) return true;
        if (!bIsOutdatedRow(refusal)) {
            if (error) error->MoveFrom(refusal);
            return false;
        }
    }

    // No other recordset learns of this write.
    change.writer = nullptr;
    if (CNatDeferredResult* deferred = m_file.pGetDeferredResult()) deferred->CloseProviderRows();
    return m_file.bRepositionForWrite(error) && write(Writer().GetRow(), error);
}

bool CNatOleDbFile::bModify(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) {
    const auto update = [&](const std::optional<RecordsetRow>& row, CNatErrorInfo* refusal) {
        return Writer().bUpdateRecord(row, request.options, refusal);
    };
    return Writer().bCheckOwnIdentifier(StatementKind::Update, request.options, error) &&
           bWriteRow(change, update, error);
}

bool CNatOleDbFile::bDelete(const WriteRequest&, RowChange& change, CNatErrorInfo* error) {
    const auto remove = [&](const std::optional<RecordsetRow>& row, CNatErrorInfo* refusal) {
        return Writer().bDeleteRecord(row, refusal);
    };
    return bWriteRow(change, remove, error);
}

// Some sources cannot count in SQL, but their recordsets know their size.
bool CNatOleDbFile::bCount(const CNatBoundsFilter* filter, int64_t& count, CNatErrorInfo* error) {
    if (m_file.bCountBySql(filter, count, error)) return true;
    CNatStatement& counter = m_file.CountStatement();
    const bool counted = counter.bSelectRows({.filter = filter}, {}, error) &&
                         CNatOleDbResult::Of(counter).bGetRecordCount(count, error);
    counter.Close();
    return counted;
}

void CNatOleDbFile::EndBrowse(CNatBrowse& browse) {
    CNatDataFile::EndBrowseResult(browse);
    CNatOleDbResult::Of(browse).CloseRecordset();
}

Ref<CNatSavedPosition> CNatOleDbFile::piNewSavedPosition() const { return MakeRef<CNatOleDbSavedPosition>(); }

Ref<CNatDeferredResult> CNatOleDbFile::piNewDeferredResult() const {
    return MakeRef<CNatDeferredResult>(std::make_unique<CNatOleDbDeferredRows>());
}

}  // namespace zdoldb
