// Saved positions, of a browse and of the file.
#include <utility>

#include "engine/file/data_file.h"

namespace zdoldb {

// Saves the place of the record or of a browse under a number and brings it back later. Saving
// fills a new CNatSavedPosition and hands it to m_positions as the last step, so a failed save
// gives out no number. The row itself is kept apart from the position, which refers to it by a
// RowId whose index leads into m_positions.Rows(). Restoring finds the position, frees its number
// if asked, and moves the row back, while m_origin takes over whether that row was gone.
RowId CNatDataFile::nRowIdOfSnapshot(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error) {
    return m_positions.nRowIdOf(snapshot, error);
}

CNatSavedPosition* CNatDataFile::pFindPosition(uint32_t number, Site site, CNatErrorInfo* error) const {
    CNatSavedPosition* position = m_positions.pFind(number);
    if (!position) Describe(Failure(Err::UnknownPosition), site).bReport(error);
    return position;
}

// Success is judged by the id alone, so `saved` must come in without one: an old id would pass for
// a new one when the record has no place.
bool CNatDataFile::bSaveRecord(SavedRow& saved, CNatErrorInfo* error) {
    BrowsePlace place;
    if (bGetRecordPlace(place, error)) saved = {m_positions.nRowIdOf(*place.row, error), place.twin};
    return static_cast<bool>(saved.id);
}

bool CNatDataFile::bSaveFilePosition(uint32_t& number, CNatErrorInfo* error) {
    if (!bCheckOpen(error)) return false;
    if (!m_record->bHasOriginalValues()) {
        return Describe(Failure(Err::NoCurrentRecord, pszGetTableName()), Site{4}).bReport(error);
    }
    Ref<CNatSavedPosition> position = Provider().piNewSavedPosition();
    if (!bSaveRecord(position->record, error)) return false;
    number = m_positions.nKeep(std::move(position));
    return true;
}

bool CNatDataFile::bSaveBrowsePosition(TextView name, uint32_t& number, CNatErrorInfo* error) {
    if (!bCheckOpen(error)) return false;
    // A name must belong to a browse, be empty or name a column. This is tested first because
    // GetOrCreate would make a browse for whatever name it is given.
    if (!m_browses.pFind(name) && !name.empty() && !m_record->pFindColumnByName(name)) {
        return Describe(Failure(Err::NoCurrentRecord, pszGetTableName()), Site{3}, name).bReport(error);
    }
    CNatBrowse& browse = m_browses.GetOrCreate(name, *this);
    Ref<CNatSavedPosition> position = Provider().piNewSavedPosition();
    if (!browse.bSavePosition(*position, error)) return false;

    // A browse that was never read stands at the record. A record that no browse has read, such as one
    // just added, is saved beside the browse's own row.
    if (m_record->bHasOriginalValues()) {
        if (!browse.bIsPositioned()) {
            if (!bSaveRecord(position->row, error)) return false;
        } else if (!m_origin.browse || !position->row.id) {
            // Reached when the record came from no browse, as after bLoadRowIntoRecord, or when
            // the browse has saved no row of its own.
            if (!bSaveRecord(position->record, error)) return false;
        }
    }
    number = m_positions.nKeep(std::move(position));
    return true;
}

bool CNatDataFile::bRestoreFilePosition(uint32_t number, AfterRestore after, CNatErrorInfo* error) {
    const Ref<CNatSavedPosition> position = pFindPosition(number, Site{30}, error);
    if (!position) return false;
    // The local Ref keeps the position alive after its number is given up. The number is gone even
    // if the restore fails further down.
    if (after == AfterRestore::Free) FreeSavedPosition(number);

    const SavedRow& saved = position->Record();
    if (!saved.id) return Describe(Failure(Err::NoCurrentRecord, pszGetTableName()), Site{4}).bReport(error);
    m_origin = {.deleted = saved.twin.gone};
    // Only the original values are moved in here, unlike in bLoadRowIntoRecord, which renews the
    // current ones too.
    return m_positions.Rows().bMoveInRowCache(m_record->OriginalSnapshot(), saved.id.nIndex(), error);
}

bool CNatDataFile::bRestoreBrowsePosition(uint32_t number, CNatString& name, AfterRestore after,
                                          RestoreOptions options, CNatErrorInfo* error) {
    const Ref<CNatSavedPosition> position = pFindPosition(number, Site{2}, error);
    if (!position) return false;
    // bSaveFilePosition sets no statement, so a position of the file is refused here. That happens
    // before the number is freed, and the position remains usable.
    if (!position->statement) return Describe(Failure(Err::UnknownPosition), Site{2}).bReport(error);
    if (after == AfterRestore::Free) FreeSavedPosition(number);

    CNatBrowse& browse = *position->statement;
    name = browse.pszGetName();
    m_browses.SetCurrent(browse);
    m_query.ForgetJustRun();
    if (!browse.bIsPositioned() && !browse.bSetBrowse(name, {}, error)) return false;
    if (!browse.bRestorePosition(*position, options, error)) return false;
    // m_filter follows the restored browse, so that a later ReactivateFilter acts on this filter
    // and not on that of another browse.
    if (options.has(RestoreOption::WithFilter) && browse.pGetCurrentFilter())
        m_filter = browse.pGetCurrentFilter();

    if (position->row.id) m_origin.deleted = position->row.twin.gone;
    if (!position->record.id) return true;
    // A record saved beside the browse's row is loaded last. Both it and its deleted state replace
    // what the browse has just restored.
    m_origin = {.deleted = position->record.twin.gone};
    return bLoadRowIntoRecord(position->record.id, error);
}

bool CNatDataFile::bCompareSavedPositions(uint32_t first, uint32_t second, bool& equal,
                                          CNatErrorInfo* error) {
    // Equal numbers are answered without a lookup, so they need not belong to a kept position.
    equal = first == second;
    if (equal) return true;
    const CNatSavedPosition* a = pFindPosition(first, Site{19}, error);
    // The second number is looked up only if the first was found, so one error at most is
    // reported.
    const CNatSavedPosition* b = a ? pFindPosition(second, Site{20}, error) : nullptr;
    if (!b) return false;
    equal = m_positions.bSameRecord(*a, *b, *m_record);
    return true;
}

}  // namespace zdoldb
