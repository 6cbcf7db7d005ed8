/*
 * Copies, reads and compares the parts of one row. A copy takes the row flags first, then the
 * record, the key and last the memos. The key follows the record because it is copied against the
 * snapshot's own buffer. A part that was not asked for, or a record or key that the source lacks,
 * leaves the snapshot's own in place.
 */
#include "engine/record/record_snapshot.h"

#include "engine/record/column_value.h"

namespace zdoldb {

void CNatRecordSnapshot::SetSnapshotRecord(const CNatRecordBuffer& record) {
    if (m_record && m_record->bHasLayoutOf(record)) return m_record->CopyFrom(record);
    Ref<CNatRecordBuffer> copy = record.piCopy();
    // Runs before m_record lets go of the old buffer, so the old key is copied while that buffer
    // still exists.
    if (m_key) m_key = m_key->piCopyForSnapshot(copy.get());
    m_record = std::move(copy);
}

void CNatRecordSnapshot::TakeKey(CNatPositionKey& key) {
    const auto isRecordKey = [](const CNatPositionKey& k) { return k.nGetKind() == PositionKeyKind::Record; };
    // When both keys are of the record kind, the snapshot keeps its own and allocates nothing.
    if (m_key && isRecordKey(*m_key) && isRecordKey(key)) return;
    m_key = key.piCopyForSnapshot(m_record.get());
}

bool CNatRecordSnapshot::bCopySnapshot(const CNatRecordSnapshot& source, SnapshotParts parts,
                                       CNatErrorInfo* error) {
    m_rowFlags = source.m_rowFlags;
    if (parts.has(SnapshotPart::Record) && source.m_record) SetSnapshotRecord(*source.m_record);
    if (parts.has(SnapshotPart::Key) && source.m_key) TakeKey(*source.m_key);
    // A failure here leaves the flags, record and key already replaced.
    return !parts.has(SnapshotPart::Memos) || m_memos.bCopyFrom(source.m_memos, error);
}

Ref<CNatRecordSnapshot> CNatRecordSnapshot::piCloneSnapshot(SnapshotParts parts, CNatErrorInfo* error) const {
    auto clone = MakeRef<CNatRecordSnapshot>();
    return clone->bCopySnapshot(*this, parts, error) ? clone : nullptr;
}

bool CNatRecordSnapshot::bReadSnapshotColumn(const CNatColumnValue& column, CNatTypedValue& value,
                                             CNatErrorInfo* error) const {
    if (column.bIsMemo()) {
        const CNatValue* memo = m_memos.pAt(column.nGetBoundIndex());
        // A missing memo, or one that yields no value, falls through to NULL and still counts as
        // success.
        if (memo && memo->bReadValueOrNull(value)) return true;
    } else if (m_record && !column.bIsCompositeKey()) {
        return m_record->bRead(column.Item(), value, error);
    }
    value.SetNull(column.nGetValueType());
    return true;
}

bool bEqualSnapshots(const CNatRecordSnapshot& a, const CNatRecordSnapshot& b, Compare what) {
    // Row flags and keys play no part in the comparison.
    return a.pGetRecord() && b.pGetRecord() && bEqualRecordBuffers(*a.pGetRecord(), *b.pGetRecord()) &&
           (what == Compare::RecordOnly || a.Memos() == b.Memos());
}

}  // namespace zdoldb
