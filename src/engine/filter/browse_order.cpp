/*
 * Builds the list of columns that a browse sorts by, and works out how many of them it takes
 * before no two rows tie. AlongItem and OfQuery first add what was asked for; AddTieBreakers must
 * come last, since it marks where the asked items end, appends key columns and settles whether the
 * order is total. Later questions about single rows go back to nCountUntilTotal, with the columns
 * that are NULL in the row.
 */
#include "engine/filter/browse_order.h"

#include <algorithm>

#include "sql/connection.h"
#include "sql/query/desc_snapshot.h"
#include "values/operators.h"

namespace zdoldb {

std::vector<SortItem> KeyColumns(CNatColumnValue& key) {
    const CNatRecordContext& record = key.Owner();
    if (record.bIsQueryBased()) return {{&key, record.bQuerySortsDescending(key)}};
    if (!key.bIsCompositeKey()) return {{&key, key.Item().bIsDescending(kWholeKey) != 0}};

    std::vector<SortItem> columns;
    for (CNatColumnValue* component : key.Components()) {
        // Components are numbered from 1, so the number is taken before the push: the first
        // component finds an empty list and asks for 1.
        const auto number = static_cast<int32_t>(columns.size() + 1);
        columns.push_back({component, key.Item().bIsDescending(number) != 0});
    }
    return columns;
}

bool bDifferIn(const CNatColumnValue& column, const CNatRecordSnapshot& a, const CNatRecordSnapshot& b) {
    // A memo's value is kept apart from the record buffer, so it is compared there, by its bound
    // index.
    if (column.bIsMemo()) {
        const auto memo = static_cast<size_t>(column.nGetBoundIndex());
        return !bNatValuesEqualNullAware(a.Memos().pAt(memo), b.Memos().pAt(memo));
    }
    const IItemDesc& item = column.Item();
    const CNatRecordBuffer& first = *a.pGetRecord();
    const CNatRecordBuffer& second = *b.pGetRecord();
    // Presence is compared before the bytes: a NULL and a zero differ even when their slots hold
    // the same bytes.
    return first.bIsPresent(item) != second.bIsPresent(item) ||
           !std::ranges::equal(first.Slot(item), second.Slot(item));
}

BrowseOrder BrowseOrder::AlongItem(const CNatRecordContext& record, CNatColumnValue& item) {
    BrowseOrder order(record);
    for (const SortItem& part : KeyColumns(item)) {
        if (order.bCanSortBy(*part.column)) order.Add(*part.column, part.descending);
    }
    // In a table the tie breakers run the way the whole key runs. For a query the argument has no
    // effect, as each tie breaker then takes its direction from the query.
    order.AddTieBreakers(!record.bIsQueryBased() && item.Item().bIsDescending(kWholeKey));
    return order;
}

BrowseOrder BrowseOrder::OfQuery(const CNatRecordContext& record) {
    BrowseOrder order(record);
    for (const HostRef<IOrderByEntry>& entry : record.pGetQuerySnapshot()->OrderByEntries()) {
        const int32_t index = entry->nGetSelectIndex();
        CNatColumnValue* column = index < 0 ? nullptr : record.pGetColumn(static_cast<size_t>(index));
        if (column) order.Add(*column, entry->bIsDescending());
        // Set for an item that is not selected and also for a selected column that cannot be
        // sorted, though the latter has just been added. Either way the values of a row no longer
        // tell its place.
        if (!column || !order.bCanSortBy(*column)) order.m_hasHiddenItem = true;
    }
    order.AddTieBreakers(false);
    return order;
}

void BrowseOrder::Add(CNatColumnValue& column, bool descending) {
    // Items past the connection's limit are dropped silently, tie breakers too, which can leave
    // the order without a unique column.
    if (m_items.size() >= m_record->Connection().nGetMaxSortItems()) return;
    // A column that is sorted by already breaks no further ties; its first direction stands.
    if (std::ranges::find(m_items, &column, &SortItem::column) != m_items.end()) return;
    m_items.push_back({&column, descending});
}

void BrowseOrder::AddTieBreakers(bool descending) {
    // Taken before the loop, because LeadingItems must end where the tie breakers begin.
    m_leadingCount = m_items.size();
    const CNatDescSnapshot* query = m_record->pGetQuerySnapshot();
    for (CNatColumnValue* column : m_record->KeyItems()) {
        if (!bCanSortBy(*column) || (query && query->bSelectsLongItem(*column))) continue;
        Add(*column, query ? m_record->bQuerySortsDescending(*column) : descending);
    }
    // Needs the finished list, so it follows the loop.
    m_total = nCountUntilTotal({}) != 0;
}

// A database sorts the memos that it indexes, as SQLite does its ordinary texts.
bool BrowseOrder::bCanSortBy(const CNatColumnValue& column) const {
    if (!column.bIsMemo() || m_record->Connection().bCanSortMemos()) return true;
    if (!m_record->bIsQueryBased() && column.Item().bIsKey()) return true;
    return m_record->bIsQueryBased() && column.bIsComputedColumn();
}

size_t BrowseOrder::nCountUntilTotal(const ConditionItems& nullMatches) const {
    std::vector<CNatColumnValue*> columns;
    for (const SortItem& item : m_items) {
        CNatColumnValue& column = *item.column;
        columns.push_back(&column);
        // Several rows may hold NULL in a unique key, so it ends the search just where its column
        // is not flagged as NULL. The identity column and the identifying key need no such test.
        const bool unique = &column == m_record->pGetIdentityColumn() || column.bIsIdentifyingKey() ||
                            (column.bIsUniqueKey() && !nullMatches.bGetFlag(&column));
        if (unique || m_record->bSortCoversUniqueKey(columns, &nullMatches)) {
            // The asked items are kept even when fewer would do: with two leading items and a
            // unique first one, the answer is 2, not 1.
            return std::max(columns.size(), m_leadingCount);
        }
    }
    return 0;
}

ConditionItems BrowseOrder::NullColumnsOf(const CNatRecordSnapshot& row) const {
    ConditionItems nulls;
    for (const SortItem& item : m_items) {
        nulls.Add(item.column, !row.pGetRecord()->bIsPresent(item.column->Item()));
    }
    return nulls;
}

std::span<const SortItem> BrowseOrder::DecidingItems(const ConditionItems& nullMatches) const {
    const size_t count = nCountUntilTotal(nullMatches);
    // A count of 0 means that rows may tie on the whole list, so every item has a say.
    return count == 0 ? Items() : Items().first(count);
}

std::span<const SortItem> BrowseOrder::DecidingItems(const CNatRecordSnapshot& row) const {
    return DecidingItems(NullColumnsOf(row));
}

bool BrowseOrder::bIdentifies(const CNatRecordSnapshot& row) const {
    // An order that is not total can still identify a row, as when its unique key is not NULL.
    return m_total || nCountUntilTotal(NullColumnsOf(row)) != 0;
}

bool BrowseOrder::bSeparates(const CNatRecordSnapshot& a, const CNatRecordSnapshot& b) const {
    // The deciding items are chosen by the NULLs of `a`, so swapping the rows may compare a
    // different number of columns.
    return std::ranges::any_of(DecidingItems(a),
                               [&](const SortItem& item) { return bDifferIn(*item.column, a, b); });
}

}  // namespace zdoldb
