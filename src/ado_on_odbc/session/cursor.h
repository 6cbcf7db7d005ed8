// A position in a result, and the edit of the record that is there.
#pragma once

#include "ado_on_odbc/session/row_writer.h"
#include "ado_on_odbc/session/session.h"

namespace zdoldb::odbc {

class Cursor {
public:
    // Starts on the first row. Without a session nothing can be written.
    Cursor(std::shared_ptr<Result> result, std::shared_ptr<Session> session);

    // Frees the rows. The fields can still be described.
    void Close();

    const std::vector<ColumnFacts>& fields() const { return m_layout->fields; }
    bool bIsWritable() const { return m_session && m_layout->source; }

    // Moves and counts pass over deleted rows. A move drops a pending edit.
    void MoveFirst();
    void MoveLast();
    void Move(int64_t rows);
    bool bIsBeforeFirst() const { return !m_isAdding && m_isBeforeFirst; }
    bool bIsAfterLast() const { return !m_isAdding && m_isAfterLast; }
    int64_t nRowCount();
    int64_t nPosition() const;  // from 1, or a `PositionEnum`
    RecordStatusEnum nStatus() const;

    // No other cursor takes this one's bookmarks.
    uint64_t nBookmark() const;
    void MoveToBookmark(uint64_t bookmark);

    // Changes whenever the current record may have.
    uint64_t nVersion() const { return m_version; }

    // Good until the next move, edit or call of `Value`.
    const Cell& Value(size_t field);
    void SetValue(size_t field, const VARIANT& value);
    void AppendChunk(size_t field, const VARIANT& chunk);

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();

private:
    struct Edit {
        enum class State { None, Value, Chunks };

        State state = State::None;
        OwnedCell value;

        // A chunk of a text may end inside a character, so they are converted only when all are here.
        std::string chunks;
    };

    Result& OpenResult() const;
    // Until a row is deleted, every row is live without a look at its state.
    bool bIsLive(size_t index) const {
        return m_deletedCount == 0 || m_result->rows().state(index) != RowState::Deleted;
    }
    std::optional<size_t> nLiveFrom(size_t index);
    std::optional<size_t> nLiveBefore(size_t index) const;
    void Land(size_t index);
    void RunOffEnd();
    void RunOffStart();

    void CheckOnRow() const;
    void CheckOnLiveRow() const;
    void CheckWritable() const;
    Edit& EditOf(size_t field);
    Cell EditedValue(size_t field);
    RowWriter& Writer();

    std::shared_ptr<Result> m_result;
    std::shared_ptr<const Layout> m_layout;
    std::shared_ptr<Session> m_session;
    const uint64_t m_bookmarkBase;

    size_t m_index = 0;  // of the current row, when there is one
    bool m_isBeforeFirst = true;
    bool m_isAfterLast = true;
    uint64_t m_version = 0;

    size_t m_deletedCount = 0;
    size_t m_firstLive = 0;  // every row before this one is deleted

    // The row's cells are answered where they are: a copy would be read whole, just after they were
    // written in parts. An edited value, or none while adding, is answered from its own place.
    std::vector<Cell> m_cells;
    bool m_areCellsCurrent = false;
    Cell m_answered;

    bool m_isAdding = false;
    bool m_isEditing = false;
    std::vector<Edit> m_edits;
    std::vector<std::optional<Cell>> m_changes;
    std::optional<RowWriter> m_writer;
};

}  // namespace zdoldb::odbc
