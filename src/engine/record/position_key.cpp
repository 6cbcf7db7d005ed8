/*
 * Compares row identities by kind first and then by bytes, which a record key takes live from the
 * buffer it shares and a bookmark key from its stored value.
 */
#include "engine/record/position_key.h"

#include "engine/record/slot.h"

namespace zdoldb {

bool CNatPositionKey::bEquals(const CNatPositionKey& other) const {
    return nGetKind() == other.nGetKind() && bEqualBytes(Bytes(), other.Bytes());
}

std::span<const std::byte> CNatRecordKey::Bytes() const { return m_record ? m_record->Image() : ByteView(); }

Ref<CNatPositionKey> CNatRecordKey::piCopyForSnapshot(CNatRecordBuffer* record) {
    return MakeRef<CNatRecordKey>(record);
}

CNatString CNatRecordKey::Dump() const { return FormatText(u"record values (%d bytes)", Bytes().size()); }

std::span<const std::byte> CNatBookmarkKey::Bytes() const { return m_bookmark->bytes(); }

// Nothing in this key depends on a buffer, so the snapshot can share the object itself.
Ref<CNatPositionKey> CNatBookmarkKey::piCopyForSnapshot(CNatRecordBuffer*) { return this; }

CNatString CNatBookmarkKey::Dump() const { return m_bookmark->GetText({}, DumpForm::Verbose); }

}  // namespace zdoldb
