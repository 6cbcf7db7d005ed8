/*
 * Turns rows into tree entries whose bytes put NULL first, then order by raw key and then by row
 * number, and searches by encoding the sought value in the same way. Building encodes the live
 * rows into scratch memory, sorts them and hands them to the tree in one go. All of this shares
 * the one buffer that `EntryOf` fills, so a result must be used before the next call.
 */
#include "engine/index/btree_index.h"

#include <algorithm>
#include <cstring>

#include "engine/index/entry_sort.h"
#include "platform/chunk_store.h"
#include "values/raw_key.h"

namespace zdoldb {
namespace {

constexpr size_t kPresenceSize = 1;

}  // namespace

CBTreeIndex::CBTreeIndex(CNatRowCache& cache, CNatColumnValue& column)
    : CClientIndex(cache, column),
      m_keyType(column.nGetValueType()),
      m_decimalShape(ColumnShape::Of(column.Item()).AsDecimal()),
      m_keySize(kPresenceSize + nStorageSizeOfType(m_keyType, column.nGetDataLength())),
      m_entry(m_keySize + sizeof(int32_t)),
      m_tree(m_keySize, sizeof(int32_t)) {}

bool CBTreeIndex::bBuildClientIndex(CNatErrorInfo* error) {
    CNatChunkStore scratch;
    const std::span<std::byte> entries = scratch.Allocate(m_cache.nLiveCount() * m_entry.size());
    std::byte* end = entries.data();
    const auto snapshot = MakeRef<CNatRecordSnapshot>();
    CNatTypedValue value;
    for (int32_t row = 0; row < m_cache.nRowCount(); ++row) {
        if (m_cache.bIsDeleted(row)) continue;
        m_cache.LoadRecord(*snapshot, row);
        if (!snapshot->bReadSnapshotColumn(m_column, value, error)) return false;
        end = std::copy_n(EntryOf(row, value).data(), m_entry.size(), end);
    }
    m_tree.BTreeBuildSorted(SortEntries(entries, m_entry.size(), &m_sortComparisons));
    return true;
}

std::span<const std::byte> CBTreeIndex::EntryOf(int32_t row, const CNatTypedValue& value) {
    const std::span<std::byte> key = std::span(m_entry).first(m_keySize);
    if (value.hasValue()) {
        key.front() = std::byte{1};
        nEncodeRawKeyInto(value, key.subspan(kPresenceSize), m_keyType, m_decimalShape);
    } else {
        // The buffer still holds the previous value's bytes, and NULLs must have equal keys to
        // form one range.
        std::ranges::fill(key, std::byte{});
    }
    // On a little-endian machine row 256 lies as 00 01 00 00, and so comes before row 1 among
    // equal values.
    std::memcpy(&m_entry[m_keySize], &row, sizeof row);
    return m_entry;
}

CClientIndex::Range CBTreeIndex::EqualRange(const CNatTypedValue& value, KeyMatch match) {
    ByteView start = EntryOf(kNoRow, value).first(m_keySize);
    CNatTypedValue prefix;
    if (match == KeyMatch::Prefix && value.hasValue() && bIsTextType(m_keyType) &&
        !bFailed(value.nConvertInto(m_keyType, prefix))) {
        // The prefix "ab" cuts the start to 3 bytes, the presence byte and the text, so that
        // longer texts match too. If the conversion fails, the whole key is compared.
        start = start.first(std::min(m_keySize, kPresenceSize + prefix.bytes().size()));
    }
    return {m_tree.nLowerBound(start), m_tree.nUpperBound(start)};
}

int32_t CBTreeIndex::nPositionOf(int32_t row, const CNatTypedValue& value) {
    return m_tree.nLowerBound(EntryOf(row, value));
}

int32_t CBTreeIndex::nRowAt(int32_t position) const {
    int32_t row;
    std::memcpy(&row, &m_tree.EntryAt(position)[m_keySize], sizeof row);
    return row;
}

int32_t CBTreeIndex::nInsert(int32_t row, const CNatTypedValue& value) {
    const ByteView entry = EntryOf(row, value);
    m_tree.bBTreeInsert(entry);
    // The tree tells whether it inserted but not where, so the position takes a second search.
    return m_tree.nLowerBound(entry);
}

}  // namespace zdoldb
