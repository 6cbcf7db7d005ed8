// The client index of a column that lies in the record.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/index/btree.h"
#include "engine/index/client_index.h"

namespace zdoldb {

// An entry of the tree is a byte that tells NULL from a value, the value's raw key, and the row's number
// as it lies in memory. So rows of equal value are ordered by the lowest byte of their number first.
class CBTreeIndex final : public CClientIndex {
public:
    CBTreeIndex(CNatRowCache& cache, CNatColumnValue& column);

    bool bBuildClientIndex(CNatErrorInfo* error) override;
    int32_t nClientIndexCount() const override { return m_tree.nBTreeCount(); }
    int32_t nClientIndexPosition() const override { return m_tree.nBTreeRank(); }
    uint64_t nStepsTaken() const override { return m_sortComparisons + m_tree.nNodesVisited(); }

private:
    Range EqualRange(const CNatTypedValue& value, KeyMatch match) override;
    int32_t nPositionOf(int32_t row, const CNatTypedValue& value) override;
    int32_t nRowAt(int32_t position) const override;
    int32_t nInsert(int32_t row, const CNatTypedValue& value) override;
    void RemoveAt(int32_t position) override { m_tree.RemoveAt(position); }
    void GoTo(int32_t position) override { m_tree.BTreeGoTo(position); }

    // Valid until the next call.
    std::span<const std::byte> EntryOf(int32_t row, const CNatTypedValue& value);

    TypeCode m_keyType;
    DecimalShape m_decimalShape;
    size_t m_keySize;
    std::vector<std::byte> m_entry;
    CBTree m_tree;
    uint64_t m_sortComparisons = 0;
};

}  // namespace zdoldb
