#include "engine/cache/row_cache.h"

#include <algorithm>
#include <limits>
#include <ranges>
#include <string_view>

#include "engine/record/slot.h"

namespace zdoldb {
namespace {

constexpr int32_t kHighestIndex = std::numeric_limits<int32_t>::max();
constexpr int32_t kLowestPlace = std::numeric_limits<int32_t>::min();

size_t nHash(ByteView bytes) {
    return std::hash<std::string_view>()({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

CNatPositionKey* pBookmarkOf(const CNatRecordSnapshot& snapshot) {
    CNatPositionKey* key = snapshot.pGetKey();
    return key && key->nGetKind() == PositionKeyKind::Bookmark ? key : nullptr;
}

}  // namespace

void CNatRowCache::SwitchOff() {
    Clear();
    m_on = false;
}

void CNatRowCache::Clear() {
    ForgetRows();
    m_inserted.Clear();
    m_appended.Clear();
    m_images.Clear();
}

void CNatRowCache::Recycle() {
    ForgetRows();
    m_on = false;
}

void CNatRowCache::ForgetRows() {
    m_complete = false;
    m_lookup.clear();
    m_inserted.Rewind();
    m_appended.Rewind();
    m_images.Rewind();
    m_layout = nullptr;
    m_deletedCount = m_indexedBegin = m_indexedEnd = 0;
}

int32_t CNatRowCache::nLiveRowsBefore(int32_t index) const {
    const int32_t rows = std::clamp(index, 0, nRowCount());
    if (m_deletedCount == 0) return rows;
    const auto isLive = [this](int32_t row) { return !RowAt(row).deleted; };
    return static_cast<int32_t>(std::ranges::count_if(std::views::iota(0, rows), isLive));
}

int32_t CNatRowCache::nTargetIndex(int32_t current, Direction direction, int64_t count) const {
    const int32_t step = direction == Direction::First || direction == Direction::Next ? 1 : -1;
    int64_t index = direction == Direction::First  ? kNoRow
                    : direction == Direction::Last ? nRowCount()
                                                   : current;
    count = std::clamp<int64_t>(count, 0, kHighestIndex);
    while (m_deletedCount > 0 && count > 0 && index + step >= 0 && index + step < nRowCount()) {
        index += step;
        if (!RowAt(index).deleted) --count;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(index + step * count, kNoRow, kHighestIndex));
}

void CNatRowCache::LoadRecord(CNatRecordSnapshot& snapshot, int32_t index) const {
    const CNatRecordBuffer* record = snapshot.pGetRecord();
    if (!record || !record->bHasLayoutOf(*m_layout)) snapshot.SetSnapshotRecord(*m_layout);
    snapshot.pGetRecord()->SetImage(Image(RowAt(index)));
}

void CNatRowCache::Prefetch(int32_t next, int32_t afterNext) const {
    constexpr size_t kLineSize = 64;
    const ByteView image = Image(RowAt(next));
    for (size_t offset = 0; offset < image.size(); offset += kLineSize) __builtin_prefetch(&image[offset]);
    __builtin_prefetch(&image.back());
    __builtin_prefetch(&RowAt(afterNext));
}

bool CNatRowCache::bMoveInRowCache(CNatRecordSnapshot& snapshot, int32_t index, CNatErrorInfo* error) const {
    if (bIsOutside(index)) return false;
    LoadRecord(snapshot, index);
    const Row& row = RowAt(index);
    if (CNatPositionKey* bookmark = pBookmark(row)) {
        snapshot.SetSnapshotKey(bookmark);
    } else if (!snapshot.pGetKey()) {
        snapshot.SetSnapshotKey(MakeRef<CNatRecordKey>(snapshot.pGetRecord()));
    }
    return snapshot.Memos().bCopyFrom(Memos(row), error);
}

bool CNatRowCache::bMoveAndCompare(int32_t index, const CNatRecordSnapshot& snapshot) const {
    return !bIsOutside(index) && snapshot.pGetRecord() &&
           bEqualBytes(Image(RowAt(index)), snapshot.pGetRecord()->Image()) &&
           Memos(RowAt(index)) == snapshot.Memos();
}

int32_t CNatRowCache::nFindRow(const CNatRecordSnapshot& snapshot, int32_t likely) const {
    const CNatPositionKey* key = snapshot.pGetKey();
    if (!key) return kNoRow;
    if (bHasKey(likely, *key) && !bIsDeleted(likely)) return likely;

    IndexNewRows();
    const size_t hash = nHash(key->Bytes());
    int32_t withOtherMemos = kNoRow;
    for (auto entry = m_lookup.lower_bound({hash, false, kLowestPlace});
         entry != m_lookup.end() && entry->hash == hash; ++entry) {
        const int32_t index = entry->place + nFrontCount();
        if (!bHasKey(index, *key)) continue;
        if (Memos(RowAt(index)) == snapshot.Memos()) return index;
        if (withOtherMemos == kNoRow) withOtherMemos = index;
    }
    return withOtherMemos;
}

int32_t CNatRowCache::nAppendRow(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error) {
    Row row;
    if (!bMakeRow(snapshot, row, error)) return kNoRow;
    m_appended.Append(std::move(row));
    return nRowCount() - 1;
}

bool CNatRowCache::bInsertAtFront(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error) {
    Row row;
    if (!bMakeRow(snapshot, row, error)) return false;
    m_inserted.Append(std::move(row));
    return true;
}

// Keeps the look-up and the count of deleted rows in step with `change`, which does not throw.
void CNatRowCache::ChangeRow(int32_t index, auto change) {
    Row& row = const_cast<Row&>(RowAt(index));
    auto entry = m_lookup.extract(EntryOf(index));
    m_deletedCount -= row.deleted;
    change(row);
    m_deletedCount += row.deleted;
    if (!entry) return;
    entry.value() = EntryOf(index);
    m_lookup.insert(std::move(entry));
}

bool CNatRowCache::bReplaceRow(int32_t index, const CNatRecordSnapshot& snapshot, CNatErrorInfo* error) {
    if (bIsOutside(index)) return true;
    Row replacement{RowAt(index).image, nullptr};
    if (!bCopyExtras(snapshot, replacement, error)) return false;
    ChangeRow(index, [&](Row& row) {
        FillSlot({row.image, m_layout->Image().size()}, snapshot.pGetRecord()->Image());
        row = std::move(replacement);
    });
    return true;
}

void CNatRowCache::MarkDeleted(int32_t index) {
    if (!bIsOutside(index)) ChangeRow(index, [](Row& row) { row.deleted = true; });
}

bool CNatRowCache::bMakeRow(const CNatRecordSnapshot& snapshot, Row& row, CNatErrorInfo* error) {
    const CNatRecordBuffer& record = *snapshot.pGetRecord();
    if (!m_layout) m_layout = record.piCopy();
    if (!bCopyExtras(snapshot, row, error)) return false;
    const std::span<std::byte> image = m_images.Allocate(m_layout->Image().size());
    FillSlot(image, record.Image());
    row.image = image.data();
    return true;
}

bool CNatRowCache::bCopyExtras(const CNatRecordSnapshot& snapshot, Row& row, CNatErrorInfo* error) {
    CNatPositionKey* bookmark = pBookmarkOf(snapshot);
    if (!bookmark && snapshot.Memos().bAllNull()) return true;
    row.extras = std::make_unique<Extras>();
    row.extras->bookmark = bookmark;
    return row.extras->memos.bCopyFrom(snapshot.Memos(), error);
}

std::span<const std::byte> CNatRowCache::Image(const Row& row) const {
    return {row.image, m_layout->Image().size()};
}

CNatPositionKey* CNatRowCache::pBookmark(const Row& row) {
    return row.extras ? row.extras->bookmark.get() : nullptr;
}

std::span<const std::byte> CNatRowCache::KeyBytes(const Row& row) const {
    return pBookmark(row) ? pBookmark(row)->Bytes() : Image(row);
}

const CNatMemoList& CNatRowCache::Memos(const Row& row) {
    static const CNatMemoList kNone;
    return row.extras ? row.extras->memos : kNone;
}

bool CNatRowCache::bHasKey(int32_t index, const CNatPositionKey& key) const {
    if (bIsOutside(index) || !bIsFindable(index)) return false;
    const Row& row = RowAt(index);
    const PositionKeyKind kind = pBookmark(row) ? PositionKeyKind::Bookmark : PositionKeyKind::Record;
    return kind == key.nGetKind() && bEqualBytes(KeyBytes(row), key.Bytes());
}

CNatRowCache::Entry CNatRowCache::EntryOf(int32_t index) const {
    return {nHash(KeyBytes(RowAt(index))), RowAt(index).deleted, index - nFrontCount()};
}

void CNatRowCache::IndexNewRows() const {
    for (; m_indexedBegin + nFrontCount() > 0; --m_indexedBegin) {
        m_lookup.insert(EntryOf(m_indexedBegin + nFrontCount() - 1));
    }
    for (; m_indexedEnd + nFrontCount() < nRowCount(); ++m_indexedEnd) {
        m_lookup.insert(EntryOf(m_indexedEnd + nFrontCount()));
    }
}

}  // namespace zdoldb
