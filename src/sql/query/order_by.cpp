/*
 * Writes the ORDER BY items of a query through the patcher, which also copies the separators
 * between them. RegenerateOrderBy leaves the directions to be copied as they stand, while
 * WriteOrderByClause writes or reverses them and can stop early. DropUnanalysedOrderBy has no
 * entries to go by and searches the text for keywords instead.
 */
#include "sql/query/order_by.h"

#include <algorithm>
#include <span>

#include "core/host_locale.h"
#include "sql/query/item_names.h"

namespace zdoldb {
namespace {

std::span<const HostRef<IOrderByEntry>> SortedItems(const TextPatcher& text, const CNatDescSnapshot& query) {
    const std::span entries = query.OrderByEntries();
    return entries.first(std::min<size_t>(entries.size(), text.Output().Connection().nGetMaxSortItems()));
}

void WriteOrderByItem(TextPatcher& text, const CNatDescSnapshot& query, const IOrderByEntry& entry) {
    const int32_t index = entry.nGetSelectIndex();
    const ISelectEntry* selected = query.pGetList2Entry(index);
    // An item that matches no entry of the select list is copied as it is written.
    if (!selected) return text.CopyThrough(SpanOf(entry));

    const ItemName item = NameOfEntry(query, *selected, ItemScope::InsideQuery);
    // The index counts from 0 and SQL positions from 1, so index 2 is written as 3.
    text.Replace(SpanOf(entry), item.computed ? FormatText(u" %d ", index + 1)
                                              : text.Output().QuotedName(item.name, item.qualifier));
}

void WriteDirection(TextPatcher& text, const IOrderByEntry& entry, QueryOrder order) {
    QuerySpan word;
    entry.GetDirectionSpan(&word);
    if (order == QueryOrder::AsWritten) return text.CopyThrough(word);

    text.SkipThrough(word);
    // The words are swapped on purpose: this branch reverses the order. An ascending item needs
    // its DESC even where no direction was written.
    text.Output().Append(entry.bIsDescending() ? u" ASC" : u" DESC");
}

// A unique key that may be NULL does so too, where the WHERE rules NULL out.
bool bMakesOrderTotal(const CNatDescSnapshot& query, const ISelectEntry& entry,
                      const ConditionItems& condition) {
    if (query.bIsUniqueKeyEntry(entry)) return true;
    // A unique key can admit several rows with NULL, and those would tie.
    return query.bIsSecondKeyEntry(entry) && !condition.bGetFlagWhere([&](const ISqlColumn& column) {
        return bEqualsHost(column.Item().pszGetName(), TextOf(entry.pszGetName()));
    });
}

}  // namespace

void RegenerateOrderBy(TextPatcher& text, const CNatDescSnapshot& query) {
    for (const auto& entry : SortedItems(text, query)) WriteOrderByItem(text, query, *entry);
}

void WriteOrderByClause(TextPatcher& text, const CNatDescSnapshot& query, QueryOrder order) {
    // Moves without copying, so nothing in front of the clause reaches the output.
    text.MoveTo(query.ClauseSpan(QueryClause::OrderBy).start);
    for (const auto& entry : SortedItems(text, query)) {
        WriteOrderByItem(text, query, *entry);
        WriteDirection(text, *entry, order);

        const ISelectEntry* selected = query.pGetList2Entry(entry->nGetSelectIndex());
        // Once no two rows can tie, later items cannot change the order, so they are left out.
        if (selected && bMakesOrderTotal(query, *selected, text.Output().Dialect().GetConditionItems()))
            return;
    }
}

void DropUnanalysedOrderBy(TextPatcher& text) {
    const auto find = [&](TextView keyword) {
        return FindKeyword(text.Text(), keyword, text.Output().Connection().nGetBackslash());
    };
    const auto clause = find(u"ORDER BY");
    // These words are searched for in the whole text, so one inside a subquery also keeps the
    // ORDER BY.
    if (!clause || find(u"TOP") || find(u"LIMIT") || find(u"OFFSET") || find(u"FETCH")) return;
    text.Cut(SpanBetween(clause->start, text.Text().size()));
}

}  // namespace zdoldb
