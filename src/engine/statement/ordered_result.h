// The rows of a deferred result in the order of a client-side index: the source of a statement's rows.
#pragma once

#include <cstdint>
#include <memory>

#include "core/ref.h"
#include "engine/index/client_index.h"
#include "engine/statement/browse_place.h"

namespace zdoldb {

// Orders the rows of a deferred result by one item, and keeps that order in step with the writes.
class CNatOrderedResult final : public CNatRefCounted {
public:
    CNatOrderedResult(CNatRowCache& rows, CNatColumnValue& item)
        : m_rows(&rows), m_item(&item), m_index(CClientIndex::Create(rows, item)) {}

    bool bBuildIndex(CNatErrorInfo* error) { return m_index->bBuildClientIndex(error); }

    // Answers the row reached, or kNoRow. First and last start from the value of `search`, if it has one.
    int32_t nMove(Direction direction, int64_t count, const CNatPositionState& search) {
        return m_index->nMoveClientIndex(direction, count, search);
    }

    // Goes to the row of `place`, or to the gap where it stood.
    bool bSeek(const BrowsePlace& place, CNatErrorInfo* error);

    // kNoRow in a gap.
    int32_t nCurrentRow() { return m_index->nClientIndexRow(); }
    int32_t nRowsBefore() const { return m_index->nClientIndexPosition(); }

    // The cursor stays where it is, also when its own row moves away.
    bool bSyncAfterRowChange(const RowChange& change, CNatErrorInfo* error);

private:
    Ref<CNatRowCache> m_rows;
    Ref<CNatColumnValue> m_item;
    std::unique_ptr<CClientIndex> m_index;
};

}  // namespace zdoldb
