// The entries of a query's clauses, as the runtime's analysis hands them over. See query.h.
//
// None of these interfaces begins with the common header. A text may be null when it is empty.
#pragma once

#include <cstdint>

#include "zdoldb/base.h"
#include "zdoldb/parameter_list.h"
#include "zdoldb/query_expression.h"

namespace zdoldb {

// A table or a nested query of the FROM clause, or the table that a statement writes.
// Positions 1 and 4 to 6 are our choice.
struct IFromEntry {
    // 0, 1
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // 2: the name that programs use; null for a nested query.
    virtual const char16_t* pszGetTableName() const = 0;
    // 3: the alias, or the table's name when it has none.
    virtual const char16_t* pszGetAlias() const = 0;
    // 4: the table's name, or the nested query without its brackets.
    virtual void GetSpan(QuerySpan* span) const = 0;
    // 5: absent when no alias is written.
    virtual void GetAliasSpan(QuerySpan* span) const = 0;
    // 6: with a reference; null for a table.
    virtual IQueryAnalysis* piGetNestedQuery() const = 0;

protected:
    ~IFromEntry() = default;
};

enum class SelectEntryKind : uint32_t {
    Column = 0,
    Expression = 1,
};

// One column of a query's result, or of the column list of an INSERT. A "*" gives one entry for each
// column that it stands for. Positions 0 to 2 are our choice.
struct ISelectEntry {
    // 0, 1
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // 2: the column or the expression, without its alias; absent for the entries of a "*".
    virtual void GetSpan(QuerySpan* span) const = 0;
    // 3: the item's name in the result: the alias, else the column's name.
    virtual const char16_t* pszGetName() const = 0;
    // 4: the column's name in its table; for an expression, the item's name.
    virtual const char16_t* pszGetColumnName() const = 0;
    // 5: not called.
    virtual void EntrySlot5() {}
    // 6: the bytes that the item takes in a record.
    virtual uint32_t nGetSize() const = 0;
    // 7: not called.
    virtual void EntrySlot7() {}
    // 8
    virtual HostItemType nGetItemType() const = 0;
    // 9, 10: not called.
    virtual void EntrySlot9() {}
    virtual void EntrySlot10() {}
    // 11
    virtual SelectEntryKind nGetKind() const = 0;
    // 12 to 18: not called.
    virtual void EntrySlot12() {}
    virtual void EntrySlot13() {}
    virtual void EntrySlot14() {}
    virtual void EntrySlot15() {}
    virtual void EntrySlot16() {}
    virtual void EntrySlot17() {}
    virtual void EntrySlot18() {}
    // 19: the tree of an expression, with a reference; null for a column.
    virtual IQueryNode* piGetExpression() const = 0;
    // 20: not called.
    virtual void EntrySlot20() {}
    // 21: the column's table, by its alias when it has one; null for an expression.
    virtual const char16_t* pszGetTableName() const = 0;
    // 22: whether a value of the item can be written back to a table.
    virtual Bool32 bIsUpdatable() const = 0;

protected:
    ~ISelectEntry() = default;
};

// One item of GROUP BY. It is not counted, and lasts only until the walk takes its next step.
// Which text means what is our choice.
struct IGroupByEntry {
    // 0: null when the item is named by its alias.
    virtual const char16_t* pszGetColumnName() const = 0;
    // 1: a number of the runtime, which the library does not read.
    virtual uint32_t nGroupSlot1() const { return 0; }
    // 2: by its alias when it has one.
    virtual const char16_t* pszGetTableName() const = 0;
    // 3: the name of the select entry that is meant, when there is no column name.
    virtual const char16_t* pszGetAlternativeName() const = 0;
    // 4
    virtual void GetSpan(QuerySpan* span) const = 0;
    // 5 to 7: two texts and a number of the runtime, which the library does not read.
    virtual const char16_t* pszGroupSlot5() const { return nullptr; }
    virtual const char16_t* pszGroupSlot6() const { return nullptr; }
    virtual uint32_t nGroupSlot7() const { return 0; }

protected:
    ~IGroupByEntry() = default;
};

// One item of ORDER BY. Every position but 3 is our choice.
struct IOrderByEntry {
    static constexpr int32_t kNotSelected = -1;

    // 0, 1
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // 2: the item, without ASC or DESC.
    virtual void GetSpan(QuerySpan* span) const = 0;
    // 3: the select entry that the item names, counted from 0, or kNotSelected.
    virtual int32_t nGetSelectIndex() const = 0;
    // 4
    virtual Bool32 bIsDescending() const = 0;
    // 5: the word ASC or DESC; absent when neither is written.
    virtual void GetDirectionSpan(QuerySpan* span) const = 0;

protected:
    ~IOrderByEntry() = default;
};

// A column and the value that an UPDATE or an INSERT gives it. It is not counted, and lasts as long
// as the analysis. Both positions are our choice, and both nodes come with a reference.
struct IAssignmentEntry {
    // 0: a Column node, which has a table name only when one is written. Its span is absent in an
    // INSERT without a column list.
    virtual IQueryNode* piGetColumn() const = 0;
    // 1: in an INSERT that takes its rows from a SELECT, a Subquery node in the first entry and null
    // in the others.
    virtual IQueryNode* piGetValue() const = 0;

protected:
    ~IAssignmentEntry() = default;
};

// The entries of every clause, each list in the order of the text. A walk answers null after the
// last entry, and adds no reference. Position 1 is our choice.
struct IQueryItems {
    // 0
    virtual ISelectEntry* piNextSelectEntry(QueryCursor* cursor) const = 0;
    // 1: the ON conditions of the joins. These do come with a reference, like every node.
    virtual IQueryNode* piNextJoinCondition(QueryCursor* cursor) const = 0;
    // 2, 3: not called.
    virtual void ItemsSlot2() {}
    virtual void ItemsSlot3() {}
    // 4
    virtual uint32_t nGetGroupByCount() const = 0;
    // 5: not called.
    virtual void ItemsSlot5() {}
    // 6 to 8
    virtual IFromEntry* piNextFromEntry(QueryCursor* cursor) const = 0;
    virtual IOrderByEntry* piNextOrderByEntry(QueryCursor* cursor) const = 0;
    virtual IGroupByEntry* piNextGroupByEntry(QueryCursor* cursor) const = 0;
    // 9 to 14: not called.
    virtual void ItemsSlot9() {}
    virtual void ItemsSlot10() {}
    virtual void ItemsSlot11() {}
    virtual void ItemsSlot12() {}
    virtual void ItemsSlot13() {}
    virtual void ItemsSlot14() {}
    // 15, 16
    virtual IAssignmentEntry* piNextUpdateEntry(QueryCursor* cursor) const = 0;
    virtual IAssignmentEntry* piNextInsertEntry(QueryCursor* cursor) const = 0;

protected:
    ~IQueryItems() = default;
};

// A marker in the query's text and the value that it stands for. The layout is our choice.
struct QueryParameter {
    int64_t position;
    int64_t length;
    const CNatTypedValue* value;
    const char16_t* name;
    uint32_t flags;  // the bits of ParameterFlag
};

// A column that the text names in the runtime's own way. The layout is our choice.
struct QueryColumnReference {
    int64_t position;
    int64_t length;
    const char16_t* columnName;
    const char16_t* tableName;
};

// The parameters of the whole text, nested queries included, in the order of the text. The records
// last as long as the analysis; a walk answers null after the last. Both positions are our choice.
struct IQueryParameters {
    // 0, 1
    virtual const QueryParameter* pNextParameter(QueryCursor* cursor) const = 0;
    virtual const QueryColumnReference* pNextColumnReference(QueryCursor* cursor) const = 0;

protected:
    ~IQueryParameters() = default;
};

}  // namespace zdoldb
