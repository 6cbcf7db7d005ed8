// The rows of a cache, ordered on the client by one column.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/cache/row_cache.h"
#include "engine/record/column_value.h"
#include "zdoldb/table_options.h"

namespace zdoldb {

// Orders the live rows of a cache, NULL first, and has a cursor among them. Rows are named by their index in
// the cache, which takes no insert at the front meanwhile. The cache and the column outlive the index.
//
// When the cursor's row is removed or a seek misses, the cursor stands between two rows: next then
// gives the one after it and previous the one before, so a caller never corrects its count.
class CClientIndex {
public:
    // The index that suits the column, not yet built.
    static std::unique_ptr<CClientIndex> Create(CNatRowCache& cache, CNatColumnValue& column);

    CClientIndex(const CClientIndex&) = delete;
    CClientIndex& operator=(const CClientIndex&) = delete;
    virtual ~CClientIndex() = default;

    // Once. Takes O(n log n) for n rows.
    virtual bool bBuildClientIndex(CNatErrorInfo* error) = 0;

    // Files a row under the column's value in it. The cache need not hold the row yet.
    void AddClientIndexRow(int32_t row, const CNatTypedValue& value);

    // `value` is the one that the row was filed under.
    void RemoveClientIndexRow(int32_t row, const CNatTypedValue& value);

    // Moves over `count` rows and answers the row reached. During a search, first counts from the least
    // value at or after the one sought, and last from the greatest that matches it or comes before. A move
    // that cannot be made in full answers kNoRow and leaves the cursor.
    int32_t nMoveClientIndex(Direction direction, int64_t count, const CNatPositionState& search);

    // Puts the cursor on the row that equals `sought`, memos included, or else where that row stood. Among
    // identical rows it is `likelyRow` when that is one of them, else the one that `equalRowsBefore` of them
    // precede.
    bool bSeekClientIndex(const CNatRecordSnapshot& sought, int32_t likelyRow, uint32_t equalRowsBefore,
                          bool& found, CNatErrorInfo* error);

    virtual int32_t nClientIndexCount() const = 0;

    // The cursor's row; kNoRow before the first move, and between two rows.
    int32_t nClientIndexRow() const;

    // The rows before the cursor.
    virtual int32_t nClientIndexPosition() const = 0;

    // The values that the index has compared and the nodes of its tree that it has gone through, since it
    // was made: the cost of its work.
    virtual uint64_t nStepsTaken() const = 0;

protected:
    // The positions from `begin` up to `end`.
    struct Range {
        int32_t begin;
        int32_t end;
    };

    CClientIndex(CNatRowCache& cache, CNatColumnValue& column) : m_cache(cache), m_column(column) {}

    // Where the rows with this value are, or would be.
    virtual Range EqualRange(const CNatTypedValue& value, KeyMatch match) = 0;

    // Where the row is filed under this value, or would be.
    virtual int32_t nPositionOf(int32_t row, const CNatTypedValue& value) = 0;

    virtual int32_t nRowAt(int32_t position) const = 0;

    // Answers the row's position. The cursor moves along with the rows from its own position on.
    virtual int32_t nInsert(int32_t row, const CNatTypedValue& value) = 0;

    // The cursor stays on its row, or goes to the next one when that is the row removed.
    virtual void RemoveAt(int32_t position) = 0;

    // The count is the position past the last row.
    virtual void GoTo(int32_t position) = 0;

    CNatRowCache& m_cache;
    CNatColumnValue& m_column;

private:
    // Where a row with this value stood. Without a row, before all that have the value.
    struct Gap {
        int32_t row;
        CNatTypedValue value;
    };

    bool bSettleInGap(Gap gap);
    int64_t nTargetPosition(Direction direction, int64_t count, const CNatPositionState& search);
    void PrefetchAhead(int32_t step) const;
    bool bSeekRow(int32_t row, const CNatTypedValue& value);
    bool bSeekRecord(const CNatRecordSnapshot& sought, const CNatTypedValue& value, uint32_t equalRowsBefore);

    bool bIsFiledAt(int32_t row, int32_t position) const;
    bool bSettle(int32_t position, bool onRow);

    bool m_onRow = false;
    std::optional<Gap> m_gap;
};

}  // namespace zdoldb
