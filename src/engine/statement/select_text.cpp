// The texts that read: the SELECT of a browse with its ORDER BY, and the count.
#include <optional>

#include "engine/file/data_file.h"
#include "engine/statement/statement_text.h"
#include "sql/scanner.h"

namespace zdoldb {
namespace {

// Writes one text into `m_sql`, from start to end. The condition is built apart in `m_where`
// first, because it has to go into the middle of the text, and the ORDER BY comes last because it
// depends on what was written before it.
class SelectWriter {
public:
    SelectWriter(const CNatStatement& statement, CNatSqlText& sql, CNatErrorInfo* error)
        : m_statement(statement),
          m_file(statement.File()),
          m_connection(statement.Connection()),
          m_query(m_file.pGetQuerySnapshot()),
          m_sql(sql),
          m_where(statement.piNewTextBuilder()),
          m_error(error) {
        m_sql.SetStatementKind(StatementKind::Select);
    }

    bool bWriteSelect(const SelectRequest& request) {
        // A query that runs as written gets no ORDER BY here, whatever order was requested.
        if (m_file.bRunsQueryAsWritten()) return bWriteRawSelect(request);
        if (!bWriteCondition(request.rows, ItemScope::InsideQuery)) return false;
        if (!(m_query ? bWriteQuery() : bWriteTableSelect(request.options))) return false;
        return !request.order || bWriteSortClause(request);
    }

    bool bWriteCount(RowSelection rows) {
        m_sql.AppendSqlText(u"SELECT ");
        m_sql.AddCountSelectList();
        if (!m_file.bIsQueryBased())
            return bWriteCondition(rows, ItemScope::InsideQuery) && bWriteFromTable();

        m_sql.AppendSqlText(u" FROM ");
        // Where the dialect allows it, the condition goes into the sub-query itself. A query that
        // runs as written cannot take it in, so there it follows the sub-query.
        if (m_connection.Dbms().filtersInsideSubquery && !m_file.bRunsQueryAsWritten()) {
            if (!bWriteCondition(rows, ItemScope::InsideQuery)) return false;
            m_sql.AppendSqlText(u"(");
            if (!bAppendInnerQuery(m_where.get())) return false;
            m_sql.AppendSqlText(u")");
            return true;
        }
        return bWriteCondition(rows, ItemScope::OutsideQuery) && bWriteSubquery();
    }

private:
    // The scope must match the place where the condition will stand: InsideQuery when it is merged
    // into the query or the table's SELECT, OutsideQuery when it follows a sub-query.
    bool bWriteCondition(RowSelection rows, ItemScope scope) {
        m_where->SetItemScope(scope);
        return bAppendFilterSql(*m_where, rows.keyFilter, rows.filter, m_statement.nGetEmptyValues(),
                                m_error);
    }

    void AppendWhere() {
        if (m_where->bIsEmpty()) return;
        m_sql.AppendSqlText(u" WHERE ");
        m_sql.AppendDialect(*m_where);
        // The sort clause asks `m_sql` for these items later, so they must be handed over before
        // it is written.
        m_sql.SetConditionItems(m_where->GetConditionItems());
    }

    void AppendSelectWord(ReadOptions options) {
        const auto identifying = HostRef<IItemDesc>::Adopt(m_file.piGetTableDesc()->piGetIdentifyingItem());
        // With a unique identifying item no two rows can be equal, so DISTINCT would only cost
        // time.
        const bool distinct =
            options.has(ReadOption::Distinct) && identifying && !identifying->bIsUniqueKey();
        m_sql.AppendSqlText(distinct ? u"SELECT DISTINCT " : u"SELECT ");
    }

    bool bWriteTableSelect(ReadOptions options) {
        AppendSelectWord(options);
        return m_sql.bAddSelectColumns(m_file.Record(), m_error) && bWriteFromTable();
    }

    bool bWriteFromTable() {
        CNatString table;
        if (!m_file.bGetQuotedTableName(table, m_error)) return false;
        m_sql.AppendSqlText(u" FROM " + table);
        m_sql.AppendRecordLockClause();
        AppendWhere();
        return true;
    }

    bool bWriteQuery() {
        for (CNatColumnValue* column : m_file.Record().FieldColumns()) m_sql.AddSelectEntry(*column);
        // The query's own ORDER BY is dropped here, since bWriteSortClause puts it back where it
        // is wanted.
        return m_sql.bTranslateQuery(*m_query, {.keepOrderBy = false, .extraCondition = m_where.get()},
                                     m_error);
    }

    bool bWriteRawSelect(const SelectRequest& request) {
        if (!bWriteCondition(request.rows, ItemScope::OutsideQuery)) return false;
        // Without a condition the text goes out unwrapped. Otherwise it becomes SELECT * FROM
        // (query) WHERE condition.
        if (m_where->bIsEmpty()) return m_file.bAppendRawQuery(m_sql, m_error);
        AppendSelectWord(request.options);
        m_sql.AppendSqlText(u"* FROM ");
        return bWriteSubquery();
    }

    bool bWriteSubquery() {
        // Only a SELECT can stand in parentheses after FROM, so any other query is refused before
        // something is appended for it.
        if (!m_connection.bSupportsQueryAsSubquery() || (m_query && !m_query->bIsSelect())) {
            const Failure refusal(Err::SubqueryNotSupported, m_file.pszGetTableName());
            return m_statement.Describe(refusal, Unit::Statement, Site{1}).bReport(m_error);
        }
        m_sql.AppendSqlText(u" (");
        if (!bAppendInnerQuery(nullptr)) return false;
        m_sql.AppendSqlText(u")");
        // Some databases demand a name for a sub-query in FROM.
        if (m_connection.Dbms().namesSubquery) m_sql.AppendSqlText(u" ZD_SUBQUERY");
        AppendWhere();
        return true;
    }

    // A sub-query keeps its order only when a row limit depends on it.
    bool bAppendInnerQuery(const CNatSqlText* condition) {
        if (!m_query) return m_file.bAppendRawQuery(m_sql, m_error);
        const QueryRewrite how{.treeMode = m_file.bRunsQueryAsWritten(),
                               .keepOrderBy = m_file.bQueryHasLimit(),
                               .extraCondition = condition};
        return m_sql.bTranslateQuery(*m_query, how, m_error);
    }

    // Reversing the order of a query with a row limit would give other rows.
    bool bWriteSortClause(const SelectRequest& request) {
        const bool backwards = request.backwards && !m_file.bQueryHasLimit();
        // The limit has to be cut off before anything is appended, or the ORDER BY would land
        // behind it.
        const CNatString limit = CutLimitClause();

        std::span<const SortItem> items = request.order->DecidingItems(m_sql.GetConditionItems());
        TextView separator = u"\r\nORDER BY ";
        if (request.options.has(ReadOption::ForwardOnly) && request.browseItem) {
            items = request.order->LeadingItems();
        }
        // The query's own ORDER BY takes the place of the leading items, so these are skipped:
        // with two leading items out of three, only the third is added after a comma. `items` must
        // therefore begin with the leading items, as subspan does not check its offset.
        if (request.ownOrder && m_query && !m_query->OrderByEntries().empty()) {
            if (!m_sql.bAppendOrderBy(backwards ? QueryOrder::Reversed : QueryOrder::AsWritten, m_error)) {
                return false;
            }
            items = items.subspan(request.order->LeadingItems().size());
            separator = u",";
            m_sql.SetReverseOrder(backwards);
        }
        for (const SortItem& item : items) {
            m_sql.AppendSqlText(separator);
            // Columns are named by their position in the select list, which SQL counts from 1:
            // ordinal 2 is written as 3.
            m_sql.AppendSqlText(u" " + IntegerToText(item.column->nGetOrdinal() + 1) + u" ");
            // DESC is written when exactly one of the two holds, so a descending item that is read
            // backwards comes out ascending.
            if (item.descending != backwards) m_sql.AppendSqlText(u" DESC");
            separator = u",";
            m_sql.SetReverseOrder(backwards);
        }
        if (!limit.empty()) AppendLimitClause(limit);
        return true;
    }

    // The LIMIT of a query follows the ORDER BY that is about to be written.
    CNatString CutLimitClause() {
        if (!m_file.bQueryHasLimit()) return {};
        const CNatString& text = m_sql.pszGetOriginalText();
        // The search runs from the end, because an inner sub-query may have a LIMIT of its own.
        const std::optional<TextRange> keyword =
            FindKeywordBackward(text, u"LIMIT", m_connection.nGetBackslash());
        if (!keyword) return {};

        CNatString limit = text.MidFrom(keyword->start);
        // Parameters behind the keyword move with the limit, and their positions become relative
        // to it: with LIMIT at 100, one at 106 gets 6.
        for (const Ref<CNatSqlParameter>& parameter : m_sql.Parameters()) {
            if (parameter->nGetPosition() <= keyword->start) continue;
            m_limitParameters.push_back(parameter);
            parameter->SetPosition(parameter->nGetPosition() - keyword->start);
        }
        // The parameters of the limit are the last ones in the text, so lowering the count drops
        // just these.
        m_sql.TruncateText(keyword->start, m_sql.nGetParameterCount() - m_limitParameters.size());
        return limit;
    }

    void AppendLimitClause(TextView limit) {
        m_sql.AppendSqlText(u" ");
        // The text length is the new start of the limit, so positions are set before the limit is
        // appended. If the text has grown to 131 characters, the parameter with 6 goes to 137.
        for (const Ref<CNatSqlParameter>& parameter : m_limitParameters) {
            parameter->SetPosition(parameter->nGetPosition() + m_sql.nGetTextLength());
            m_sql.AddParameter(parameter);
        }
        m_sql.AppendSqlText(limit);
    }

    const CNatStatement& m_statement;
    const CNatDataFile& m_file;
    const CNatConnection& m_connection;
    // Null when the file has no query snapshot; the table's name or the raw query text is used
    // then.
    CNatDescSnapshot* m_query;
    CNatSqlText& m_sql;
    Ref<CNatSqlText> m_where;
    // Filled by CutLimitClause and emptied into the text by AppendLimitClause, in their old order.
    std::vector<Ref<CNatSqlParameter>> m_limitParameters;
    CNatErrorInfo* m_error;
};

}  // namespace

// Each text needs a new writer, since the condition and the limit's parameters are collected in
// its members.
bool bBuildSelect(const CNatStatement& statement, const SelectRequest& request, CNatSqlText& sql,
                  CNatErrorInfo* error) {
    return SelectWriter(statement, sql, error).bWriteSelect(request);
}

bool bBuildCountSelect(const CNatStatement& statement, RowSelection rows, CNatSqlText& sql,
                       CNatErrorInfo* error) {
    return SelectWriter(statement, sql, error).bWriteCount(rows);
}

}  // namespace zdoldb
