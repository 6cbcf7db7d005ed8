/*
 * Builds the list of columns that give the rows of a browse a definite order. An automatic
 * identifier or an identifying key is enough and ends the choice early; otherwise candidate groups
 * are gathered from the query and the record, and their columns are added in order of preference
 * while there is room. Composite keys are broken up into their components as they are added. The
 * pointers returned belong to the record's columns, so they must not outlive them.
 */
#include "engine/record/key_items.h"

#include <algorithm>

#include "engine/record/record_context.h"
#include "sql/connection.h"
#include "sql/query/desc_snapshot.h"

namespace zdoldb {
namespace {

using ColumnList = std::vector<CNatColumnValue*>;

// Keys of one column come before composite ones.
ColumnList ColumnsWhere(const CNatRecordContext& record, auto matches) {
    ColumnList columns;
    for (const auto& column : record.AllColumns()) {
        if (matches(*column)) columns.push_back(column.get());
    }
    // The partition is stable, so the record's own order holds within each half. The order also
    // affects which keys are kept: with unique keys A+B and A, A is added first and A+B is then
    // passed over.
    std::ranges::stable_partition(columns, [](const auto* column) { return !column->bIsCompositeKey(); });
    return columns;
}

ColumnList QueryOrder(const CNatRecordContext& record) {
    ColumnList columns;
    const CNatDescSnapshot* query = record.pGetQuerySnapshot();
    // A record without a query gives an empty group, and the choice goes on with the keys.
    if (!query) return columns;
    for (const auto& order : query->OrderByEntries()) {
        const ISelectEntry* entry = query->pGetList2Entry(order->nGetSelectIndex());
        // An entry that isn't found in the select list, or whose name matches no column of the
        // record, is skipped, so an expression doesn't stop the rest.
        CNatColumnValue* column = entry ? record.pFindColumnByName(TextOf(entry->pszGetName())) : nullptr;
        if (column) columns.push_back(column);
    }
    return columns;
}

// A composite key is passed over when one of its components is listed already.
void AddKeyItem(ColumnList& items, CNatColumnValue* column) {
    // For a plain column the span covers the parameter itself, so it is valid only within this
    // call.
    const auto parts = column->bIsCompositeKey() ? column->Components() : std::span(&column, 1);
    // Also keeps a plain column from being listed twice, for instance one that the query sorts by
    // and that is a unique key as well.
    if (std::ranges::find_first_of(items, parts) == items.end()) {
        items.insert(items.end(), parts.begin(), parts.end());
    }
}

}  // namespace

std::vector<CNatColumnValue*> ChooseKeyItems(const CNatRecordContext& record) {
    if (CNatColumnValue* identity = record.pGetIdentityColumn()) return {identity};

    ColumnList items;
    const ColumnList uniqueKeys =
        ColumnsWhere(record, [](auto& column) { return column.Item().bIsUniqueKey(); });
    // The first match is taken, and ColumnsWhere has put single columns first, so a composite key
    // is chosen only when no single one identifies a row.
    if (const auto key = std::ranges::find_if(uniqueKeys, &CNatColumnValue::bIsIdentifyingKey);
        key != uniqueKeys.end()) {
        AddKeyItem(items, *key);
        return items;
    }

    // Where the database orders memos whole, rows that differ only in one are not ties; elsewhere the
    // browse tells them apart on the client.
    const bool sortsMemos = record.Connection().bCanSortMemos();
    // The order of the groups is the order of preference, since the first ones use up the room.
    const ColumnList groups[] = {
        QueryOrder(record),
        uniqueKeys,
        ColumnsWhere(record, [](auto& column) { return column.Item().bIsDuplicateKey(); }),
        ColumnsWhere(
            record,
            [&](auto& column) { return !column.Item().bIsKey() && (!column.bIsMemo() || sortsMemos); }),
    };
    const auto bIsSortedMemo = [](const CNatColumnValue* column) { return column->bIsMemo(); };
    const auto bHasRoomFor = [&](const CNatColumnValue* column) {
        if (items.size() >= record.Connection().nGetMaxSortItems()) return false;
        // Only memos that are not keys are held to the memo limit. With a limit of 1, a second
        // such memo is refused, but plain columns after it can still be added.
        return column->Item().bIsKey() || !column->bIsMemo() ||
               std::ranges::count_if(items, bIsSortedMemo) < record.Connection().Dbms().maxSortedMemos;
    };
    for (const ColumnList& group : groups) {
        for (CNatColumnValue* column : group) {
            if (bHasRoomFor(column)) AddKeyItem(items, column);
        }
    }
    return items;
}

}  // namespace zdoldb
