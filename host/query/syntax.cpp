/*
 * Answers the library's questions about an analysed query from the tree that the parser and the
 * resolver have filled in. Nodes, nested statements and column descriptions go out with a
 * reference added, while list entries and tables go out as plain pointers. Lists are walked with a
 * cursor that the caller keeps, so several walks can run side by side. Lookups by table name start
 * in `pFindSource`, which climbs from a nested statement to those around it.
 */
#include "host/query/syntax.h"

#include <algorithm>

#include "core/host_locale.h"
#include "host/query/query.h"
#include "host/query/shapes.h"

namespace zdoldb::host {
namespace {

// An object with the reference that its receiver releases.
template <class Object>
Object* piShared(Object* object) {
    // `Detach` gives up the pointer without releasing it, so the count stays one higher. For a
    // part of the query this is the count of the whole query.
    return HostRef<Object>(object).Detach();
}

// The cursor moves just when there is an entry. With two entries, the calls give the first, the
// second and then null, and the cursor rests at 2.
template <class Entry>
Entry* pNext(const Statement::List<Entry>& list, QueryCursor* cursor) {
    return *cursor < list.size() ? list[(*cursor)++].get() : nullptr;
}

}  // namespace

Node::Node(IQueryOwner& query, NodeKind nodeKind) : QueryPart(query), kind(nodeKind) {}
// Defined here because deleting `nested` needs the complete `Statement`, which the header declares
// only after this class.
Node::~Node() = default;

Bool32 Node::bGetValue(CNatTypedValue* out) const {
    *out = *value;
    // The library takes the pattern of a LIKE with its quotes doubled, as a literal spells them.
    if (isPattern && value->hasValue() && bIsPlainWideType(value->type())) {
        // The quotes are doubled in the caller's copy, so the stored value keeps its own text and
        // repeated calls give the same result: it's% goes out as it''s% each time.
        CNatString pattern = value->text();
        pattern.ReplaceAll(u"'", u"''");
        out->SetText(pattern);
    }
    // `out` has been overwritten by now even when the answer is false.
    return kind == NodeKind::Value;
}

IQueryAnalysis* Node::piGetNestedQuery(const char16_t*) const { return piShared(nested.get()); }

// Null past the last argument is what ends a walk with `piNextArgument`, whose cursor moves on
// even then.
IQueryNode* Node::piArgument(size_t index) const {
    return index < arguments.size() ? piShared(arguments[index].get()) : nullptr;
}

FromEntry::FromEntry(IQueryOwner& query) : QueryPart(query) {}
FromEntry::~FromEntry() = default;

IQueryAnalysis* FromEntry::piGetNestedQuery() const { return piShared(nested.get()); }

// The first match wins. The pointer leads into `columns` and lasts only until that vector changes.
const SourceColumn* FromEntry::pFindColumn(TextView columnName) const {
    const auto found = std::ranges::find_if(
        columns, [&](const SourceColumn& column) { return bEqualsHost(column.name, columnName); });
    return found == columns.end() ? nullptr : &*found;
}

SelectEntryKind SelectEntry::nGetKind() const {
    return bIsColumn() ? SelectEntryKind::Column : SelectEntryKind::Expression;
}

IQueryNode* SelectEntry::piGetExpression() const { return bIsColumn() ? nullptr : piShared(node.get()); }

// An item needs some type. The library corrects it once the database has described the result.
ItemShape SelectEntry::Shape() const {
    return node->shape.type == HostItemType::Unknown ? kTextShape : node->shape;
}

IQueryNode* Assignment::piGetColumn() const { return piShared(column.get()); }
IQueryNode* Assignment::piGetValue() const { return piShared(value.get()); }

Statement::Statement(Query& whole) : QueryPart(whole), query(whole) {}

void Statement::GetClauseSpan(QueryClause clause, QuerySpan* out) const {
    const auto found = clauses.find(clause);
    *out = found == clauses.end() ? QuerySpan() : found->second;
}

IQueryParameters* Statement::piGetParameters() const { return &query; }

const CNatTypedValue* Statement::pNextListedValue(QueryCursor* cursor) const {
    return *cursor < listedValues.size() ? &listedValues[(*cursor)++] : nullptr;
}

const char16_t* Statement::pszGetText() const { return query.Text().psz(); }

// Handed out without a new reference, unlike the nodes below. The cast is needed because the
// method is const and the returned interface is not.
IQueryItems* Statement::piGetItems() const { return analysed ? const_cast<Statement*>(this) : nullptr; }

IQueryNode* Statement::piGetWhere() const { return piShared(where.get()); }
IQueryNode* Statement::piGetHaving() const { return piShared(having.get()); }

Bool32 Statement::bIsCompatible(int32_t, int32_t, int32_t* version) const {
    const std::optional<int32_t> own = query.SqlModuleVersion();
    // Without a version of its own, the query leaves `version` untouched.
    if (own) *version = *own;
    return own.has_value();
}

// The statement's own tables come first, so an inner alias hides the same alias of an outer query.
const FromEntry* Statement::pFindSource(TextView alias) const {
    for (const auto& entry : from) {
        if (bEqualsHost(entry->alias, alias)) return entry.get();
    }
    return outer ? outer->pFindSource(alias) : nullptr;
}

IItemDesc* Statement::piFindColumn(const char16_t* table, const char16_t* column) const {
    const auto itemOf = [&](const FromEntry* source) {
        const SourceColumn* found = source ? source->pFindColumn(column) : nullptr;
        return found ? piShared(found->item.get()) : nullptr;
    };
    // A named table settles the search: when it lacks the column, no other table is tried.
    if (table) return itemOf(pFindSource(table));

    // Without a table name, the entries of this statement are tried in order, and those of outer
    // queries are not. A column of a nested query has no item, so the search passes over it.
    for (const auto& entry : from) {
        if (IItemDesc* item = itemOf(entry.get())) return item;
    }
    return nullptr;
}

// The cast is unchecked, so `entry` must be a `SelectEntry`. An expression has no item to give.
IItemDesc* Statement::piGetEntryColumn(const ISelectEntry* entry) const {
    return piShared(static_cast<const SelectEntry*>(entry)->node->column.item.get());
}

ITableDesc* Statement::piFindTable(const char16_t* name) const {
    const FromEntry* source = pFindSource(name);
    if (!source) return query.piFindTable(name);
    // An alias must not pass for a real table. After FROM orders AS customers, the name customers
    // finds the entry but differs from orders, so the answer is null and not the table called
    // customers.
    return bEqualsHost(source->name, name) ? source->table.get() : nullptr;
}

ITableDesc* Statement::piGetEntryTable(const IFromEntry* entry) const {
    return static_cast<const FromEntry*>(entry)->table.get();
}

void Statement::GetSqlTableName(const char16_t* name, char16_t* sqlName, uint32_t capacity) const {
    const ITableDesc* table = piFindTable(name);
    const TextView text = table ? TextOf(table->pszGetSqlTableName()) : TextView();
    // The comparison leaves room for the closing zero: a name of 4 characters needs a capacity of
    // 5. A longer one leaves `sqlName` as it was, and an unknown table gives an empty string.
    if (text.size() < capacity) *std::ranges::copy(text, sqlName).out = u'\0';
}

ISelectEntry* Statement::piNextSelectEntry(QueryCursor* cursor) const { return pNext(select, cursor); }
IFromEntry* Statement::piNextFromEntry(QueryCursor* cursor) const { return pNext(from, cursor); }
IOrderByEntry* Statement::piNextOrderByEntry(QueryCursor* cursor) const { return pNext(orderBy, cursor); }
IGroupByEntry* Statement::piNextGroupByEntry(QueryCursor* cursor) const { return pNext(groupBy, cursor); }

IQueryNode* Statement::piNextJoinCondition(QueryCursor* cursor) const {
    return piShared(pNext(joinConditions, cursor));
}

// UPDATE and INSERT share one list, so the kind decides which of these two methods walks it. The
// other answers null and leaves the cursor alone.
IAssignmentEntry* Statement::piNextUpdateEntry(QueryCursor* cursor) const {
    return kind == QueryKind::Update ? pNext(assignments, cursor) : nullptr;
}

IAssignmentEntry* Statement::piNextInsertEntry(QueryCursor* cursor) const {
    return kind == QueryKind::Insert ? pNext(assignments, cursor) : nullptr;
}

}  // namespace zdoldb::host
