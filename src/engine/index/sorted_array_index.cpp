/*
 * Keeps the cache's rows in one vector sorted by value and finds places in it by binary search.
 * Stored and sought values alike pass through Comparable first, because nCompare expects both in
 * the column's type. EqualRange finds the run of equal entries, and nPositionOf and nInsert work
 * from it. Inserting and removing shift the entries behind them, so both also adjust the cursor.
 */
#include "engine/index/sorted_array_index.h"

#include <algorithm>
#include <string_view>

namespace zdoldb {
namespace {

template <class View>
int nCompareViews(View own, View other, KeyMatch match) {
    // Only the stored value is cut: sought "ab" matches "abc", while a stored "a" stays below it.
    return (match == KeyMatch::Prefix ? own.substr(0, other.size()) : own).compare(other);
}

std::string_view BytesOf(const CNatTypedValue& value) {
    return {reinterpret_cast<const char*>(value.bytes().data()), value.bytes().size()};
}

}  // namespace

int CSortedArrayIndex::nCompare(const CNatTypedValue& own, const CNatTypedValue& other,
                                KeyMatch match) const {
    ++m_comparisons;
    return bIsWideTextType(own.type()) ? nCompareViews(own.text(), other.text(), match)
                                       : nCompareViews(BytesOf(own), BytesOf(other), match);
}

// The value in the column's type. It is empty for NULL, and when it does not convert.
CNatTypedValue CSortedArrayIndex::Comparable(const CNatTypedValue& value) const {
    CNatTypedValue converted(m_column.nGetValueType());
    if (value.hasValue()) value.nConvertInto(converted.type(), converted);
    return converted;
}

bool CSortedArrayIndex::bBuildClientIndex(CNatErrorInfo* error) {
    m_entries.reserve(m_cache.nLiveCount());
    const auto snapshot = MakeRef<CNatRecordSnapshot>();
    CNatTypedValue value;
    for (int32_t row = 0; row < m_cache.nRowCount(); ++row) {
        if (m_cache.bIsDeleted(row)) continue;
        if (!m_cache.bMoveInRowCache(*snapshot, row, error)) return false;
        if (!snapshot->bReadSnapshotColumn(m_column, value, error)) return false;
        m_entries.push_back({row, Comparable(value)});
    }
    std::ranges::sort(m_entries, [this](const Entry& a, const Entry& b) {
        const int order = nCompare(a.value, b.value, KeyMatch::Whole);
        // The sort is not stable, so the row number decides between equal values.
        return order != 0 ? order < 0 : a.row < b.row;
    });
    return true;
}

CClientIndex::Range CSortedArrayIndex::EqualRange(const CNatTypedValue& value, KeyMatch match) {
    const CNatTypedValue sought = Comparable(value);
    // For values a, b, b, c and sought b, limit 0 counts 1 entry and limit 1 counts 3, which gives
    // the range 1 to 3.
    const auto countBelow = [&](int limit) {
        const auto isBelow = [&](const Entry& entry) { return nCompare(entry.value, sought, match) < limit; };
        return static_cast<int32_t>(std::ranges::partition_point(m_entries, isBelow) - m_entries.begin());
    };
    return {countBelow(0), countBelow(1)};
}

int32_t CSortedArrayIndex::nPositionOf(int32_t row, const CNatTypedValue& value) {
    const Range range = EqualRange(value, KeyMatch::Whole);
    const auto first = m_entries.begin() + range.begin;
    const auto end = m_entries.begin() + range.end;
    auto entry = std::ranges::find(first, end, row, &Entry::row);
    // A row that is not filed goes before the first higher row number in the run: row 4 among rows
    // 2 and 5 gets the place of 5.
    if (entry == end) entry = std::find_if(first, end, [row](const Entry& other) { return other.row > row; });
    return static_cast<int32_t>(entry - m_entries.begin());
}

int32_t CSortedArrayIndex::nInsert(int32_t row, const CNatTypedValue& value) {
    const int32_t position = EqualRange(value, KeyMatch::Whole).end;
    m_entries.insert(m_entries.begin() + position, {row, Comparable(value)});
    // An insert at the cursor's own position pushes its row back by one, so the cursor follows.
    if (position <= m_position) ++m_position;
    return position;
}

void CSortedArrayIndex::RemoveAt(int32_t position) {
    m_entries.erase(m_entries.begin() + position);
    // When the cursor's own entry goes, the unchanged position already names the next one.
    if (position < m_position) --m_position;
}

}  // namespace zdoldb
