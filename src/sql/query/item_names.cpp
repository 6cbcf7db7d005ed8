/*
 * Turns a table and column name, or an entry of a select list, into the name that the database
 * should read. ResolveItemName looks among the source items first and falls back to a plain
 * column; BuildColumnReference then quotes the result.
 */
#include "sql/query/item_names.h"

#include "core/host_locale.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

ItemName NameOfColumn(const CNatDescSnapshot& query, TextView table, TextView name,
                      HostRef<IItemDesc> column) {
    // The described name wins over the written one, which serves only when no description is
    // found.
    return {query.QualifierOf(table), column ? SqlNameOf(*column) : name, column};
}

}  // namespace

ItemName NameOfEntry(const CNatDescSnapshot& query, const ISelectEntry& entry, ItemScope scope) {
    const TextView itemName = TextOf(entry.pszGetName());
    if (entry.nGetKind() != SelectEntryKind::Column) {
        // The entry is kept as a bare pointer, so it must outlive the result. Outside its query a
        // computed item is known by its name alone.
        return {{}, itemName, nullptr, scope == ItemScope::InsideQuery ? &entry : nullptr};
    }

    const TextView columnName = TextOf(entry.pszGetColumnName());
    ItemName item =
        NameOfColumn(query, TextOf(entry.pszGetTableName()), columnName, query.piGetItemDescription(entry));
    if (scope == ItemScope::OutsideQuery) {
        item.qualifier.Clear();
        // A name that differs from the column's is an alias, and an outer query sees only that.
        if (!bEqualsHost(itemName, columnName)) item.name = itemName;
    }
    return item;
}

ItemName ResolveItemName(const CNatDescSnapshot& query, TextView table, TextView name, ItemScope scope) {
    if (const ISelectEntry* entry = query.piFindSourceItem(table, name))
        return NameOfEntry(query, *entry, scope);
    return NameOfColumn(query, scope == ItemScope::InsideQuery ? table : TextView(), name,
                        query.piFindColumn(table, name));
}

CNatString BuildColumnReference(Rewrite& rewrite, const ItemName& item, ExpressionPlace place,
                                NodeKind parent) {
    CNatString reference = rewrite.QuotedName(item.name, item.qualifier);
    if (!item.column || !bIsDatePartItem(place, item.column->nGetTypeCode(), parent)) return reference;
    // When the connection builds no expression, the plain quoted reference is used.
    return rewrite.Connection().BuildDatePartExpression(reference, *item.column).value_or(reference);
}

}  // namespace zdoldb
