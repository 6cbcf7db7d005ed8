/*
 * Rewrites one statement by collecting patches, each a start position and a function that writes
 * the new piece, and running them in the order of the text. The functions share one patcher: each
 * copies the text up to its piece, writes the replacement and leaves the position behind it.
 * Expressions go to ExpressionTranslator, names to the item name functions and the sort clause to
 * the ORDER BY functions. A nested query gets its own QueryRewriter on the same patcher.
 */
#include "sql/query/query_rewriter.h"

#include <algorithm>

#include "sql/query/expression_translator.h"
#include "sql/query/order_by.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

constexpr int64_t kWhereLength = TextView(u"WHERE").size();

QuerySpan SpanOfToken(const SqlToken& token) { return SpanBetween(token.start, token.end); }

// Where the first thing that an assignment spells out stands. The columns of an INSERT are in its list.
int64_t nStartOfAssignment(const IAssignmentEntry& entry, QueryKind kind) {
    // An UPDATE starts at its target column, which is rewritten as well; other kinds start at the
    // value.
    const auto node = NodeRef::Adopt(kind == QueryKind::Update ? entry.piGetColumn() : entry.piGetValue());
    return node ? ExtentOf(*node).start : 0;
}

}  // namespace

void QueryRewriter::Run() {
    // In tree mode the clauses keep their text, and only the ORDER BY may change.
    if (!m_how.treeMode) AddClausePatches();
    AddOrderByPatch();

    // The patcher copies forwards, so a patch run out of turn would find its text already passed.
    // The stable sort runs patches with the same start in the order they were added. The list is
    // not cleared, so call Run once for each object.
    std::ranges::stable_sort(m_patches, {}, &CNatSqlPatch::start);
    for (const CNatSqlPatch& patch : m_patches) {
        // After the first failure the remaining patches are not run.
        if (m_out.bSucceeded()) patch.regenerate();
    }
}

void QueryRewriter::AddSqlPatch(int64_t start, std::function<void()> regenerate) {
    m_patches.push_back({start, std::move(regenerate)});
}

void QueryRewriter::AddClausePatches() {
    const auto addCondition = [this](const IQueryNode& condition, ExpressionPlace place) {
        // The patches hold references into the snapshot, so it has to stay alive and unchanged
        // until Run is done.
        AddSqlPatch(ExtentOf(condition).start, [this, &condition, place] {
            ExpressionTranslator(m_text, m_query, place).Translate(condition);
        });
    };

    if (!m_query.SelectEntries().empty()) {
        AddSqlPatch(m_query.ClauseSpan(QueryClause::SelectList).start, [this] { RegenerateSelectList(); });
    }
    for (const IAssignmentEntry* entry : m_query.Assignments()) {
        AddSqlPatch(nStartOfAssignment(*entry, m_query.nGetKind()),
                    [this, entry] { RegenerateAssignment(*entry); });
    }
    for (const auto& entry : m_query.FromEntries()) {
        AddSqlPatch(SpanOf(*entry).start, [this, &entry] { RegenerateFromItem(*entry); });
    }
    for (const NodeRef& condition : m_query.JoinConditions()) {
        addCondition(*condition, ExpressionPlace::JoinCondition);
    }
    // RegenerateWhere translates the query's own condition too, so only one of the two patches may
    // be added.
    if (bHasExtraCondition()) {
        AddSqlPatch(nWhereInsertPosition(), [this] { RegenerateWhere(); });
    } else if (const IQueryNode* where = m_query.pGetWhere()) {
        addCondition(*where, ExpressionPlace::Where);
    }
    for (const CNatItemCopy& entry : m_query.GroupByEntries()) {
        AddSqlPatch(entry.span.start, [this, &entry] { RegenerateGroupByItem(entry); });
    }
    if (const IQueryNode* having = m_query.pGetHaving()) addCondition(*having, ExpressionPlace::Having);
}

void QueryRewriter::AddOrderByPatch() {
    const bool limitNeedsOrder = m_how.treeMode && m_query.bQueryHasLimit();
    // The order goes only from a SELECT whose caller does not ask to keep it. In tree mode a row
    // limit keeps it as well, since it decides which rows come back.
    const bool drop = !m_how.keepOrderBy && m_query.bIsSelect() && !limitNeedsOrder;

    if (const QuerySpan clause = m_query.ClauseSpan(QueryClause::OrderBy); !clause.bIsAbsent()) {
        AddSqlPatch(clause.start,
                    [this, clause, drop] { drop ? m_text.Cut(clause) : RegenerateOrderBy(m_text, m_query); });
    } else if (drop && m_how.treeMode) {
        // Without a clause from the analysis the text itself is searched. The start does not
        // matter here, because the search covers the whole text.
        AddSqlPatch(0, [this] { DropUnanalysedOrderBy(m_text); });
    }
}

void QueryRewriter::RegenerateSelectList() {
    if (bExpandStar()) return;

    for (const auto& entry : m_query.SelectEntries()) {
        const QuerySpan span = SpanOf(*entry);
        // An entry without a place in the text has nothing to replace.
        if (span.bIsAbsent()) continue;

        if (entry->nGetKind() == SelectEntryKind::Column) {
            m_text.Replace(span, BuildQualifiedName(*entry));
        } else if (const auto expression = NodeRef::Adopt(entry->piGetExpression())) {
            ExpressionTranslator(m_text, m_query, ExpressionPlace::SelectList).Translate(*expression);
        }
        // Copies what the translator left of the expression, so that the scan for the alias starts
        // right behind the item. After a column there is nothing left to copy.
        m_text.CopyThrough(span);
        QuoteSelectAlias();
    }
}

// Spelling the columns out keeps the result in step with the runtime's description of it.
bool QueryRewriter::bExpandStar() {
    // Only a statement at the very start of the text is expanded. A nested query further on keeps
    // its star.
    if (m_text.nPosition() != 0) return false;
    SqlScanner scanner = m_text.Scan();
    const auto select = scanner.Next();
    const auto star = scanner.Next();
    if (!star || !select->bIsWord(u"SELECT") || !star->bIsSymbol(u'*')) return false;
    // The star must be the whole list, so SELECT *, x is left to the ordinary path.
    if (SpanOfToken(*star) != m_query.ClauseSpan(QueryClause::SelectList)) return false;

    CNatString columns;
    for (const auto& entry : m_query.SelectEntries())
        columns.AppendSeparated(u",", BuildQualifiedName(*entry));
    // With the entries a and b, the star becomes the two quoted names joined by a comma, each
    // qualified in a SELECT.
    m_text.Replace(SpanOfToken(*star), columns);
    return true;
}

void QueryRewriter::QuoteSelectAlias() {
    SqlScanner scanner = m_text.Scan();
    const auto keyword = scanner.Next();
    // Only an alias behind an explicit AS is handled. The scanner reads ahead without moving the
    // patcher, so without AS nothing changes.
    const auto alias = keyword && keyword->bIsWord(u"AS") ? scanner.Next() : std::nullopt;
    if (!alias) return;

    if (alias->kind == SqlToken::Kind::Word) {
        // A quoted alias is unquoted first, below, so that it is not quoted twice. If that fails,
        // it stays as written.
        m_text.Replace(SpanOfToken(*alias), m_out.QuotedName(alias->text));
    } else if (const auto name =
                   alias->kind == SqlToken::Kind::QuotedName ? Unquote(alias->text) : std::nullopt) {
        m_text.Replace(SpanOfToken(*alias), m_out.QuotedName(*name));
    }
}

CNatString QueryRewriter::BuildQualifiedName(const ISelectEntry& entry) {
    const ItemName item = NameOfEntry(m_query, entry, ItemScope::InsideQuery);
    return m_out.QuotedName(item.name, m_query.bIsSelect() ? item.qualifier.view() : TextView());
}

void QueryRewriter::RegenerateFromItem(const IFromEntry& entry) {
    if (const auto nested = HostRef<IQueryAnalysis>::Adopt(entry.piGetNestedQuery())) {
        // The nested rewriter stops after its last patch, so the rest of the entry has to be
        // copied before the alias can be written.
        RewriteNestedQuery(m_text, *nested);
        m_text.CopyThrough(SpanOf(entry));
        RegenerateTableAlias(entry, {});
        return;
    }

    const ITableDesc* table = m_query.Source().piGetEntryTable(&entry);
    // A table without a description keeps its written name and alias.
    if (!table) return;
    CNatString name = m_query.pszResolveName(TextOf(entry.pszGetTableName()));
    if (name.empty()) name = SqlNameOf(*table);

    m_text.Replace(SpanOf(entry), m_out.QuotedName(name));
    RegenerateTableAlias(entry, name);
    // The lock clause has to come after the alias, so it is added last.
    if (m_query.nGetKind() == QueryKind::Select) m_out.Dialect().AppendRecordLockClause();
}

// Some databases take no AS in front of a table's alias, and no alias with a dot in it.
void QueryRewriter::RegenerateTableAlias(const IFromEntry& entry, TextView table) {
    QuerySpan span;
    entry.GetAliasSpan(&span);
    if (span.bIsAbsent()) return;
    const TextView alias = TextOf(entry.pszGetAlias());

    if (m_out.Connection().Dbms().plainTableAliases) {
        // An alias that only repeats the dotted table name is dropped, along with any AS in front
        // of it.
        if (alias == table && alias.find(u'.') != kNotFound) return m_text.SkipThrough(span);

        SqlScanner scanner = m_text.Scan();
        for (auto token = scanner.Next(); token && SpanOfToken(*token).end < span.start;
             token = scanner.Next()) {
            // Cuts from AS up to the unit before the alias, so t AS x becomes t x. The space in
            // front of AS is copied.
            if (token->bIsWord(u"AS")) m_text.Cut({SpanOfToken(*token).start, span.start - 1});
        }
    }
    m_text.Replace(span, m_out.QuotedName(alias));
}

bool QueryRewriter::bHasExtraCondition() const {
    return m_how.extraCondition && !m_how.extraCondition->bIsEmpty();
}

// Right after the last word before it, so that it is in no comment and in front of every later clause.
int64_t QueryRewriter::nWhereInsertPosition() const {
    // The position lies behind the keyword: a WHERE at 20 gives 25. RegenerateWhere can then open
    // a parenthesis around the condition.
    if (m_query.pGetWhere()) return m_query.ClauseSpan(QueryClause::Where).start + kWhereLength;
    // FROM is tried first because it stands later in the text. A clause that ends at 30 gives 31,
    // since spans include their last unit.
    for (QueryClause before : {QueryClause::From, QueryClause::SelectList}) {
        if (m_query.bHasClause(before)) return m_query.ClauseSpan(before).end + 1;
    }
    return static_cast<int64_t>(nEndOfStatement(m_text.Text(), Backslash::Ordinary));
}

void QueryRewriter::RegenerateWhere() {
    const IQueryNode* own = m_query.pGetWhere();
    m_text.CopyTo(nWhereInsertPosition());
    if (own) {
        // The parentheses keep an OR on either side from binding wrongly: a OR b with the extra c
        // becomes WHERE (a OR b) AND (c).
        m_out.Append(u" (");
        ExpressionTranslator(m_text, m_query, ExpressionPlace::Where).Translate(*own);
        m_text.CopyThrough(m_query.ClauseSpan(QueryClause::Where));
    }
    m_out.Append(own ? u") AND (" : u" WHERE ");
    m_out.Dialect().AppendDialect(*m_how.extraCondition);
    m_out.Append(own ? u")" : u" ");
    // bMakesOrderTotal asks the condition items of the dialect, so those of the added condition
    // must be among them.
    m_out.Dialect().MergeConditionItems(m_how.extraCondition->GetConditionItems());
}

void QueryRewriter::RegenerateGroupByItem(const CNatItemCopy& entry) {
    const ItemName item = ResolveItemName(m_query, entry.tableName, entry.name, ItemScope::InsideQuery);
    m_text.Cut(entry.span);
    if (item.computed) {
        // The expression is written out again in full, not as a position as in the ORDER BY.
        TranslateItemExpression(m_out, m_query, *item.computed, ExpressionPlace::GroupBy);
    } else {
        m_out.Append(m_out.QuotedName(item.name, item.qualifier));
    }
}

void QueryRewriter::RegenerateAssignment(const IAssignmentEntry& entry) {
    ExpressionTranslator translator(m_text, m_query, ExpressionPlace::AssignedValue);
    if (const auto target = NodeRef::Adopt(entry.piGetColumn())) {
        if (m_query.nGetKind() == QueryKind::Update) WriteTargetColumn(*target);
        // The translator must know the target column before it translates the value. In an UPDATE
        // the target is also written first, since it stands first in the text.
        translator.AssignTo(
            m_query.piFindColumn(TextOf(target->pszGetTableName()), TextOf(target->pszGetColumnName())));
    }
    if (const auto value = NodeRef::Adopt(entry.piGetValue())) translator.Translate(*value);
}

void QueryRewriter::WriteTargetColumn(const IQueryNode& target) {
    ItemName item = ResolveItemName(m_query, TextOf(target.pszGetTableName()),
                                    TextOf(target.pszGetColumnName()), ItemScope::InsideQuery);
    // Some databases take no table name in front of a column that is set.
    if (m_out.Connection().Dbms().unqualifiedTargets) item.qualifier.Clear();

    m_text.Replace(ExtentOf(target), m_out.QuotedName(item.name, item.qualifier));
    if (target.bIsOuterJoined()) m_out.Append(kOuterJoinMark);
}

void RewriteNestedQuery(TextPatcher& text, IQueryAnalysis& nested) {
    // The snapshot lives until Run returns, which is as long as the patches refer to it.
    const CNatDescSnapshot query(nested, nullptr);
    QueryRewriter(text, query, {.keepOrderBy = query.bQueryHasLimit()}).Run();
}

}  // namespace zdoldb
