/*
 * Walks over the rows of a Result and gathers edits until Update writes them. The position is
 * m_index with two flags, before the first row and after the last, which are both set when no row
 * is left. Moves end in Land, RunOffEnd or RunOffStart, which drop the pending edit. Deleted rows
 * keep their index and are skipped by relative moves. SetValue and AppendChunk only fill m_edits;
 * Update passes these to the RowWriter, as an insert after AddNew and as a change of the current
 * row otherwise.
 */
#include "ado_on_odbc/session/cursor.h"

#include <atomic>

#include "ado_on_odbc/data/conversion.h"

namespace zdoldb::odbc {
namespace {

// A bookmark is the number of its cursor above the index of its row.
constexpr int kIndexBits = 32;

uint64_t nNewBookmarkBase() {
    static std::atomic<uint64_t> count = 0;
    // The first cursor gets 2^32, so its row at index 5 has the bookmark 4294967301. The atomic
    // count keeps the bases apart across threads.
    return ++count << kIndexBits;
}

[[noreturn]] void FailWithoutRecord() { Fail(adErrNoCurrentRecord, "There is no current record."); }

}  // namespace

Cursor::Cursor(std::shared_ptr<Result> result, std::shared_ptr<Session> session)
    : m_result(std::move(result)),
      m_layout(m_result->pLayout()),
      m_session(std::move(session)),
      m_bookmarkBase(nNewBookmarkBase()),
      m_cells(m_layout->fields.size()) {
    MoveFirst();
}

void Cursor::Close() {
    CancelUpdate();
    // The writer was made from the result, so it goes first. Both flags then make a closed cursor
    // look empty to nPosition.
    m_writer.reset();
    m_result.reset();
    m_session.reset();
    m_isBeforeFirst = m_isAfterLast = true;
}

Result& Cursor::OpenResult() const {
    if (!m_result) Fail(adErrObjectClosed, "The recordset is closed.");
    return *m_result;
}

std::optional<size_t> Cursor::nLiveFrom(size_t index) {
    for (index = std::max(index, m_firstLive); OpenResult().bReach(index); ++index) {
        if (bIsLive(index)) return index;
    }
    return std::nullopt;
}

std::optional<size_t> Cursor::nLiveBefore(size_t index) const {
    // The test precedes the decrement, so the given row itself is left out and index 0 ends the
    // loop.
    while (index-- > m_firstLive) {
        if (bIsLive(index)) return index;
    }
    return std::nullopt;
}

void Cursor::Land(size_t index) {
    CancelUpdate();
    m_index = index;
    m_isBeforeFirst = m_isAfterLast = false;
}

void Cursor::RunOffEnd() {
    CancelUpdate();
    m_isBeforeFirst = m_result->rows().size() == m_deletedCount;
    m_isAfterLast = true;
}

void Cursor::RunOffStart() {
    const bool isEmpty = !nLiveFrom(0);
    CancelUpdate();
    m_isBeforeFirst = true;
    m_isAfterLast = isEmpty;
}

void Cursor::MoveFirst() {
    const std::optional<size_t> first = nLiveFrom(0);
    first ? Land(*first) : RunOffEnd();
}

void Cursor::MoveLast() {
    OpenResult().FetchAll();
    const std::optional<size_t> last = nLiveBefore(m_result->rows().size());
    last ? Land(*last) : RunOffEnd();
}

void Cursor::Move(int64_t rows) {
    if (rows == 0 || (m_isBeforeFirst && m_isAfterLast)) return CancelUpdate();
    if (rows > 0 ? m_isAfterLast : m_isBeforeFirst) FailWithoutRecord();

    std::optional<size_t> index;
    if (rows > 0) {
        // Each pass finds one live row: with row 2 deleted, Move(2) from row 1 finds 3, then 4.
        // From before the first row, Move(1) lands on the first live one.
        for (index = nLiveFrom(m_isBeforeFirst ? 0 : m_index + 1); index && --rows > 0;)
            index = nLiveFrom(*index + 1);
        return index ? Land(*index) : RunOffEnd();
    }
    for (index = nLiveBefore(m_isAfterLast ? m_result->rows().size() : m_index); index && ++rows < 0;) {
        index = nLiveBefore(*index);
    }
    index ? Land(*index) : RunOffStart();
}

int64_t Cursor::nRowCount() {
    OpenResult().FetchAll();
    return static_cast<int64_t>(m_result->rows().size() - m_deletedCount);
}

int64_t Cursor::nPosition() const {
    if (m_isAdding || (m_isBeforeFirst && m_isAfterLast)) return adPosUnknown;
    if (m_isBeforeFirst || m_isAfterLast) return m_isBeforeFirst ? adPosBOF : adPosEOF;
    if (m_deletedCount == 0) return static_cast<int64_t>(m_index + 1);

    // Deleted rows do not count: at index 3 with row 1 deleted, rows 0 and 2 make the position 3.
    int64_t position = 1;
    for (size_t index = m_firstLive; index < m_index; ++index) position += bIsLive(index);
    return position;
}

void Cursor::CheckOnRow() const {
    OpenResult();
    if (m_isAdding || m_isBeforeFirst || m_isAfterLast) FailWithoutRecord();
}

void Cursor::CheckOnLiveRow() const {
    CheckOnRow();
    if (!bIsLive(m_index)) Fail(DB_E_DELETEDROW, "The current record is deleted.");
}

RecordStatusEnum Cursor::nStatus() const {
    if (m_isAdding) return adRecNew;
    CheckOnRow();
    return !bIsLive(m_index) ? adRecDeleted : m_isEditing ? adRecModified : adRecUnmodified;
}

uint64_t Cursor::nBookmark() const {
    CheckOnRow();
    return m_bookmarkBase + m_index;
}

void Cursor::MoveToBookmark(uint64_t bookmark) {
    // A bookmark of a newer cursor is too large by 2^32 or more, and one of an older cursor wraps
    // to a huge number, so both fail the range check. A deleted row can still be landed on.
    const uint64_t index = bookmark - m_bookmarkBase;
    if (index >= OpenResult().rows().size())
        Fail(DB_E_BADBOOKMARK, "The bookmark is not one of this recordset.");
    Land(index);
}

const Cell& Cursor::Value(size_t field) {
    // The reference is to m_answered, which the next edited field that is read overwrites.
    if (m_isEditing && m_edits[field].state != Edit::State::None) return m_answered = EditedValue(field);
    if (m_isAdding) return m_answered = {};
    if (!m_areCellsCurrent) {
        CheckOnLiveRow();
        m_result->rows().Unpack(m_index, m_cells);
        m_areCellsCurrent = true;
    }
    return m_cells[field];
}

Cell Cursor::EditedValue(size_t field) {
    Edit& edit = m_edits[field];
    if (edit.state == Edit::State::Chunks) {
        ConvertForColumn(Variant::Bytes(std::as_bytes(std::span(edit.chunks))), fields()[field].type,
                         edit.value);
    }
    return edit.value.get();
}

void Cursor::CheckWritable() const {
    OpenResult();
    if (!bIsWritable())
        Fail(adErrFeatureNotAvailable, "The recordset is read-only, or its rows are not those of one table.");
}

Cursor::Edit& Cursor::EditOf(size_t field) {
    CheckWritable();
    if (!m_isAdding) CheckOnLiveRow();
    if (fields()[field].isComputed) Fail(DB_SEC_E_PERMISSIONDENIED, "A computed field cannot be written.");
    m_edits.resize(fields().size());
    ++m_version;
    return m_edits[field];
}

// A value that is refused leaves the field as it was before the edit. One that the database would not
// keep is refused here, where the refusal belongs to its field.
void Cursor::SetValue(size_t field, const VARIANT& value) {
    Edit& edit = EditOf(field);
    edit.state = Edit::State::None;
    // The conversion writes into edit.value directly, so the state is None until both checks have
    // passed.
    ConvertForColumn(value, fields()[field].type, edit.value);
    m_session->driver().CheckStorable(edit.value.get());
    edit.state = Edit::State::Value;
    m_isEditing = true;
}

void Cursor::AppendChunk(size_t field, const VARIANT& chunk) {
    Edit& edit = EditOf(field);
    if (fields()[field].type.kind() < CellKind::Text)
        Fail(adErrIllegalOperation, "Only texts and bytes come in chunks.");
    // Chunks after a whole value, or after a cancelled edit, start from nothing.
    if (edit.state != Edit::State::Chunks) edit.chunks.clear();
    if (chunk.vt != VT_NULL && chunk.vt != VT_EMPTY) edit.chunks += RawBytesOf(chunk);
    edit.state = Edit::State::Chunks;
    m_isEditing = true;
}

void Cursor::CancelUpdate() {
    if (m_isEditing) {
        for (Edit& edit : m_edits) edit.state = Edit::State::None;
    }
    m_isAdding = m_isEditing = m_areCellsCurrent = false;
    ++m_version;
}

void Cursor::AddNew() {
    CheckWritable();
    CancelUpdate();
    // m_index is kept, so cancelling returns to the row that was current before.
    m_isAdding = true;
}

RowWriter& Cursor::Writer() { return m_writer ? *m_writer : m_writer.emplace(*m_result); }

void Cursor::Update() {
    CheckWritable();
    m_changes.assign(m_edits.size(), std::nullopt);
    for (size_t field = 0; field < m_edits.size(); ++field) {
        if (m_edits[field].state != Edit::State::None) m_changes[field] = EditedValue(field);
    }
    if (m_isAdding) {
        Writer().Insert(m_session->ReadyDriver(), m_changes);
        // Relies on Insert to put the new row last.
        return Land(m_result->rows().size() - 1);
    }
    CheckOnLiveRow();
    if (std::ranges::any_of(m_changes, &std::optional<Cell>::has_value)) {
        Writer().Update(m_session->ReadyDriver(), m_index, m_changes);
    }
    // Comes after the write: one that throws leaves the edits pending.
    CancelUpdate();
}

void Cursor::Delete() {
    CheckWritable();
    CheckOnLiveRow();
    Writer().Delete(m_session->ReadyDriver(), m_index);
    CancelUpdate();
    // Counted only once the writer has succeeded. m_firstLive passes deleted rows only at the
    // front: after row 1 is deleted it stays at 0, and once row 0 goes too it is 2.
    ++m_deletedCount;
    while (m_firstLive < m_result->rows().size() && !bIsLive(m_firstLive)) ++m_firstLive;
}

}  // namespace zdoldb::odbc
