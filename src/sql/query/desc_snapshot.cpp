/*
 * Turns the runtime's analysis of one query into lists at construction, then answers look-ups from
 * them. The constructor fills the lists first and derives the flags, the key entries and the
 * chosen entry afterwards, so the order of its steps matters. The derived pointers borrow from
 * `m_select`, which does not change later. Most questions about names go through `AskRuntime`,
 * which turns a throw into an empty answer.
 */
#include "sql/query/desc_snapshot.h"

#include <algorithm>
#include <array>
#include <new>

#include "core/host_locale.h"
#include "sql/query/node_kinds.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

constexpr uint32_t kSqlTableNameCapacity = 1024;

// The runtime throws where it does not know a name.
template <class Question>
auto AskRuntime(Question question) -> decltype(question()) {
    // Lack of memory is passed on, because an empty answer would claim that the name does not
    // exist. Anything else gives the empty value of the result type, such as a null pointer or an
    // empty string.
    try {
        return question();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return {};
    }
}

// Calls `take` for each entry of one of the runtime's lists.
template <class Entry>
void Walk(const IQueryItems& items, Entry* (IQueryItems::*next)(QueryCursor*) const, auto take) {
    // The runtime advances the cursor itself, and a null entry ends the walk.
    QueryCursor cursor = 0;
    while (Entry* entry = (items.*next)(&cursor)) take(entry);
}

template <class Entry>
Entry* pFindEntry(const std::vector<HostRef<Entry>>& entries, auto matches) {
    const auto found = std::ranges::find_if(entries, [&](const auto& entry) { return matches(*entry); });
    return found == entries.end() ? nullptr : found->get();
}

bool bSameName(const char16_t* name, TextView other) { return bEqualsHost(TextOf(name), other); }

bool bIsColumn(const ISelectEntry& entry) { return entry.nGetKind() == SelectEntryKind::Column; }

// The names are copied into strings of their own while the entry is still there. An entry without
// a column name is known by its alternative name.
CNatItemCopy CopyOf(const IGroupByEntry& entry) {
    CNatItemCopy copy{entry.pszGetTableName(), entry.pszGetColumnName(), {}};
    if (copy.name.empty()) copy.name = entry.pszGetAlternativeName();
    entry.GetSpan(&copy.span);
    return copy;
}

}  // namespace

// `m_text` is only a view of the source's text, so it depends on the reference in `m_source`.
CNatDescSnapshot::CNatDescSnapshot(IQueryAnalysis& source, IQueryOwner* owner, Scope scope)
    : m_source(&source),
      m_owner(owner),
      m_kind(source.nGetKind()),
      m_text(TextOf(source.pszGetText())),
      m_where(NodeRef::Adopt(source.piGetWhere())) {
    if (scope == Scope::WholeQuery) m_having = NodeRef::Adopt(source.piGetHaving());
    if (const IQueryItems* items = source.piGetItems()) TakeEntries(*items, scope);
}

void CNatDescSnapshot::TakeEntries(const IQueryItems& items, Scope scope) {
    Walk(items, &IQueryItems::piNextFromEntry, [&](IFromEntry* entry) { m_from.emplace_back(entry); });
    Walk(items, &IQueryItems::piNextSelectEntry, [&](ISelectEntry* entry) { m_select.emplace_back(entry); });
    Walk(items, &IQueryItems::piNextJoinCondition,
         [&](IQueryNode* condition) { m_joinConditions.push_back(NodeRef::Adopt(condition)); });

    // These are plain pointers without a reference of their own, so they too rely on `m_source`.
    // Other kinds of query leave the list empty.
    const auto keepAssignment = [&](IAssignmentEntry* entry) { m_assignments.push_back(entry); };
    if (m_kind == QueryKind::Update) Walk(items, &IQueryItems::piNextUpdateEntry, keepAssignment);
    if (m_kind == QueryKind::Insert) Walk(items, &IQueryItems::piNextInsertEntry, keepAssignment);

    ExamineSelectEntries();
    // A key of one table does not identify the rows of a join: a customer with three orders
    // appears three times. With any other number of tables the key entries stay null.
    if (m_from.size() == 1) ChooseKeyEntries();
    if (scope == Scope::WholeQuery) TakeSortEntries(items);

    // The first entry that is not null wins. Without ORDER BY and with no unique key, a key at
    // index 2 that is unique where not NULL is taken before a duplicate key at index 0. An empty
    // select list leaves null.
    for (ISelectEntry* entry :
         {m_firstOrderByEntry, m_uniqueKeyEntry, m_keyEntry, m_duplicateKeyEntry, pGetList2Entry(0)}) {
        if (!m_chosenEntry) m_chosenEntry = entry;
    }
}

void CNatDescSnapshot::TakeSortEntries(const IQueryItems& items) {
    if (items.nGetGroupByCount() > 0) {
        Walk(items, &IQueryItems::piNextGroupByEntry,
             [&](IGroupByEntry* entry) { m_groupBy.push_back(CopyOf(*entry)); });
    }
    Walk(items, &IQueryItems::piNextOrderByEntry,
         [&](IOrderByEntry* entry) { m_orderBy.emplace_back(entry); });
    // The index refers to `m_select`, which must be filled by now. An index outside it gives null,
    // and the choice then falls to the keys.
    if (!m_orderBy.empty()) m_firstOrderByEntry = pGetList2Entry(m_orderBy.front()->nGetSelectIndex());
}

void CNatDescSnapshot::ExamineSelectEntries() {
    for (const auto& entry : m_select) {
        // Tested before plain columns are skipped, since a column can be read-only as well.
        if (!entry->bIsUpdatable()) m_hasNonUpdatable = true;
        if (bIsColumn(*entry)) continue;
        const auto expression = NodeRef::Adopt(entry->piGetExpression());
        if (bIsAggregateNodeKind(nKindOf(expression.get()))) m_hasAggregate = true;
    }
}

// One part of a composite key identifies nothing, so such columns are passed over. A unique key
// ends the search and replaces a weaker `m_keyEntry` found earlier; otherwise the first of each
// sort is kept.
void CNatDescSnapshot::ChooseKeyEntries() {
    for (const auto& entry : m_select) {
        const HostRef<IItemDesc> column = piGetItemDescription(*entry);
        if (!column || column->bIsCompositeKey()) continue;

        if (bIsUniqueKeyItem(*column)) {
            m_uniqueKeyEntry = m_keyEntry = entry.get();
            return;
        }
        if (!m_keyEntry && column->bIsUniqueKey()) m_keyEntry = entry.get();
        if (!m_duplicateKeyEntry && column->bIsDuplicateKey()) m_duplicateKeyEntry = entry.get();
    }
}

// Not wrapped in `AskRuntime`, so what the runtime throws here reaches the caller.
QuerySpan CNatDescSnapshot::ClauseSpan(QueryClause clause) const {
    QuerySpan span;
    m_source->GetClauseSpan(clause, &span);
    return span;
}

ISelectEntry* CNatDescSnapshot::pGetList2Entry(int32_t index) const {
    return index >= 0 && index < std::ssize(m_select) ? m_select[index].get() : nullptr;
}

ISelectEntry* CNatDescSnapshot::pFindList2EntryByName(TextView name) const {
    return pFindEntry(m_select,
                      [&](const ISelectEntry& entry) { return bSameName(entry.pszGetName(), name); });
}

// In `SELECT Net AS Price, T.Price AS Gross`, a bare `Price` means the first entry, by its alias,
// while `T.Price` means the second, by column and table. One throw ends the whole search with
// null.
ISelectEntry* CNatDescSnapshot::piFindSourceItem(TextView tableName, TextView columnName) const {
    return AskRuntime([&] {
        // An alias hides a column of the same name.
        if (ISelectEntry* named = tableName.empty() ? pFindList2EntryByName(columnName) : nullptr)
            return named;
        return pFindEntry(m_select, [&](const ISelectEntry& entry) {
            if (!bSameName(entry.pszGetColumnName(), columnName)) return false;
            return tableName.empty() || (bIsColumn(entry) && bSameName(entry.pszGetTableName(), tableName));
        });
    });
}

TextView CNatDescSnapshot::pszGetChosenItemText() const {
    return m_firstOrderByEntry ? TextOf(m_firstOrderByEntry->pszGetName()) : TextView();
}

IOrderByEntry* CNatDescSnapshot::pFindList4EntryForItem(const ISqlColumn& column) const {
    const IItemDesc& item = column.Item();
    // An item matches by its name in the result, or by its column and table when the names differ.
    // The entry's table passes through `QualifierOf` first, so that a table is compared by its
    // database name and an alias as it stands.
    return pFindEntry(m_orderBy, [&](const IOrderByEntry& order) {
        const ISelectEntry* entry = pGetList2Entry(order.nGetSelectIndex());
        if (!entry) return false;
        if (bSameName(entry->pszGetName(), item.pszGetName())) return true;
        return bIsColumn(*entry) && bSameName(entry->pszGetColumnName(), SqlNameOf(item)) &&
               bSameName(item.pszGetTableName(), QualifierOf(TextOf(entry->pszGetTableName())));
    });
}

HostRef<IItemDesc> CNatDescSnapshot::piGetItemDescription(const ISelectEntry& entry) const {
    if (!bIsColumn(entry)) return nullptr;
    return HostRef<IItemDesc>::Adopt(AskRuntime([&] { return m_source->piGetEntryColumn(&entry); }));
}

// Without `m_uniqueKeyEntry` the query may be a join, where even a unique column repeats. The test
// asks about the column, not the chosen entry, so a key selected twice counts both times.
bool CNatDescSnapshot::bIsUniqueKeyEntry(const ISelectEntry& entry) const {
    if (!m_uniqueKeyEntry) return false;
    const HostRef<IItemDesc> column = piGetItemDescription(entry);
    return column && bIsUniqueKeyItem(*column);
}

bool CNatDescSnapshot::bIsSecondKeyEntry(const ISelectEntry& entry) const {
    if (!m_keyEntry) return false;
    const HostRef<IItemDesc> column = piGetItemDescription(entry);
    return column && column->bIsUniqueKey();
}

bool CNatDescSnapshot::bSelectsLongItem(const ISqlColumn& column) const {
    const ISelectEntry* entry = pFindList2EntryByName(column.Item().pszGetName());
    if (!entry) return false;
    if (bIsColumn(*entry)) return column.Item().bIsMemo();
    const auto expression = NodeRef::Adopt(entry->piGetExpression());
    return expression && bExpressionUsesLongItem(*expression);
}

// With `FROM Customer C` this holds for `C`. An alias equal to its table's name does not count, so
// that `QualifierOf` still resolves it.
bool CNatDescSnapshot::bIsAliasOfOtherTable(TextView name) const {
    const IFromEntry* source =
        pFindEntry(m_from, [&](const IFromEntry& entry) { return bSameName(entry.pszGetAlias(), name); });
    return source && !bSameName(source->pszGetTableName(), name);
}

ITableDesc* CNatDescSnapshot::pAskSourceByName(TextView name) const {
    return AskRuntime([&] { return m_source->piFindTable(CNatString(name).psz()); });
}

HostRef<IItemDesc> CNatDescSnapshot::piFindColumn(TextView tableName, TextView columnName) const {
    // Copies end in a zero, which a view need not do, and they outlive the call. A null table name
    // stands for any table.
    const CNatString table(tableName);
    const CNatString column(columnName);
    return HostRef<IItemDesc>::Adopt(AskRuntime(
        [&] { return m_source->piFindColumn(table.empty() ? nullptr : table.psz(), column.psz()); }));
}

CNatString CNatDescSnapshot::pszResolveName(TextView name) const {
    if (name.empty()) return {};
    return AskRuntime([&] {
        // Zeroed first, so a call that writes nothing leaves an empty name.
        std::array<char16_t, kSqlTableNameCapacity> sqlName{};
        m_source->GetSqlTableName(CNatString(name).psz(), sqlName.data(), kSqlTableNameCapacity);
        return CNatString(TextOf(sqlName.data(), sqlName.size()));
    });
}

// The alias is tested first, as it must stay as written even if a table has that name. Then the
// runtime's answer counts, then the table's description, and at last the name itself.
CNatString CNatDescSnapshot::QualifierOf(TextView name) const {
    if (name.empty() || bIsAliasOfOtherTable(name)) return name;
    if (CNatString resolved = pszResolveName(name); !resolved.empty()) return resolved;
    const ITableDesc* table = pAskSourceByName(name);
    return table ? SqlNameOf(*table) : name;
}

CNatDescSnapshot* CNatDescSnapshot::pGetHeldQuerySnapshot() const {
    return m_record ? m_record->pGetQuerySnapshot() : nullptr;
}

}  // namespace zdoldb
