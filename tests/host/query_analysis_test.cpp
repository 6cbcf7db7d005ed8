/*
 * Analyses queries on the sample tables and checks what is recorded about them: where the clauses
 * stand, what the items are called, which columns a condition uses, and what is reported for a
 * faulty query. Results are read through the query's `Analysis()`, so the query is kept for as
 * long as they are in use. Lists are walked with a cursor that starts at 0, until null comes back.
 * Positions count UTF-16 units from 0.
 */
#include <gtest/gtest.h>

#include "tests/support/query_tables.h"
#include "tests/support/services.h"

namespace zdoldb::host {
namespace {

// A span includes its last unit, hence the 1 added: a span from 3 to 8 is 6 units long. An absent
// span gives an empty text, which matches no expected clause.
CNatString TextAt(const Query& query, QuerySpan span) {
    return span.bIsAbsent() ? TextView() : query.Text().Mid(span.start, span.end - span.start + 1);
}

TEST(QueryAnalysis, RecordsWhereEachClauseStands) {
    // The emoji takes two UTF-16 units, so counting characters would shift each later clause by
    // one. The WHERE in the comment must not open a clause, and DISTINCT, the semicolon and the
    // comments stay outside the spans.
    const auto query = AnalyseSample(
        u"SELECT DISTINCT '😀', a /* WHERE */ FROM t JOIN u ON a=u.id WHERE b=1 GROUP BY a HAVING a>(2)\n"
        u"ORDER BY a DESC LIMIT 1, 2; -- the end");
    const std::pair<QueryClause, TextView> kClauses[] = {
        {QueryClause::SelectList, u"'😀', a"},   {QueryClause::From, u"FROM t JOIN u ON a=u.id"},
        {QueryClause::Where, u"WHERE b=1"},     {QueryClause::GroupBy, u"GROUP BY a"},
        {QueryClause::Having, u"HAVING a>(2)"}, {QueryClause::OrderBy, u"ORDER BY a DESC"},
        {QueryClause::RowLimit, u"LIMIT 1, 2"}};
    for (const auto& [clause, text] : kClauses) {
        QuerySpan span;
        query->Analysis().GetClauseSpan(clause, &span);
        EXPECT_EQ(TextAt(*query, span), CNatString(text));
    }
}

TEST(QueryAnalysis, NamesEveryItemOnce) {
    // `u.*` gives "id" and "long name", so `t.id` becomes "id2". The fourth item has no name and
    // gets its place, "Expr4". "Id" differs from "id" only in case, which still counts as taken,
    // so it becomes "Id3".
    const auto query = AnalyseSample(u"SELECT u.*, t.id, a+1, b AS Id FROM t, u");
    CNatString names;
    QueryCursor cursor = 0;
    while (const ISelectEntry* entry = query->Analysis().piGetItems()->piNextSelectEntry(&cursor)) {
        names.AppendSeparated(u",", entry->pszGetName());
    }
    EXPECT_EQ(names, u"id,long name,id2,Expr4,Id3");
}

TEST(QueryAnalysis, ListsTheItemsOfACondition) {
    // Only the columns are listed, not the parameter or the number. Both come out with the table's
    // name and in its own spelling: `name` as "t.name" and `T.ID` as "t.id".
    const auto condition =
        Query::Condition(u"name = {who} OR T.ID > 3", *FindSampleTable(u"t"), SampleValues());
    CNatString names;
    QueryCursor cursor = 0;
    while (const CNatTypedValue* value = condition->Analysis().pNextListedValue(&cursor)) {
        EXPECT_EQ(value->type(), TypeCode::WideText);
        names.AppendSeparated(u",", value->text());
    }
    EXPECT_EQ(names, u"t.name,t.id");
}

// The position is that of the offending word, such as 7 for what follows "SELECT ", or of the
// opening quote when it is never closed. In the deeply nested case the first parenthesis stands at
// 7 and the hundredth at 106, where the analysis gives up with an error instead of recursing
// through all 100,000.
TEST(QueryAnalysis, SaysWhatIsWrongAndWhere) {
    const struct {
        CNatString query;
        TextView message;
        int64_t position;
    } kCases[] = {
        {u"", u"SELECT, INSERT, UPDATE or DELETE is expected at the end of the query.", 0},
        {u"SELECT nope FROM t", u"The column \"nope\" is unknown.", 7},
        {u"SELECT t.a FROM t x", u"The column \"t.a\" is unknown.", 7},
        {u"SELECT a FROM nope", u"The table \"nope\" is unknown.", 14},
        {u"SELECT id FROM t, u", u"The column \"id\" is in several tables.", 7},
        {u"SELECT x.* FROM t", u"\"x.*\" stands for no column.", 7},
        {u"SELECT {nope}", u"The parameter {nope} has no value.", 7},
        {u"SELECT 'it''s", u"A quote is not closed.", 7},
        {u"SELECT (a FROM t", u"\")\" is expected in place of \"FROM\".", 10},
        {u"SELECT a FROM t ORDER BY 2", u"The select list has no item 2.", 25},
        {u"DELETE FROM t; DROP TABLE t", u"The end of the query is expected in place of \"DROP\".", 15},
        {u"INSERT INTO u VALUES (1)", u"The values do not match the columns of \"u\".", 12},
        {u"UPDATE u SET nope=1", u"The column \"nope\" is unknown.", 13},
        {Concat(u"SELECT ", CNatString(100'000, u'(')), u"The query is nested too deeply.", 106},
    };
    for (const auto& c : kCases) {
        try {
            AnalyseSample(c.query);
            // Reached only when a faulty query is accepted. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << ToUtf8(c.query);
        } catch (const QueryError& error) {
            EXPECT_EQ(error.Message(), CNatString(c.message));
            EXPECT_EQ(error.nPosition(), c.position) << ToUtf8(c.message);
        }
    }
}

}  // namespace
}  // namespace zdoldb::host
