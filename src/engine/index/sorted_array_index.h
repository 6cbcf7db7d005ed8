// The client index of a memo column.
#pragma once

#include <vector>

#include "engine/index/client_index.h"

namespace zdoldb {

// Orders by the whole value: Unicode texts by code unit, anything else by byte. NULL counts as empty,
// and rows of equal value stay in the order in which they were filed.
class CSortedArrayIndex final : public CClientIndex {
public:
    CSortedArrayIndex(CNatRowCache& cache, CNatColumnValue& column) : CClientIndex(cache, column) {}

    bool bBuildClientIndex(CNatErrorInfo* error) override;
    int32_t nClientIndexCount() const override { return static_cast<int32_t>(m_entries.size()); }
    int32_t nClientIndexPosition() const override { return m_position; }
    uint64_t nStepsTaken() const override { return m_comparisons; }

private:
    // The value shares its text with the cache's.
    struct Entry {
        int32_t row;
        CNatTypedValue value;
    };

    Range EqualRange(const CNatTypedValue& value, KeyMatch match) override;
    int32_t nPositionOf(int32_t row, const CNatTypedValue& value) override;
    int32_t nRowAt(int32_t position) const override { return m_entries[position].row; }
    int32_t nInsert(int32_t row, const CNatTypedValue& value) override;
    void RemoveAt(int32_t position) override;
    void GoTo(int32_t position) override { m_position = position; }

    CNatTypedValue Comparable(const CNatTypedValue& value) const;

    // Below, at or above 0. Both values have the column's type.
    int nCompare(const CNatTypedValue& own, const CNatTypedValue& other, KeyMatch match) const;

    std::vector<Entry> m_entries;
    int32_t m_position = 0;
    mutable uint64_t m_comparisons = 0;
};

}  // namespace zdoldb
