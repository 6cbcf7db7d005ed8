// One row as the engine moves it between records, statements and caches.
#pragma once

#include <cstdint>

#include "core/ref.h"
#include "engine/record/memo_list.h"
#include "engine/record/position_key.h"
#include "engine/record/record_buffer.h"
#include "zdoldb/flags.h"
#include "zdoldb/table_options.h"

namespace zdoldb {

class CNatColumnValue;

enum class SnapshotPart : uint32_t { Record = 1, Memos = 2, Key = 4 };
ZDOLDB_FLAGS(SnapshotParts, SnapshotPart)

inline constexpr SnapshotParts kWholeSnapshot =
    SnapshotPart::Record | SnapshotPart::Memos | SnapshotPart::Key;

// A record image, its memos, its position key and its row flags. It starts with none of them.
class CNatRecordSnapshot final : public CNatRefCounted {
public:
    // Null until the snapshot is given one.
    CNatRecordBuffer* pGetRecord() const { return m_record.get(); }
    CNatPositionKey* pGetKey() const { return m_key.get(); }

    CNatMemoList& Memos() { return m_memos; }
    const CNatMemoList& Memos() const { return m_memos; }

    RowFlags nGetRowFlags() const { return m_rowFlags; }
    void SetRowFlags(RowFlags flags) { m_rowFlags = flags; }

    // Copies the image. The snapshot keeps its buffer as long as the layout stays the same.
    void SetSnapshotRecord(const CNatRecordBuffer& record);
    void SetSnapshotKey(Ref<CNatPositionKey> key) { m_key = std::move(key); }

    // Copies the row flags, and those of `parts` that the source has. Once the snapshot has held a row
    // without memos, this allocates nothing.
    bool bCopySnapshot(const CNatRecordSnapshot& source, SnapshotParts parts, CNatErrorInfo* error);

    // Null on failure.
    Ref<CNatRecordSnapshot> piCloneSnapshot(SnapshotParts parts, CNatErrorInfo* error) const;

    // What the row holds in a column, memo or not; NULL when it has nothing there.
    bool bReadSnapshotColumn(const CNatColumnValue& column, CNatTypedValue& value,
                             CNatErrorInfo* error) const;

private:
    void TakeKey(CNatPositionKey& key);

    Ref<CNatRecordBuffer> m_record;
    CNatMemoList m_memos;
    Ref<CNatPositionKey> m_key;
    RowFlags m_rowFlags;
};

enum class Compare { RecordOnly, WithMemos };

// False when either has no record.
bool bEqualSnapshots(const CNatRecordSnapshot& a, const CNatRecordSnapshot& b, Compare what);

}  // namespace zdoldb
