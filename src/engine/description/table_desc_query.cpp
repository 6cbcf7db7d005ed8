// How a table description follows the select list of a query.
#include "engine/description/table_desc.h"
#include "sql/query/desc_snapshot.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

// The entry gives at most the name; type, size, converters and comment come from the source item.
// The shape keeps its automatic identifier only when the query reads one table.
Ref<CNatColumnDesc> piNewColumnFor(const ISelectEntry& entry, const IItemDesc& source, QueryTables tables) {
    const TextView name = TextOf(entry.pszGetName());
    const ColumnShape shape = ColumnShape::Of(source);
    auto column = MakeRef<CNatColumnDesc>(
        ColumnDefinition{.name = name.empty() ? TextOf(source.pszGetName()) : name,
                         .tableName = TextOf(source.pszGetTableName()),
                         .sqlName = TextOf(source.pszGetSqlName()),
                         .shape = tables == QueryTables::One ? shape : shape.WithoutAutoId(),
                         .elementCount = source.nGetElementCount(),
                         .keyFlags = KeyFlagsInQuery(source, tables),
                         .firstConverter = source.piGetFirstConverter(),
                         .secondConverter = source.piGetSecondConverter()});
    column->SetComment(TextOf(source.pszGetComment()));
    return column;
}

// For an entry without a source item, such as an expression. It may have no name, and `AddItem`
// then makes one.
Ref<CNatColumnDesc> piNewColumnFor(const ISelectEntry& entry) {
    return MakeRef<CNatColumnDesc>(ColumnDefinition{
        .name = TextOf(entry.pszGetName()), .shape = {nMapItemType(entry.nGetItemType()), entry.nGetSize()}});
}

}  // namespace

void CNatTableDesc::RefreshFromQuery(const CNatDescSnapshot& query) {
    // The count is taken before the loop, because new items lengthen the list. With two items and
    // three entries, entries 0 and 1 update the items at their places, and entry 2 passes null and
    // adds a third.
    const size_t known = m_items.size();
    std::vector<CNatColumnDesc*> itemOfEntry;
    for (const auto& entry : query.SelectEntries()) {
        const size_t index = itemOfEntry.size();
        // A null answer is stored as well, so that an index into the select list stays an index
        // into this vector.
        itemOfEntry.push_back(pRefreshItem(query, *entry, index < known ? m_items[index] : nullptr));
    }
    // The updates may have changed which items are keys or memos, so the lists are rebuilt before
    // the order is taken, and the layout comes last, when the sizes are final.
    RefileKeysAndMemos();
    TakeQueryOrder(query, itemOfEntry);
    ComputeRecordLayout();
}

// Answers the entry's item: `item`, or a new one when that is null. A composite key gets none.
CNatColumnDesc* CNatTableDesc::pRefreshItem(const CNatDescSnapshot& query, const ISelectEntry& entry,
                                            Ref<CNatColumnDesc> item) {
    // A query without any FROM entry counts as one of a single table.
    const QueryTables tables = query.FromEntries().size() <= 1 ? QueryTables::One : QueryTables::Several;
    const HostRef<IItemDesc> source = query.piGetItemDescription(entry);
    const bool isColumn = entry.nGetKind() == SelectEntryKind::Column;
    if (!item) {
        if (source && source->bIsCompositeKey()) return nullptr;
        item = source ? piNewColumnFor(entry, *source, tables) : piNewColumnFor(entry);
        AddItem(item);
    } else if (source) {
        item->UpdateFromItem(*source, tables);
    } else if (!isColumn) {
        // A known item whose entry is a column without a source description is left as it is, but
        // for the query source set below.
        item->UpdateFromSelectEntry(entry);
    }
    item->SetQuerySource(entry.nGetKind(), isColumn ? TextOf(entry.pszGetTableName()) : TextView());
    return item.get();
}

void CNatTableDesc::RefileKeysAndMemos() {
    m_keys.clear();
    m_memos.clear();
    for (const auto& item : m_items) {
        // Without its old number each key is appended and numbered in the order of the items, from
        // 0. An item that kept an old 0 would push itself to the front.
        item->SetKeyNumber(kUnnumbered);
        if (item->bIsKey()) AddKey(item);
        if (item->bIsMemo()) m_memos.push_back(item);
    }
}

void CNatTableDesc::TakeQueryOrder(const CNatDescSnapshot& query,
                                   std::span<CNatColumnDesc* const> itemOfEntry) {
    m_identifyingItem = nullptr;
    for (const auto& order : query.OrderByEntries()) {
        const int32_t index = order->nGetSelectIndex();
        // Passes over an order that names no entry of the select list, or one whose composite key
        // got no item.
        if (index < 0 || std::cmp_greater_equal(index, itemOfEntry.size()) || !itemOfEntry[index]) continue;
        itemOfEntry[index]->SetSortOrder(order->bIsDescending() ? SortOrder::Descending
                                                                : SortOrder::Ascending);
        // When the first order was passed over, no later one takes its part, and the keys decide
        // the identifying item.
        if (order == query.OrderByEntries().front()) m_identifyingItem = itemOfEntry[index];
    }
}

}  // namespace zdoldb
