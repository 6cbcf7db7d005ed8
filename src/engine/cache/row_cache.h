// The rows that a browse has read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>

#include "core/ref.h"
#include "engine/record/record_snapshot.h"
#include "platform/chunk_list.h"
#include "zdoldb/table_options.h"

namespace zdoldb {

// In place of a row's index or id.
inline constexpr int32_t kNoRow = -1;

// Keeps rows in reading order, indexed from 0. A deleted row keeps its index, so only an insert at the
// front moves any. Every snapshot given has a record, and all have one layout until `Clear`.
class CNatRowCache : public CNatRefCounted {
public:
    // A cache starts off. It is complete when it holds every row of its browse; one that is off never is.
    bool bIsOn() const { return m_on; }
    bool bIsComplete() const { return m_complete; }
    void SwitchOn() { m_on = true; }
    void SwitchOff();  // and clear
    void MarkComplete() { m_complete = m_on; }

    // Forgets the rows and their layout.
    virtual void Clear();

    // The same, and switches off, but keeps the first chunks of memory for the rows that come next.
    void Recycle();

    // ---- Counting and moving ----

    int32_t nRowCount() const { return nFrontCount() + static_cast<int32_t>(m_appended.size()); }
    int32_t nLiveCount() const { return nRowCount() - m_deletedCount; }
    int32_t nLiveRowsBefore(int32_t index) const;
    bool bIsOutside(int32_t index) const { return index < 0 || index >= nRowCount(); }
    bool bIsDeleted(int32_t index) const { return !bIsOutside(index) && RowAt(index).deleted; }

    // Whether the row can only come from the provider.
    bool bNeedsFetch(int32_t index) const { return !m_on || (index >= nRowCount() && !m_complete); }

    // Where a move over `count` live rows lands: kNoRow before the first row, or an index beyond the
    // last, as if live rows went on there. First and last with a count of 1 give the row at that end.
    int32_t nTargetIndex(int32_t current, Direction direction, int64_t count) const;

    // ---- Reading ----

    // Loads the row into `snapshot`, whose row flags stay. False, without an error, for no such row.
    bool bMoveInRowCache(CNatRecordSnapshot& snapshot, int32_t index, CNatErrorInfo* error) const;

    // The same for the record image alone. The row exists.
    void LoadRecord(CNatRecordSnapshot& snapshot, int32_t index) const;

    // For a reader that jumps about: the processor starts to fetch the record of the row that comes next,
    // and the address of the one after that. Both rows exist.
    void Prefetch(int32_t next, int32_t afterNext) const;

    // Whether the row has the record and the memos of `snapshot`.
    bool bMoveAndCompare(int32_t index, const CNatRecordSnapshot& snapshot) const;

    // Whether two rows that exist hold the same memos.
    bool bSameMemos(int32_t first, int32_t second) const {
        return Memos(RowAt(first)) == Memos(RowAt(second));
    }

    // The row with the position key of `snapshot`, or kNoRow. Among identical rows `likely` is chosen
    // if it is one of them and live; else one with the same memos before any other, a live one before
    // a deleted one, and the first in order. The first search indexes the cache.
    int32_t nFindRow(const CNatRecordSnapshot& snapshot, int32_t likely = kNoRow) const;

    // ---- Changing. A row that is stored is live, whatever the row flags of its snapshot. ----

    // Answers the row's index, or kNoRow on failure.
    int32_t nAppendRow(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error);

    // Takes constant time. The row gets index 0: whoever keeps an index of this cache adds 1 to it.
    bool bInsertAtFront(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error);

    // Both do nothing for an index outside the cache, so they take the answer of `nFindRow` as it is.
    bool bReplaceRow(int32_t index, const CNatRecordSnapshot& snapshot, CNatErrorInfo* error);
    void MarkDeleted(int32_t index);

protected:
    // Whether `nFindRow` may answer the row.
    virtual bool bIsFindable(int32_t) const { return true; }

private:
    // What few rows have.
    struct Extras {
        CNatMemoList memos;
        Ref<CNatPositionKey> bookmark;
    };

    struct Row {
        std::byte* image = nullptr;
        std::unique_ptr<Extras> extras;
        bool deleted = false;
    };

    // A row in the look-up. Its place is its index less the rows inserted at the front, and never changes.
    struct Entry {
        size_t hash;
        bool deleted;
        int32_t place;
        friend auto operator<=>(const Entry&, const Entry&) = default;
    };

    // Keeps the chunks of memory.
    void ForgetRows();

    int32_t nFrontCount() const { return static_cast<int32_t>(m_inserted.size()); }
    const Row& RowAt(int32_t index) const {
        const int32_t place = index - nFrontCount();
        return place < 0 ? m_inserted[-place - 1] : m_appended[place];
    }

    bool bMakeRow(const CNatRecordSnapshot& snapshot, Row& row, CNatErrorInfo* error);
    static bool bCopyExtras(const CNatRecordSnapshot& snapshot, Row& row, CNatErrorInfo* error);
    void ChangeRow(int32_t index, auto change);

    std::span<const std::byte> Image(const Row& row) const;
    std::span<const std::byte> KeyBytes(const Row& row) const;
    static const CNatMemoList& Memos(const Row& row);
    static CNatPositionKey* pBookmark(const Row& row);
    bool bHasKey(int32_t index, const CNatPositionKey& key) const;
    Entry EntryOf(int32_t index) const;
    void IndexNewRows() const;

    bool m_on = false;
    bool m_complete = false;
    Ref<CNatRecordBuffer> m_layout;
    CNatChunkStore m_images;
    CNatChunkList<Row> m_inserted;  // at the front, so the first row is the last of these
    CNatChunkList<Row> m_appended;
    int32_t m_deletedCount = 0;

    // The look-up covers the places from `m_indexedBegin` up to `m_indexedEnd`.
    mutable std::set<Entry> m_lookup;
    mutable int32_t m_indexedBegin = 0;
    mutable int32_t m_indexedEnd = 0;
};

}  // namespace zdoldb
