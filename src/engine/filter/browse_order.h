// The order of the rows of a browse.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/record/record_context.h"

namespace zdoldb {

struct SortItem {
    CNatColumnValue* column = nullptr;
    bool descending = false;
};

// The columns that a browse is asked to sort by, and then those that break their ties. Both the ORDER BY
// and the conditions for "the rows after this one" are made from it, so the two cannot disagree.
class BrowseOrder {
public:
    // No order at all: the rows come as the database gives them.
    BrowseOrder() = default;

    static BrowseOrder AlongItem(const CNatRecordContext& record, CNatColumnValue& item);

    // The own order of an analysed query.
    static BrowseOrder OfQuery(const CNatRecordContext& record);

    std::span<const SortItem> Items() const { return m_items; }

    // The first items, which the browse item or the query's ORDER BY gives.
    std::span<const SortItem> LeadingItems() const { return Items().first(m_leadingCount); }

    // Whether the values of a row tell where it stands. They do not without an order, nor when a query
    // sorts by something that it does not select.
    bool bFollowsFromValues() const { return !m_items.empty() && !m_hasHiddenItem; }

    // The items up to the one after which no two rows tie, given the columns that cannot be NULL. All
    // of them when there is no such item.
    std::span<const SortItem> DecidingItems(const ConditionItems& nullMatches) const;
    std::span<const SortItem> DecidingItems(const CNatRecordSnapshot& row) const;

    // Whether no two rows tie; whether none ties with this one.
    bool bIsTotal() const { return m_total; }
    bool bIdentifies(const CNatRecordSnapshot& row) const;

    // Whether the rows differ in one of the items that decide where the first stands.
    bool bSeparates(const CNatRecordSnapshot& a, const CNatRecordSnapshot& b) const;

private:
    explicit BrowseOrder(const CNatRecordContext& record) : m_record(&record) {}

    void Add(CNatColumnValue& column, bool descending);
    void AddTieBreakers(bool descending);
    bool bCanSortBy(const CNatColumnValue& column) const;
    ConditionItems NullColumnsOf(const CNatRecordSnapshot& row) const;

    // 0 when rows may tie on all the items.
    size_t nCountUntilTotal(const ConditionItems& nullMatches) const;

    const CNatRecordContext* m_record = nullptr;
    std::vector<SortItem> m_items;
    size_t m_leadingCount = 0;
    bool m_hasHiddenItem = false;
    bool m_total = false;
};

// The columns of a key, each with its direction in the key: its components, or the column itself.
std::vector<SortItem> KeyColumns(CNatColumnValue& key);

// Whether the two rows hold different values in a column.
bool bDifferIn(const CNatColumnValue& column, const CNatRecordSnapshot& a, const CNatRecordSnapshot& b);

}  // namespace zdoldb
