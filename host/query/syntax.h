// The parts of an analysed query. The parser fills in what the text says, the resolver what its
// names mean, and the library reads both through the interfaces.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "values/typed_value.h"
#include "zdoldb/descriptions.h"
#include "zdoldb/query.h"

namespace zdoldb::host {

class Query;
struct Statement;

// The query owns all its parts, so a reference to a part is a reference to the query.
template <class Interface>
struct QueryPart : Interface {
    explicit QueryPart(IQueryOwner& query) : owner(query) {}
    QueryPart(const QueryPart&) = delete;

    uint32_t AddRef() final { return owner.AddRef(); }
    uint32_t Release() final { return owner.Release(); }

    IQueryOwner& owner;
};

// The type of a column or of an expression, and the bytes that it takes in a record.
struct ItemShape {
    HostItemType type = HostItemType::Unknown;
    uint32_t size = 0;
};

// A column that a table or a nested query offers.
struct SourceColumn {
    CNatString table;  // the alias, when there is one
    CNatString name;
    ItemShape shape;
    HostRef<IItemDesc> item;  // null for the column of a nested query
};

struct Node final : QueryPart<IQueryNode> {
    Node(IQueryOwner& query, NodeKind nodeKind);
    ~Node();

    NodeKind nGetKind() const override { return kind; }
    IQueryNode* piGetFirstOperand() const override { return piArgument(0); }
    IQueryNode* piGetSecondOperand() const override { return piArgument(1); }
    void GetSpan(QuerySpan* out) const override { *out = span; }
    void GetFullSpan(QuerySpan* out) const override { *out = fullSpan; }
    Bool32 bGetValue(CNatTypedValue* out) const override;
    const char16_t* pszGetColumnName() const override { return column.name.psz(); }
    const char16_t* pszGetTableName() const override { return column.table.psz(); }
    Bool32 bIsOuterJoined() const override { return outerJoined; }
    char16_t nGetEscapeCharacter() const override { return escape; }
    IQueryAnalysis* piGetNestedQuery(const char16_t* text) const override;
    int32_t nGetIntegerArgument() const override { return integerArgument; }
    HostItemType nGetItemType() const override { return shape.type; }
    IQueryNode* piNextArgument(QueryCursor* cursor) const override { return piArgument((*cursor)++); }

    IQueryNode* piArgument(size_t index) const;
    QuerySpan Extent() const { return fullSpan.bIsAbsent() ? span : fullSpan; }

    NodeKind kind;
    QuerySpan span;
    QuerySpan fullSpan;
    ItemShape shape;
    std::vector<std::unique_ptr<Node>> arguments;

    SourceColumn column;
    bool outerJoined = false;
    CNatTypedValue literal;
    const CNatTypedValue* value = &literal;  // or the query's value of a parameter
    bool isPattern = false;
    char16_t escape = u'\0';
    int32_t integerArgument = 0;
    std::unique_ptr<Statement> nested;
};

using NodePtr = std::unique_ptr<Node>;

struct FromEntry final : QueryPart<IFromEntry> {
    explicit FromEntry(IQueryOwner& query);
    ~FromEntry();

    const char16_t* pszGetTableName() const override { return name.psz(); }
    const char16_t* pszGetAlias() const override { return alias.psz(); }
    void GetSpan(QuerySpan* out) const override { *out = span; }
    void GetAliasSpan(QuerySpan* out) const override { *out = aliasSpan; }
    IQueryAnalysis* piGetNestedQuery() const override;

    // Null when there is no such column.
    const SourceColumn* pFindColumn(TextView columnName) const;

    CNatString name;
    CNatString alias;
    QuerySpan span;
    QuerySpan aliasSpan;
    std::unique_ptr<Statement> nested;

    HostRef<ITableDesc> table;
    std::vector<SourceColumn> columns;
};

struct SelectEntry final : QueryPart<ISelectEntry> {
    using QueryPart::QueryPart;

    void GetSpan(QuerySpan* out) const override { *out = node->Extent(); }
    const char16_t* pszGetName() const override { return name.psz(); }
    const char16_t* pszGetColumnName() const override {
        return (bIsColumn() ? node->column.name : name).psz();
    }
    uint32_t nGetSize() const override { return Shape().size; }
    HostItemType nGetItemType() const override { return Shape().type; }
    SelectEntryKind nGetKind() const override;
    IQueryNode* piGetExpression() const override;
    const char16_t* pszGetTableName() const override { return node->column.table.psz(); }
    Bool32 bIsUpdatable() const override { return node->column.item && node->column.item->bIsWritable(); }

    // A column of a table, and not the name of another entry.
    bool bIsColumn() const { return node->kind == NodeKind::Column && !node->column.table.empty(); }
    ItemShape Shape() const;

    NodePtr node;  // for a "*" that is not yet expanded, a column without a name
    CNatString alias;
    CNatString name;
};

struct GroupByEntry final : IGroupByEntry {
    const char16_t* pszGetColumnName() const override {
        return selected ? nullptr : node->pszGetColumnName();
    }
    const char16_t* pszGetTableName() const override { return selected ? nullptr : node->pszGetTableName(); }
    const char16_t* pszGetAlternativeName() const override {
        return selected ? selected->name.psz() : nullptr;
    }
    void GetSpan(QuerySpan* out) const override { *out = node->Extent(); }

    NodePtr node;
    const SelectEntry* selected = nullptr;
};

struct OrderByEntry final : QueryPart<IOrderByEntry> {
    using QueryPart::QueryPart;

    void GetSpan(QuerySpan* out) const override { *out = node->Extent(); }
    int32_t nGetSelectIndex() const override { return selectIndex; }
    Bool32 bIsDescending() const override { return descending; }
    void GetDirectionSpan(QuerySpan* out) const override { *out = directionSpan; }

    NodePtr node;
    int32_t selectIndex = kNotSelected;
    bool descending = false;
    QuerySpan directionSpan;
};

struct Assignment final : IAssignmentEntry {
    IQueryNode* piGetColumn() const override;
    IQueryNode* piGetValue() const override;

    NodePtr column;
    NodePtr value;
};

// A statement, a nested query or a bare condition.
struct Statement final : QueryPart<IQueryAnalysis>, IQueryItems {
    template <class Entry>
    using List = std::vector<std::unique_ptr<Entry>>;

    explicit Statement(Query& whole);

    void GetClauseSpan(QueryClause clause, QuerySpan* out) const override;
    IQueryOwner* piGetOwner() const override { return &owner; }
    IQueryParameters* piGetParameters() const override;
    const CNatTypedValue* pNextListedValue(QueryCursor* cursor) const override;
    const char16_t* pszGetText() const override;
    IQueryItems* piGetItems() const override;
    IQueryNode* piGetWhere() const override;
    Bool32 bIsCompatible(int32_t module, int32_t requiredVersion, int32_t* version) const override;
    IItemDesc* piFindColumn(const char16_t* table, const char16_t* column) const override;
    IItemDesc* piGetEntryColumn(const ISelectEntry* entry) const override;
    ITableDesc* piFindTable(const char16_t* name) const override;
    ITableDesc* piGetEntryTable(const IFromEntry* entry) const override;
    QueryKind nGetKind() const override { return kind; }
    IQueryNode* piGetHaving() const override;
    void GetSqlTableName(const char16_t* name, char16_t* sqlName, uint32_t capacity) const override;

    ISelectEntry* piNextSelectEntry(QueryCursor* cursor) const override;
    IQueryNode* piNextJoinCondition(QueryCursor* cursor) const override;
    uint32_t nGetGroupByCount() const override { return static_cast<uint32_t>(groupBy.size()); }
    IFromEntry* piNextFromEntry(QueryCursor* cursor) const override;
    IOrderByEntry* piNextOrderByEntry(QueryCursor* cursor) const override;
    IGroupByEntry* piNextGroupByEntry(QueryCursor* cursor) const override;
    IAssignmentEntry* piNextUpdateEntry(QueryCursor* cursor) const override;
    IAssignmentEntry* piNextInsertEntry(QueryCursor* cursor) const override;

    // The table that `alias` stands for, here or in a query around this one; null when there is none.
    const FromEntry* pFindSource(TextView alias) const;

    Query& query;
    const Statement* outer = nullptr;
    QueryKind kind = QueryKind::Other;
    bool analysed = true;
    std::map<QueryClause, QuerySpan> clauses;

    List<SelectEntry> select;  // or the column list of an INSERT
    List<FromEntry> from;
    List<Node> joinConditions;
    NodePtr where;
    List<GroupByEntry> groupBy;
    NodePtr having;
    List<OrderByEntry> orderBy;
    List<Assignment> assignments;
    size_t valuesInRow = 0;  // of an INSERT with VALUES

    std::vector<CNatTypedValue> listedValues;
};

}  // namespace zdoldb::host
