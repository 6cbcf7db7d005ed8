// A query as the runtime hands it over: its text, and the runtime's analysis of that text.
//
// The library parses no SQL. It copies the text, and writes anew the pieces whose spans the analysis
// gives: names are quoted, values become parameters, and functions take the database's names.
#pragma once

#include <cstdint>

#include "zdoldb/base.h"
#include "zdoldb/query_entries.h"
#include "zdoldb/query_expression.h"

namespace zdoldb {

struct IItemDesc;
struct ITableDesc;

enum class QueryKind : uint32_t {
    Other = 0,
    Select = 1,
    CompoundSelect = 2,  // browsed like a Select, but its tables get no lock clause
    Update = 3,
    Insert = 4,
    Delete = 5,
};

// The pieces of a statement. A clause runs from its keyword to its last word. The numbers are our choice.
enum class QueryClause : uint32_t {
    Statement = 0,   // from its first word to its last, without a closing ";" or comment
    SelectList = 1,  // from its first entry to its last, without SELECT, DISTINCT or TOP
    From = 2,        // the joins included
    Where = 3,
    GroupBy = 4,
    Having = 5,
    OrderBy = 6,
    RowLimit = 7,  // TOP or LIMIT
};

// The runtime's object that a query belongs to. Position 7 is our choice.
struct IQueryOwner : IHostInterface {
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kId = 1;

    // 7: the description of a table that programs know by `name`. Borrowed; null when there is none.
    virtual ITableDesc* piFindTable(const char16_t* name) const = 0;
    // 8: the query is one that is prepared once and then run many times.
    virtual Bool32 bIsPrepared() const = 0;
    // 9 to 13: not called.
    virtual void OwnerSlot9() {}
    virtual void OwnerSlot10() {}
    virtual void OwnerSlot11() {}
    virtual void OwnerSlot12() {}
    virtual void OwnerSlot13() {}
    // 14: the present value of a named parameter, or null.
    virtual const CNatTypedValue* pFindParameter(const char16_t* name) const = 0;

protected:
    ~IQueryOwner() = default;
};

// How the result of a query is read first. It is used only during the call that it is passed to.
// Both positions are our choice.
struct IQueryBrowse {
    // 0: the item to browse along; null for the query's own order.
    virtual const char16_t* pszGetItemName() const = 0;
    // 1: ReadOptions.
    virtual uint32_t nGetReadOptions() const = 0;

protected:
    ~IQueryBrowse() = default;
};

// The analysis of a statement, of a query nested in one, or of the bare condition of a filter. It is
// also the library's only view of the runtime's SQL module.
//
// It does not begin with the common header, since position 6 is its text. Positions 0 to 5 are our
// choice. Whatever it lends lasts as long as it does.
struct IQueryAnalysis {
    // 0, 1: may be called from any thread.
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // 2: absent when the statement has no such clause.
    virtual void GetClauseSpan(QueryClause clause, QuerySpan* span) const = 0;
    // 3: borrowed; null when the query has none.
    virtual IQueryOwner* piGetOwner() const = 0;
    // 4: borrowed.
    virtual IQueryParameters* piGetParameters() const = 0;
    // 5: the value list of a condition: "table.item" as a WideText for each item that it names.
    // Null after the last.
    virtual const CNatTypedValue* pNextListedValue(QueryCursor* cursor) const = 0;
    // 6: the outermost text. A bare condition starts with a blank, so that no node of it starts at 0.
    virtual const char16_t* pszGetText() const = 0;
    // 7 to 10: not called.
    virtual void QuerySlot7() {}
    virtual void QuerySlot8() {}
    virtual void QuerySlot9() {}
    virtual void QuerySlot10() {}
    // 11: borrowed; null for a text that was not analysed.
    virtual IQueryItems* piGetItems() const = 0;
    // 12 to 15: not called.
    virtual void QuerySlot12() {}
    virtual void QuerySlot13() {}
    virtual void QuerySlot14() {}
    virtual void QuerySlot15() {}
    // 16: the condition of WHERE, or the bare condition, with a reference; null when there is none.
    virtual IQueryNode* piGetWhere() const = 0;
    // 17, 18: not called.
    virtual void QuerySlot17() {}
    virtual void QuerySlot18() {}
    // 19: the handshake with the SQL module. The library gives its own module number and the version
    // that it needs; the module writes the version that it has. False when it refuses the library.
    virtual Bool32 bIsCompatible(int32_t module, int32_t requiredVersion, int32_t* version) const = 0;
    // 20 (our choice): the description of a column, with a reference, or null. `table` is a name or
    // an alias, or null for any of the query's tables.
    virtual IItemDesc* piFindColumn(const char16_t* table, const char16_t* column) const = 0;
    // 21: the description of the column behind an entry, with a reference, or null.
    virtual IItemDesc* piGetEntryColumn(const ISelectEntry* entry) const = 0;
    // 22, 23: the description of a table, borrowed, or null. An alias is not a table's name.
    virtual ITableDesc* piFindTable(const char16_t* name) const = 0;
    virtual ITableDesc* piGetEntryTable(const IFromEntry* entry) const = 0;
    // 24: not called.
    virtual void QuerySlot24() {}
    // 25
    virtual QueryKind nGetKind() const = 0;
    // 26: the condition of HAVING, with a reference; null when there is none.
    virtual IQueryNode* piGetHaving() const = 0;
    // 27 to 31: not called.
    virtual void QuerySlot27() {}
    virtual void QuerySlot28() {}
    virtual void QuerySlot29() {}
    virtual void QuerySlot30() {}
    virtual void QuerySlot31() {}
    // 32: writes the database's name for the table `name`, terminated, into `capacity` units. It
    // writes nothing when it has none.
    virtual void GetSqlTableName(const char16_t* name, char16_t* sqlName, uint32_t capacity) const = 0;

protected:
    ~IQueryAnalysis() = default;
};

}  // namespace zdoldb
