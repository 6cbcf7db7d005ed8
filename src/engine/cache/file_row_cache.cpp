#include "engine/cache/file_row_cache.h"

#include <algorithm>

namespace zdoldb {

int32_t CNatFileRowCache::nFindOrAddRow(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error) {
    if (!snapshot.pGetRecord()) return kNoRow;
    if (const int32_t known = nFindRow(snapshot); bMoveAndCompare(known, snapshot)) return known;

    const int32_t id = nLowestFree();
    const bool stored = bIsOutside(id) ? nAppendRow(snapshot, error) == id : bReplaceRow(id, snapshot, error);
    if (!stored) return kNoRow;
    m_useCounts[id] = 0;
    if (snapshot.nGetRowFlags().has(RowFlag::NotStored)) MarkDeleted(id);
    return id;
}

// When no row is free, the id that an appended one will have.
int32_t CNatFileRowCache::nLowestFree() {
    const auto free = std::find(m_useCounts.begin() + m_lowestFreeHint, m_useCounts.end(), kFree);
    m_lowestFreeHint = static_cast<int32_t>(free - m_useCounts.begin());
    if (free == m_useCounts.end()) m_useCounts.push_back(kFree);
    return m_lowestFreeHint;
}

void CNatFileRowCache::AddRefRow(int32_t id) noexcept {
    if (!bIsOutside(id)) m_useCounts[id] = nUseCount(id) + 1;
}

void CNatFileRowCache::ReleaseRow(int32_t id) noexcept {
    if (nUseCount(id) == 0 || --m_useCounts[id] > 0) return;
    m_useCounts[id] = kFree;
    m_lowestFreeHint = std::min(m_lowestFreeHint, id);
}

int32_t CNatFileRowCache::nUseCount(int32_t id) const {
    return bIsOutside(id) ? 0 : std::max(m_useCounts[id], 0);
}

void CNatFileRowCache::Clear() {
    m_useCounts.clear();
    m_lowestFreeHint = 0;
    CNatRowCache::Clear();
}

}  // namespace zdoldb
