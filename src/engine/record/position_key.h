// What identifies a row in a cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/ref.h"
#include "core/text.h"
#include "engine/record/record_buffer.h"
#include "values/value.h"

namespace zdoldb {

enum class PositionKeyKind : uint32_t { Record = 1, Bookmark = 3 };

class CNatPositionKey : public CNatRefCounted {
public:
    virtual PositionKeyKind nGetKind() const = 0;

    // Two keys of one kind are equal when these are.
    virtual std::span<const std::byte> Bytes() const = 0;

    // The same key for a snapshot that holds the row in `record`.
    virtual Ref<CNatPositionKey> piCopyForSnapshot(CNatRecordBuffer* record) = 0;

    // For a diagnosis.
    virtual CNatString Dump() const = 0;

    bool bEquals(const CNatPositionKey& other) const;
};

// Identifies a row by all its values but the memos. It follows the record as that changes.
class CNatRecordKey final : public CNatPositionKey {
public:
    explicit CNatRecordKey(CNatRecordBuffer* record) : m_record(record) {}

    PositionKeyKind nGetKind() const override { return PositionKeyKind::Record; }
    std::span<const std::byte> Bytes() const override;
    Ref<CNatPositionKey> piCopyForSnapshot(CNatRecordBuffer* record) override;
    CNatString Dump() const override;

private:
    Ref<CNatRecordBuffer> m_record;
};

// Identifies a row by the provider's own bytes for it. It never changes.
class CNatBookmarkKey final : public CNatPositionKey {
public:
    explicit CNatBookmarkKey(Ref<CNatValue> bookmark) : m_bookmark(std::move(bookmark)) {}

    CNatValue& Bookmark() const { return *m_bookmark; }

    PositionKeyKind nGetKind() const override { return PositionKeyKind::Bookmark; }
    std::span<const std::byte> Bytes() const override;
    Ref<CNatPositionKey> piCopyForSnapshot(CNatRecordBuffer* record) override;
    CNatString Dump() const override;

private:
    Ref<CNatValue> m_bookmark;
};

}  // namespace zdoldb
