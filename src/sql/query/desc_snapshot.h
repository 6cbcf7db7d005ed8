// The library's view of one query of the runtime.
#pragma once

#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "sql/sql_column.h"
#include "zdoldb/descriptions.h"
#include "zdoldb/query.h"

namespace zdoldb {

// What the library keeps of a GROUP BY entry, which itself does not outlast the walk.
struct CNatItemCopy {
    CNatString tableName;
    CNatString name;  // the column's, or the select entry's that is meant
    QuerySpan span;
};

// Takes one pass over the runtime's analysis and keeps its entries in lists that can be walked and
// searched many times. It holds the analysis, so whatever it lends lasts as long as it does. Names
// compare as the runtime compares them. A look-up in which the runtime throws finds nothing.
class CNatDescSnapshot final : public CNatRefCounted {
public:
    enum class Scope {
        WholeQuery,
        ConditionOnly,  // without GROUP BY, HAVING and ORDER BY
    };

    // `owner` may be null.
    CNatDescSnapshot(IQueryAnalysis& source, IQueryOwner* owner, Scope scope = Scope::WholeQuery);

    // ---- The query ----

    IQueryAnalysis& Source() const { return *m_source; }
    QueryKind nGetKind() const { return m_kind; }
    bool bIsSelect() const { return m_kind == QueryKind::Select || m_kind == QueryKind::CompoundSelect; }
    TextView pszGetQueryText() const { return m_text; }
    QuerySpan ClauseSpan(QueryClause clause) const;
    bool bHasClause(QueryClause clause) const { return !ClauseSpan(clause).bIsAbsent(); }

    // A SELECT that gives only its first rows, by TOP or by LIMIT.
    bool bQueryHasLimit() const { return bIsSelect() && bHasClause(QueryClause::RowLimit); }

    // Some item is a SUM, a COUNT or the like; some item cannot be written back.
    bool bHasAggregate() const { return m_hasAggregate; }
    bool bHasNonUpdatableEntry() const { return m_hasNonUpdatable; }

    // ---- Its entries, each list in the order of the text ----

    const std::vector<HostRef<IFromEntry>>& FromEntries() const { return m_from; }
    const std::vector<HostRef<ISelectEntry>>& SelectEntries() const { return m_select; }
    const std::vector<HostRef<IQueryNode>>& JoinConditions() const { return m_joinConditions; }
    const std::vector<CNatItemCopy>& GroupByEntries() const { return m_groupBy; }
    const std::vector<HostRef<IOrderByEntry>>& OrderByEntries() const { return m_orderBy; }
    const std::vector<IAssignmentEntry*>& Assignments() const { return m_assignments; }  // UPDATE or INSERT
    IQueryNode* pGetWhere() const { return m_where.get(); }
    IQueryNode* pGetHaving() const { return m_having.get(); }

    // ---- Select entries. Each look-up answers null when there is none. ----

    ISelectEntry* pGetList2Entry(int32_t index) const;
    ISelectEntry* pFindList2EntryByName(TextView name) const;

    // The entry that a column reference means. With a table name, only plain columns are considered.
    ISelectEntry* piFindSourceItem(TextView tableName, TextView columnName) const;

    // The name of the entry that the first ORDER BY item names; empty without one.
    TextView pszGetChosenItemText() const;

    // The entry to sort by when none is asked for: the first ORDER BY item, else the best key of a
    // query on one table, else the first entry.
    ISelectEntry* pGetChosenEntry() const { return m_chosenEntry; }

    // The ORDER BY item that sorts by the column of a result.
    IOrderByEntry* pFindList4EntryForItem(const ISqlColumn& column) const;

    // The description of the table's column behind an entry; null for an expression.
    HostRef<IItemDesc> piGetItemDescription(const ISelectEntry& entry) const;

    // Whether the entry identifies the query's rows; whether it does so among the rows where it is not NULL.
    bool bIsUniqueKeyEntry(const ISelectEntry& entry) const;
    bool bIsSecondKeyEntry(const ISelectEntry& entry) const;

    // Whether the column of a result is a long item, or is computed from one.
    bool bSelectsLongItem(const ISqlColumn& column) const;

    // ---- Tables ----

    // The description of a column; an empty `tableName` means any of the query's tables.
    HostRef<IItemDesc> piFindColumn(TextView tableName, TextView columnName) const;

    // The database's name for a table; empty when the runtime gives none.
    CNatString pszResolveName(TextView name) const;

    // What qualifies a column of that table in the rewritten text, unquoted: an alias as it is, a
    // table by its name in the database.
    CNatString QualifierOf(TextView name) const;

    // ---- The owner, and the record that the result is read into ----

    IQueryOwner* piGetOwner() const { return m_owner.get(); }
    bool bAskOwnerFlag() const { return m_owner && m_owner->bIsPrepared(); }

    void SetHeldObject(ISqlColumns* record) { m_record = record; }
    ISqlColumns* pGetHeldObject() const { return m_record.get(); }

    // For the condition of a filter: the query whose result is filtered, or null for a table.
    CNatDescSnapshot* pGetHeldQuerySnapshot() const;

private:
    void TakeEntries(const IQueryItems& items, Scope scope);
    void TakeSortEntries(const IQueryItems& items);
    void ExamineSelectEntries();
    void ChooseKeyEntries();
    bool bIsAliasOfOtherTable(TextView name) const;
    ITableDesc* pAskSourceByName(TextView name) const;

    HostRef<IQueryAnalysis> m_source;
    HostRef<IQueryOwner> m_owner;
    QueryKind m_kind;
    TextView m_text;

    std::vector<HostRef<IFromEntry>> m_from;
    std::vector<HostRef<ISelectEntry>> m_select;
    std::vector<HostRef<IQueryNode>> m_joinConditions;
    std::vector<CNatItemCopy> m_groupBy;
    std::vector<HostRef<IOrderByEntry>> m_orderBy;
    std::vector<IAssignmentEntry*> m_assignments;
    HostRef<IQueryNode> m_where;
    HostRef<IQueryNode> m_having;

    ISelectEntry* m_chosenEntry = nullptr;
    ISelectEntry* m_firstOrderByEntry = nullptr;
    ISelectEntry* m_uniqueKeyEntry = nullptr;
    ISelectEntry* m_keyEntry = nullptr;  // unique where it is not NULL
    ISelectEntry* m_duplicateKeyEntry = nullptr;

    bool m_hasAggregate = false;
    bool m_hasNonUpdatable = false;

    Ref<ISqlColumns> m_record;
};

}  // namespace zdoldb
