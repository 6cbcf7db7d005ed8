// The record that the runtime reads and writes: its buffer and its memos.
#include "engine/file/data_file.h"

namespace zdoldb {

// Hands the runtime the buffer of the current record, or null while the file is closed, and moves
// rows and memo values into and out of that record. A cached row goes into the original values
// first, and the current values are then renewed from them. Memos are addressed by their index in
// MemoColumns(); the methods that take one go through pGetMemoColumn, which reports a bad index,
// so they merely stop on null.
IRecordBuffer* CNatDataFile::piGetRecordBuffer() const {
    return m_open ? m_record->CurrentRecord().piHandOut() : nullptr;
}

bool CNatDataFile::bSetRecordBuffer(IRecordBuffer& buffer, CNatErrorInfo* error) {
    if (!bCheckOpen(error) || !m_record->bSetCurrentRecordBuffer(CNatRecordBuffer::Of(buffer), error))
        return false;
    // The caller's reference is given up only after the record has accepted the buffer. On failure
    // it stays with the caller.
    buffer.Release();
    return true;
}

bool CNatDataFile::bGetCurrentRowFlags(Word row, RowFlags& flags, CNatErrorInfo* error) const {
    if (!bCheckNoRowArgument(row, error) || !bCheckOpen(error)) return false;
    flags = m_record->CurrentSnapshot().nGetRowFlags();
    return true;
}

bool CNatDataFile::bLoadRowIntoRecord(const CNatRowCache& cache, int32_t index, CNatErrorInfo* error) {
    // The record no longer stands for the row of a browse, so bSaveBrowsePosition will save it
    // beside the browse's own row.
    m_origin.browse = nullptr;
    if (!cache.bMoveInRowCache(m_record->OriginalSnapshot(), index, error)) {
        return Describe(Failure(Err::UnknownPosition), Site{34}).bReport(error);
    }
    // If the loaded row leaves the record without original values, the current ones are taken as
    // such, with their row flags cleared.
    return m_record->bRestoreCurrentValues(error) &&
           (m_record->bHasOriginalValues() || bTakeCurrentAsOriginal(error));
}

bool CNatDataFile::bLoadRowIntoRecord(const RowId& row, CNatErrorInfo* error) {
    return bLoadRowIntoRecord(m_positions.Rows(), row.nIndex(), error);
}

bool CNatDataFile::bTakeCurrentAsOriginal(CNatErrorInfo* error) {
    // Cleared before saving, so that the original values are stored without flags too.
    m_record->CurrentSnapshot().SetRowFlags({});
    return m_record->bSaveOriginalValues(error);
}

CNatColumnValue* CNatDataFile::pGetMemoColumn(uint32_t memo, CNatErrorInfo* error) const {
    if (!m_record) {
        // Called only to report why there is no record; the result is null in either case. With
        // three memos, the indexes 0 to 2 are valid.
        bCheckOpen(error);
    } else if (memo >= m_record->MemoColumns().size()) {
        Describe(Failure(Err::UnknownItem, memo), Site{35}).bReport(error);
    } else {
        return m_record->MemoColumns()[memo];
    }
    return nullptr;
}

bool CNatDataFile::bGetItemValue(uint32_t memo, CNatTypedValue& value, CNatErrorInfo* error) const {
    // Before the record is set up, a memo known from the description reads as null instead of
    // failing.
    if (!m_record && m_description && memo < m_description->nGetMemoCount()) {
        value.SetNullFlag();
        return true;
    }
    const CNatColumnValue* column = pGetMemoColumn(memo, error);
    return column && column->bReadValue(value, error);
}

bool CNatDataFile::bSetItemValue(uint32_t memo, const CNatTypedValue& value, CNatErrorInfo* error) {
    CNatColumnValue* column = pGetMemoColumn(memo, error);
    return column && column->bAssignValue(value, error);
}

// A memo without a file name would be written NULL, so the name is refused as a file that cannot be read.
bool CNatDataFile::bSetItemText(uint32_t memo, TextView path, CNatErrorInfo* error) {
    CNatColumnValue* column = pGetMemoColumn(memo, error);
    if (!column) return false;
    if (path.empty()) {
        return Describe(Failure(Err::CannotOpen, path), Site{36}, column->pszGetItemName()).bReport(error);
    }
    column->SetFileName(path);
    return true;
}

bool CNatDataFile::bSaveItemToFile(uint32_t memo, TextView path, CNatErrorInfo* error) {
    CNatColumnValue* column = pGetMemoColumn(memo, error);
    if (!column) return false;
    // With no current browse and no record read there is nothing to save: the call succeeds and no
    // file is written.
    if (!m_browses.pCurrent() && !m_record->bHasOriginalValues()) return true;
    // A browse that stands on the record is preferred; FileStatement() serves a record that no
    // browse holds.
    CNatBrowse* browse = pFindBrowseOnRecord();
    return (browse ? *browse : FileStatement()).bSaveItemValueToFile(*column, path, error);
}

}  // namespace zdoldb
