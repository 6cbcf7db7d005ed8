/*
 * Moves through the records of an open recordset by single steps, by counts and by remembered
 * bookmarks. Next and previous rest on two stepping helpers that pass over deleted records, and
 * turn round when they run off an end. Until a move has been made, a shared flag sends next to the
 * first record and previous to the last. Remembering is a mode: while it is on, first and next add
 * bookmarks to a list, whose indexes are the numbers used to return to a record or delete it.
 */
#include "oledb/ado/cursor.h"

#include "engine/record/record_context.h"

namespace zdoldb {
namespace {

constexpr int64_t kMaxMove = INT32_MAX;

}  // namespace

void CAdoCursor::CloseIfOpen() {
    // The cursor's own state goes before the base class closes, so it is reset even if closing
    // throws. After reopening, next starts at the first record again.
    m_hasMoved = false;
    m_remember = Remember::No;
    m_bookmarks.Rewind();
    CAdoRecordset::CloseIfOpen();
}

void CAdoCursor::BindItemFields(const CNatRecordContext& record) {
    ComPtr<ado::Fields> fields;
    for (const CNatColumnValue* column : record.FieldColumns()) AddFieldInfo(column->nGetOrdinal(), fields);
}

// ---- Moving ----

bool CAdoCursor::bCursorFirst() {
    if (bIsEmpty()) return false;
    MoveFirstRecord();
    m_hasMoved = true;
    if (!bIsOnRecord()) return false;
    // Only an empty list takes the first record, so coming back to the start does not enter it
    // twice.
    if (m_bookmarks.empty()) RememberBookmark(m_remember);
    return true;
}

bool CAdoCursor::bCursorLast() {
    if (bIsEmpty()) return false;
    MoveLastRecord();
    m_hasMoved = true;
    return bIsOnRecord();
}

bool CAdoCursor::bCursorNext() {
    if (!m_hasMoved) return bCursorFirst();
    // Moving on from EOF is an error in ADO, so the end is answered before any step.
    if (bIsEOF()) return false;
    if (bStepForward()) {
        RememberBookmark(m_remember);
        return true;
    }
    // Leaves a current record behind when the provider can move backwards. From record 4 of 5,
    // with 5 deleted, the step runs to EOF and this goes back past 5 onto 4; the answer is still
    // false.
    if (nGetCapabilities().has(adMovePrevious) && !bIsBOF()) bStepBack();
    return false;
}

bool CAdoCursor::bCursorPrevious() {
    if (!m_hasMoved) return bCursorLast();
    if (bIsBOF()) return false;
    if (bStepBack()) return true;
    // The mirror of the turn in bCursorNext, but moving forwards needs no capability check.
    // Records reached backwards are not remembered.
    if (!bIsEOF()) bStepForward();
    return false;
}

// Onto the nearest record that is not deleted, or off the end.
bool CAdoCursor::bStepForward() {
    // Moves at least once, even from a record that is not deleted. The end is tested before the
    // deleted state, which needs a current record.
    do {
        MoveNextRecord();
        if (bIsEOF()) return false;
    } while (bIsRecordDeleted());
    return true;
}

bool CAdoCursor::bStepBack() {
    do {
        MovePreviousRecord();
        if (bIsBOF()) return false;
    } while (bIsRecordDeleted());
    return true;
}

bool CAdoCursor::bCursorMove(int64_t count, int64_t& reachable) {
    m_hasMoved = true;
    if (count > kMaxMove) {
        reachable = kMaxMove;
        Failure(Err::MoveTooFar, count, kMaxMove, pszGetName()).At(Unit::AdoCursor, Site{8}).Throw();
    }
    const std::optional<Variant> start = bIsOnRecord() ? std::optional(GetBookmark()) : std::nullopt;
    MoveRecords(count);
    if (bIsOnRecord()) return true;

    // One step back from past the end, or forward from before the start, lands on the outermost
    // record, whose position tells how far the move could go. With 10 records, a move of 5 from 7
    // ends on 10, returns to 7 and reports 3; a move of -9 from 4 reports 1 - 4 = -3.
    count > 0 ? MovePreviousRecord() : MoveNextRecord();
    const int64_t end = nGetAbsolutePosition();
    if (start) SetBookmark(*start);
    reachable = end - nGetAbsolutePosition();
    return false;
}

int64_t CAdoCursor::nGetAbsolutePosition() {
    if (!bIsOpen() || !bIsOnRecord()) return kNoPosition;

    PositionEnum_Param position{};
    const ComError refusal = Attempt(Site{21}, [&] { return Rows().get_AbsolutePosition(&position); });
    // ADO reports an unknown position as a negative number, so both that and a refused call fall
    // back to probing.
    return SUCCEEDED(refusal.result) && position >= 0 ? position : nComputePosition();
}

// Counts the records after the current one, by moves that halve.
int64_t CAdoCursor::nComputePosition() {
    const Variant start = GetBookmark();
    const int64_t count = nGetRecordCount();

    int64_t after = 0;
    for (int64_t step = count; step > 1;) {
        // Rounds the halved step up. With 10 records and the cursor on 7, the steps are 5, 3, 2
        // and 1: only 3 lands on a record, so `after` is 3 and the position 10 - 3 = 7. With one
        // record the loop does not run.
        step -= step / 2;
        const Variant from = GetBookmark();
        MoveRecords(step);
        if (bIsOnRecord()) {
            after += step;
        } else {
            // A probe that ran off the end has to be undone, or the next one would not start from
            // a record.
            SetBookmark(from);
        }
    }
    SetBookmark(start);
    return count - after;
}

// ---- Remembered records ----

void CAdoCursor::RememberBookmark(Remember remember) {
    if (remember == Remember::Yes && bSupportsBookmarks()) m_bookmarks.Append(GetBookmark());
}

bool CAdoCursor::bGoToRememberedRecord(int64_t number) {
    if (!bSupportsBookmarks()) {
        Failure(Err::BookmarksNotSupported, pszGetName())
            .On(pszGetName())
            .At(Unit::AdoCursor, Site{26})
            .Throw();
    }
    if (number < 0 || number >= std::ssize(m_bookmarks)) return false;
    SetBookmark(m_bookmarks[number]);
    return true;
}

bool CAdoCursor::bDeleteRememberedRecord(int64_t number) {
    // The way back has to be noted before the jump to the remembered record replaces the current
    // one.
    const bool canReturn = bSupportsBookmarks() && bIsOnRecord();
    const Variant start = canReturn ? GetBookmark() : Variant();
    if (!bGoToRememberedRecord(number)) return false;

    // Once the record is deleted that is the outcome, even if there is no way back.
    const auto goBack = [&] {
        if (canReturn) bCatchErrors(nullptr, nullptr, [&] { SetBookmark(start); });
    };
    try {
        DeleteRecord();
    } catch (const _CXErrorModule17&) {
        // Goes back first and then passes on the error of the deletion. Errors of going back are
        // caught inside goBack, so they cannot take its place.
        goBack();
        throw;
    }
    goBack();
    return true;
}

void CAdoCursor::UpdateAndRemember(Remember remember) {
    // The bookmark is taken after the store, so an update that throws adds nothing to the list.
    UpdateRecord();
    RememberBookmark(remember);
}

}  // namespace zdoldb
