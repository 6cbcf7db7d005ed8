// The operations of `CNatSqlText` that write the runtime's queries.

#include "sql/query/expression_translator.h"
#include "sql/query/order_by.h"
#include "sql/query/query_rewriter.h"
#include "sql/sql_text.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

// A closing semicolon or comment would cut off whatever a caller writes after the statement.
int64_t nEndOfWords(const CNatDescSnapshot& query) {
    const QuerySpan statement = query.ClauseSpan(QueryClause::Statement);
    return statement.bIsAbsent() ? std::ssize(query.pszGetQueryText()) : statement.end + 1;
}

// The item of a table has no qualifier, and neither has that of a text that was not analysed.
ItemName NameOfRecordItem(IItemDesc& item, const CNatDescSnapshot* query, ItemScope scope) {
    const ISelectEntry* entry = query ? query->pFindList2EntryByName(item.pszGetName()) : nullptr;
    ItemName name = entry ? NameOfEntry(*query, *entry, scope) : ItemName{{}, SqlNameOf(item), nullptr};
    name.column = &item;
    return name;
}

}  // namespace

bool CNatSqlText::bTranslateQuery(CNatDescSnapshot& query, const QueryRewrite& how, CNatErrorInfo* error) {
    SetTreeMode(how.treeMode);
    SetQueryDescription(&query);

    Rewrite rewrite(*this, error);
    TextPatcher text(rewrite, query);
    QueryRewriter(text, query, how).Run();
    text.CopyTo(how.treeMode ? std::ssize(text.Text()) : nEndOfWords(query));
    return rewrite.bSucceeded();
}

bool CNatSqlText::bAppendOrderBy(QueryOrder order, CNatErrorInfo* error) {
    if (!m_query || m_query->OrderByEntries().empty()) return true;

    Rewrite rewrite(*this, error);
    TextPatcher text(rewrite, *m_query);
    AppendSqlText(kNewLine);
    WriteOrderByClause(text, *m_query, order);
    return rewrite.bSucceeded();
}

bool CNatSqlText::bAppendDescribedCondition(const CNatDescSnapshot& condition, CNatErrorInfo* error) {
    Rewrite rewrite(*this, error);
    TextPatcher text(rewrite, condition);

    const CNatDescSnapshot* filtered = condition.pGetHeldQuerySnapshot();
    ExpressionTranslator translator(text, filtered ? *filtered : condition, ExpressionPlace::Where);
    if (filtered) translator.FilterResult(m_itemScope);
    if (const IQueryNode* where = condition.pGetWhere()) translator.Translate(*where);

    text.CopyTo(nEndOfWords(condition));
    return rewrite.bSucceeded();
}

bool CNatSqlText::bBuildItemReference(CNatString& text, const ISqlColumn& column,
                                      const CNatDescSnapshot* query, NodeKind comparison,
                                      CNatErrorInfo* error) {
    const ItemName item = NameOfRecordItem(column.Item(), query, m_itemScope);
    if (!item.computed) {
        // A name is quoted without writing to this text.
        Rewrite rewrite(*this, error, Numbers::AsWritten);
        text = BuildColumnReference(rewrite, item, ExpressionPlace::Where, comparison);
        return rewrite.bSucceeded();
    }

    // The caller may write the text twice, so it holds no parameter: a plain dialect writes literals.
    CNatSqlText plain(Connection());
    Rewrite rewrite(plain, error, Numbers::AsWritten);
    WriteItemOperand(rewrite, *query, item, ExpressionPlace::Where, comparison);
    const char16_t* sql =
        rewrite.bSucceeded() ? plain.pszGetTranslatedSql(kAllValueFamilies, error) : nullptr;
    text = sql;
    return sql != nullptr;
}

}  // namespace zdoldb
