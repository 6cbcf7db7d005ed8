// The builder of one SQL text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "sql/connection.h"
#include "sql/row_limit.h"
#include "sql/select_entry.h"
#include "sql/sql_column.h"
#include "sql/sql_parameter.h"
#include "sql/statement_kind.h"
#include "sql/text_buffer.h"
#include "sql/value_family.h"

namespace zdoldb {

class CNatDescSnapshot;
class CNatSqlText;

// What becomes of the parameters of a text that is appended to another.
enum class ParameterCopy {
    Share,  // both hold them, and their positions move to the new text
    Clone,
};

// How a query of the runtime is written.
struct QueryRewrite {
    // The text stays as it is written, but for its parameters and its ORDER BY.
    bool treeMode = false;

    // Otherwise the caller sorts, and a SELECT loses its ORDER BY. Its row limit always stays, and in
    // tree mode so does the order that a limit depends on.
    bool keepOrderBy = true;

    // Joined to the WHERE of a SELECT by AND, except in tree mode. It gives up its parameters.
    const CNatSqlText* extraCondition = nullptr;
};

// Which way the ORDER BY of a query is written.
enum class QueryOrder { AsWritten, Reversed };

// Where a condition on the items of a query stands.
enum class ItemScope {
    InsideQuery,   // in its WHERE: an item is a column of a table, or an expression
    OutsideQuery,  // around it as a sub-query: an item is a column of the result
};

// Every statement is assembled here as text and parameters, and then translated into the text that the
// connection's database receives. This class writes each parameter as a literal; the provider's
// subclass writes bind markers. Make one with `gpSqlFactory`.
class CNatSqlText : public CNatRefCounted {
public:
    explicit CNatSqlText(CNatConnection& connection);
    ~CNatSqlText() override;

    CNatConnection& Connection() const { return *m_connection; }

    // Forgets the text, the select list and the row limit, and with `Reset` the parameters too.
    // The statement kind, the query and the condition items stay.
    void Reset();
    void ResetKeepingParameters();

    // ---- The assembled text ----

    const CNatString& pszGetOriginalText() const { return m_assembled.pszGetTextW(); }
    size_t nGetTextLength() const { return m_assembled.nLength(); }
    bool bIsEmpty() const { return m_assembled.bIsEmpty(); }

    void AppendSqlText(TextView text);

    // Appends the other's text, parameters and select list.
    void AppendDialect(const CNatSqlText& other, ParameterCopy copy = ParameterCopy::Share);

    // A blank and the connection's clause, when it has one and its server takes one.
    void AppendRecordLockClause();
    void AppendReturningClause(TextView column);

    // Cuts the text to `length`, and keeps the first `parameterCount` parameters. Without a count it
    // drops those from the end that stand at the cut or beyond it.
    void TruncateText(size_t length, std::optional<size_t> parameterCount = std::nullopt);

    // The first brace of an ODBC escape from `start` on, or `kNotFound`.
    static size_t nFindOpenBrace(TextView text, size_t start) { return text.find(u'{', start); }
    static size_t nFindCloseBrace(TextView text, size_t start) { return text.find(u'}', start); }

    // ---- Parameters. They are added in the order of their positions. ----

    std::span<const Ref<CNatSqlParameter>> Parameters() const { return m_parameters; }
    size_t nGetParameterCount() const { return m_parameters.size(); }

    void AddParameter(Ref<CNatSqlParameter> parameter);

    // Both add a parameter at the end of the text, and lend it. The second makes a value object of its
    // own, and answers null when that cannot take the value.
    CNatSqlParameter& AddParameterAtEnd(CNatValue& value, ParameterOptions options = {});
    CNatSqlParameter* pAddValueParameter(const CNatTypedValue& value, ParameterOptions options,
                                         CNatErrorInfo* error);

    // Gives each Named parameter the value that the query's owner has for it now.
    bool bResolveNamedParameters(CNatErrorInfo* error);

    // Whether a provider that cannot bind the `inlined` families needs the value as a literal. Once it
    // needs any, it also needs empty texts and the types that have no family.
    static bool bParameterAsLiteral(const CNatValue& value, ValueFamilies inlined);

    // The text and the values of its parameters, for an error.
    CNatString DumpCursorParameters() const;

    // ---- The select list ----

    std::span<const Ref<CNatSelectEntry>> SelectedColumns() const { return m_selected; }

    // Each writes its entries, with a comma before all but the list's first, and records them.
    bool bAddSelectColumn(ISqlColumn& column, CNatErrorInfo* error);
    bool bAddSelectColumns(const ISqlColumns& columns, CNatErrorInfo* error);
    void AddCountSelectList();

    // Records a column that the text already selects.
    void AddSelectEntry(ISqlColumn& column);

    // ---- What the statement knows of its text ----

    StatementKind nGetStatementKind() const { return m_kind; }
    void SetStatementKind(StatementKind kind) { m_kind = kind; }

    // Whether the SELECT runs against the order of its browse.
    bool bIsReverseOrder() const { return m_reverseOrder; }
    void SetReverseOrder(bool reverse) { m_reverseOrder = reverse; }

    // Only a database that has LIMIT gets it written, and not in tree mode.
    RowLimit GetRowLimit() const { return m_rowLimit; }
    void SetRowLimit(RowLimit limit);

    // Those of the WHERE. Merge those of a condition that is joined to it by AND.
    const ConditionItems& GetConditionItems() const { return m_conditionItems; }
    void SetConditionItems(ConditionItems items) { m_conditionItems = std::move(items); }
    void MergeConditionItems(const ConditionItems& items) {
        m_conditionItems.MergeSet(MergeMode::And, &items);
    }

    // ---- The runtime's queries ----

    // In tree mode the text is a query's own, as it was written, and its row limit is left alone.
    bool bIsTreeMode() const { return m_treeMode; }
    void SetTreeMode(bool on) { m_treeMode = on; }

    // The query that the text is made from, or null. It settles the statement kind: that of a SET in
    // tree mode, and outside it the query's own unless there is one already.
    CNatDescSnapshot* pGetQueryDescription() const { return m_query.get(); }
    void SetQueryDescription(CNatDescSnapshot* query);

    // Appends the whole query in the database's own SQL, and makes it the text's query. Outside tree
    // mode the text ends with its last word, so that it can be bracketed or continued.
    bool bTranslateQuery(CNatDescSnapshot& query, const QueryRewrite& how, CNatErrorInfo* error);

    // Appends the ORDER BY of the text's query on a new line, if it has one, up to the item that
    // makes the order total.
    bool bAppendOrderBy(QueryOrder order, CNatErrorInfo* error);

    // ---- Conditions on the items of a record ----

    void SetItemScope(ItemScope scope) { m_itemScope = scope; }
    ItemScope nGetItemScope() const { return m_itemScope; }

    // Appends a condition of the runtime, without brackets. It should hold the record that it filters.
    bool bAppendDescribedCondition(const CNatDescSnapshot& condition, CNatErrorInfo* error);

    // Sets `text` to what stands for a column on the left of `comparison`: its quoted name, qualified or
    // replaced by its bracketed expression when the record is that of `query`, which may be null. Where
    // `bIsDatePartItem`, the text gives the column's digits, and the value must be a text too.
    bool bBuildItemReference(CNatString& text, const ISqlColumn& column, const CNatDescSnapshot* query,
                             NodeKind comparison, CNatErrorInfo* error);

    // ---- The translated text ----

    // The text for the database, with the values of the `inlined` families as literals; null on failure.
    // It is kept, whatever is inlined next time, until the text changes or `ClearTranslatedText`.
    const char16_t* pszGetTranslatedSql(ValueFamilies inlined, CNatErrorInfo* error);
    const CNatTextBuffer* pGetTranslatedBuffer(ValueFamilies inlined, CNatErrorInfo* error);
    void ClearTranslatedText();

    // The parameters that the translated text has markers for, in their order.
    std::span<const Ref<CNatItemRef>> BindItems() const { return m_bindItems; }

protected:
    // Writes one parameter that is not a LIKE pattern. Its file is loaded.
    virtual bool bWriteParameterLiteral(CNatSqlParameter& parameter, ValueFamilies inlined,
                                        CNatErrorInfo* error);

    // Writes `marker` in place of the parameter, and records the bind item. Answers its position, from 1.
    uint32_t nAddBindItem(CNatSqlParameter& parameter, TextView marker);

private:
    const IQueryOwner* pGetValueSource() const;
    void AddSelectText(TextView text);

    bool bTranslateSqlText(ValueFamilies inlined, CNatErrorInfo* error);
    void CopyAssembledText(size_t start, size_t end);
    void WriteRowLimit();

    // `position` is where the assembled text goes on after the parameter.
    bool bWriteParameter(CNatSqlParameter& parameter, ValueFamilies inlined, size_t& position,
                         CNatErrorInfo* error);
    bool bWriteLikeParameter(CNatSqlParameter& parameter, size_t& position, CNatErrorInfo* error);
    bool bEscapeLikeText(const CNatSqlParameter& parameter, const CNatTypedValue& pattern, size_t& position,
                         CNatErrorInfo* error);
    void AppendEscapeClause(char16_t escape, TextView literal, size_t& position);

    Ref<CNatConnection> m_connection;
    CNatTextBuffer m_assembled;
    std::vector<Ref<CNatSqlParameter>> m_parameters;
    std::vector<Ref<CNatSelectEntry>> m_selected;

    StatementKind m_kind = StatementKind::None;
    bool m_reverseOrder = false;
    bool m_treeMode = false;
    RowLimit m_rowLimit;
    ConditionItems m_conditionItems;
    Ref<CNatDescSnapshot> m_query;
    ItemScope m_itemScope = ItemScope::InsideQuery;

    bool m_isTranslated = false;
    CNatTextBuffer m_translated;
    std::vector<Ref<CNatItemRef>> m_bindItems;
};

}  // namespace zdoldb
