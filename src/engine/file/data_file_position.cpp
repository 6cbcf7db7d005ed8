// Saved positions, of a browse and of the file.
#include <algorithm>

#include "engine/file/data_file.h"

namespace zdoldb {
namespace {

// All files share it, so that a number of one is unknown to every other.
uint32_t gnNextPositionNumber = 1;

}  // namespace

RowId CNatDataFile::nRowIdOfSnapshot(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error) {
    return RowId(*m_rowCache, m_rowCache->nFindOrAddRow(snapshot, error));
}

uint32_t CNatDataFile::nKeepPosition(Ref<CNatSavedPosition> position) {
    m_savedPositions.Set(gnNextPositionNumber, std::move(position));
    return gnNextPositionNumber++;
}

CNatSavedPosition* CNatDataFile::pFindPosition(uint32_t number, Site site, CNatErrorInfo* error) const {
    CNatSavedPosition* position = m_savedPositions.pFind(number);
    if (!position) Describe(Failure(Err::UnknownPosition), site).bReport(error);
    return position;
}

bool CNatDataFile::bSaveRecord(SavedRow& saved, CNatErrorInfo* error) {
    BrowsePlace place;
    if (bGetRecordPlace(place, error)) saved = {nRowIdOfSnapshot(*place.row, error), place.twin};
    return static_cast<bool>(saved.id);
}

bool CNatDataFile::bSaveFilePosition(uint32_t& number, CNatErrorInfo* error) {
    if (!bCheckOpen(error)) return false;
    if (!m_record->bHasOriginalValues()) {
        return Describe(Failure(Err::NoCurrentRecord, pszGetTableName()), Site{4}).bReport(error);
    }
    Ref<CNatSavedPosition> position = piNewSavedPosition();
    if (!bSaveRecord(position->record, error)) return false;
    number = nKeepPosition(std::move(position));
    return true;
}

bool CNatDataFile::bSaveBrowsePosition(TextView name, uint32_t& number, CNatErrorInfo* error) {
    if (!bCheckOpen(error)) return false;
    if (!pFindStatement(name) && !name.empty() && !m_record->pFindColumnByName(name)) {
        return Describe(Failure(Err::NoCurrentRecord, pszGetTableName()), Site{3}, name).bReport(error);
    }
    CNatStatement& browse = GetOrCreateStatement(name);
    Ref<CNatSavedPosition> position = piNewSavedPosition();
    if (!browse.bSavePosition(*position, error)) return false;

    // A browse that was never read stands at the record. A record that no browse has read, such as one
    // just added, is saved beside the browse's own row.
    if (m_record->bHasOriginalValues()) {
        if (!browse.bIsPositioned()) {
            if (!bSaveRecord(position->row, error)) return false;
        } else if (!m_origin.browse || !position->row.id) {
            if (!bSaveRecord(position->record, error)) return false;
        }
    }
    number = nKeepPosition(std::move(position));
    return true;
}

bool CNatDataFile::bRestoreFilePosition(uint32_t number, AfterRestore after, CNatErrorInfo* error) {
    const Ref<CNatSavedPosition> position = pFindPosition(number, Site{30}, error);
    if (!position) return false;
    if (after == AfterRestore::Free) FreeSavedPosition(number);

    const SavedRow& saved = position->Record();
    if (!saved.id) return Describe(Failure(Err::NoCurrentRecord, pszGetTableName()), Site{4}).bReport(error);
    m_origin = {.deleted = saved.twin.gone};
    return m_rowCache->bMoveInRowCache(m_record->OriginalSnapshot(), saved.id.nIndex(), error);
}

bool CNatDataFile::bRestoreBrowsePosition(uint32_t number, CNatString& name, AfterRestore after,
                                          RestoreOptions options, CNatErrorInfo* error) {
    const Ref<CNatSavedPosition> position = pFindPosition(number, Site{2}, error);
    if (!position) return false;
    if (!position->statement) return Describe(Failure(Err::UnknownPosition), Site{2}).bReport(error);
    if (after == AfterRestore::Free) FreeSavedPosition(number);

    CNatStatement& browse = *position->statement;
    name = browse.pszGetName();
    m_current = &browse;
    m_justQueried = false;
    if (!browse.bIsPositioned() && !browse.bSetBrowse(name, {}, error)) return false;
    if (!browse.bRestorePosition(*position, options, error)) return false;
    if (options.has(RestoreOption::WithFilter) && browse.pGetCurrentFilter())
        m_filter = browse.pGetCurrentFilter();

    if (position->row.id) m_origin.deleted = position->row.twin.gone;
    if (!position->record.id) return true;
    m_origin = {.deleted = position->record.twin.gone};
    return bLoadRowIntoRecord(position->record.id, error);
}

bool CNatDataFile::bCompareSavedPositions(uint32_t first, uint32_t second, bool& equal,
                                          CNatErrorInfo* error) {
    equal = first == second;
    if (equal) return true;
    const CNatSavedPosition* a = pFindPosition(first, Site{19}, error);
    const CNatSavedPosition* b = a ? pFindPosition(second, Site{20}, error) : nullptr;
    if (!b) return false;
    equal = a->Record().id && b->Record().id && bCompareRowsByUniqueKey(a->Record().id, b->Record().id);
    return true;
}

// Rows that were read at different times are the same record when they have the same unique key, or
// without one the same values in every column, memos included.
bool CNatDataFile::bCompareRowsByUniqueKey(const RowId& first, const RowId& second) const {
    const Ref<CNatRecordSnapshot> a = MakeRef<CNatRecordSnapshot>();
    const Ref<CNatRecordSnapshot> b = MakeRef<CNatRecordSnapshot>();
    m_rowCache->LoadRecord(*a, first.nIndex());
    m_rowCache->LoadRecord(*b, second.nIndex());

    CNatColumnValue* key = m_record->pFindIdentifyingColumn(*a);
    const auto differs = [&](const SortItem& part) { return bDifferIn(*part.column, *a, *b); };
    return key ? std::ranges::none_of(KeyColumns(*key), differs)
               : bEqualSnapshots(*a, *b, Compare::RecordOnly) &&
                     m_rowCache->bSameMemos(first.nIndex(), second.nIndex());
}

// A position on the row that was written goes with it.
bool CNatDataFile::bSyncPositionsAfterWrite(const RowChange& change, CNatErrorInfo* error) {
    if (m_savedPositions.empty() || !change.before.row) return true;
    const int32_t written = m_rowCache->nFindRow(*change.before.row);
    if (written == kNoRow) return true;

    // The new row is added while the positions still hold the old one, whose id it cannot take then.
    SavedRow modified{.twin = change.bLeavesTwins() ? change.after.twin : change.before.twin};
    if (change.after.row && !(modified.id = nRowIdOfSnapshot(*change.after.row, error))) return false;

    for (const auto& [number, position] : m_savedPositions) position->FollowChange(change, written, modified);
    return true;
}

}  // namespace zdoldb
