// A table description in a form that an expectation can show.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/ref.h"
#include "engine/description/column_shape.h"
#include "platform/utf8.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

// GoogleTest finds this by the namespace of `ColumnShape` and uses it when an expectation fails.
// The output looks like "type 3 of 4 bytes (10, 0)".
inline void PrintTo(const ColumnShape& shape, std::ostream* out) {
    *out << ToUtf8(
        FormatText(u"type %u of %u bytes (%u, %u)", shape.type, shape.size, shape.digits, shape.decimals));
}

// Wraps the pointer that the lookup returns, so a test holds a `HostRef` and has no reference to
// release by hand.
inline HostRef<IItemDesc> piItemOf(const ITableDesc& table, const char16_t* name) {
    return HostRef<IItemDesc>::Adopt(table.piFindItem(name));
}

// Each item that is a key, as "id primary", "city duplicates" or "pair(a,b) unique".
inline std::vector<std::string> KeysOf(const ITableDesc& table) {
    // Keys come in the order of the table's items. Items are counted from 0, but the components of
    // an item from 1.
    std::vector<std::string> keys;
    for (uint32_t index = 0; index < table.nGetItemCount(); ++index) {
        const auto item = HostRef<IItemDesc>::Adopt(table.piGetItem(index));
        if (!item->bIsKey()) continue;

        CNatString columns;
        for (uint32_t number = 1; number <= item->nGetComponentCount(); ++number) {
            columns.AppendSeparated(u",",
                                    HostRef<IItemDesc>::Adopt(item->pGetComponent(number))->pszGetName());
        }
        // Primary is asked first, so a key that also calls itself unique is still shown as
        // primary.
        const TextView kind = item->bIsPrimaryKey()  ? u"primary"
                              : item->bIsUniqueKey() ? u"unique"
                                                     : u"duplicates";
        // Parentheses appear only if the item has components: a and b give "pair(a,b) unique", and
        // none gives "id primary".
        keys.push_back(ToUtf8(
            Concat(item->pszGetName(), columns.empty() ? columns : Concat(u'(', columns, u')'), u' ', kind)));
    }
    return keys;
}

}  // namespace zdoldb
