/*
 * Turns the text of one query into a Statement tree by recursive descent, and notes the span of
 * each clause in the text. The text is read once, left to right, through the shared m_tokens, so
 * each method must leave the reader just after the part it took. ParseStatement picks a method by
 * the first word; ParseSelect also serves nested queries, and calls itself through ParseSource and
 * ParseInsert. Names are stored as written and looked up later by the resolver. ScanRawText is the
 * exception: it builds no tree and collects only parameters and a row limit.
 */
#include "host/query/parser.h"
#include "sql/scanner.h"

namespace zdoldb::host {
namespace {

// With m_depth starting at 0, a hundred levels may be open at once and the next one is refused.
constexpr int kMaxNesting = 100;

// ParseStatement refuses Other, while ScanRawText keeps it, so a raw text may begin with any word.
QueryKind nKindOfFirstWord(const Token& word) {
    if (word.bIs(u"SELECT")) return QueryKind::Select;
    if (word.bIs(u"UPDATE")) return QueryKind::Update;
    if (word.bIs(u"INSERT")) return QueryKind::Insert;
    if (word.bIs(u"DELETE")) return QueryKind::Delete;
    return QueryKind::Other;
}

// The list owns the entry through a unique_ptr, so the returned reference stays good when the list
// grows later. The arguments go through as lvalues, which lets an entry take m_query by reference.
template <class Entry, class... Arguments>
Entry& AddTo(Statement::List<Entry>& list, Arguments&... arguments) {
    return *list.emplace_back(std::make_unique<Entry>(arguments...));
}

}  // namespace

Parser::Nesting::Nesting(Parser& parser) : m_depth(parser.m_depth) {
    // The test comes before the increment. When it throws, the destructor does not run for the
    // unfinished object, so the count must still be as it was.
    if (m_depth == kMaxNesting)
        throw QueryError(u"The query is nested too deeply.", parser.m_tokens.nPosition());
    ++m_depth;
}

std::unique_ptr<Statement> Parser::ParseStatement() {
    const int64_t start = m_tokens.nPosition();
    auto statement = std::make_unique<Statement>(m_query);
    // Peek leaves the word in place, because each of the methods below expects its own keyword
    // first.
    statement->kind = nKindOfFirstWord(m_tokens.Peek());
    switch (statement->kind) {
        // ParseSelect makes its own Statement, which replaces the one above; the other three fill
        // in the one they are given.
        case QueryKind::Select: statement = ParseSelect(); break;
        case QueryKind::Update: ParseUpdate(*statement); break;
        case QueryKind::Insert: ParseInsert(*statement); break;
        case QueryKind::Delete: ParseDelete(*statement); break;
        default: m_tokens.Refuse(u"SELECT, INSERT, UPDATE or DELETE");
    }
    // Taken before the semicolon is accepted, so that "DELETE FROM t;" records a statement without
    // its ";".
    statement->clauses[QueryClause::Statement] = m_tokens.SpanFrom(start);
    m_tokens.bAccept(u";");
    ExpectEnd();
    return statement;
}

// Builds a statement with a single source and a WHERE, so that the resolver can find the
// condition's columns as in any other query. The positions count the space that Query::Condition
// puts in front of the text. A closing semicolon is not accepted here.
std::unique_ptr<Statement> Parser::ParseCondition(TextView tableName) {
    auto statement = std::make_unique<Statement>(m_query);
    FromEntry& table = AddTo(statement->from, m_query);
    table.name = table.alias = tableName;
    statement->where = ParseExpression();
    statement->clauses[QueryClause::Statement] = statement->where->Extent();
    ExpectEnd();
    return statement;
}

std::unique_ptr<Statement> Parser::ScanRawText() {
    auto statement = std::make_unique<Statement>(m_query);
    statement->analysed = false;
    statement->kind = nKindOfFirstWord(m_tokens.Peek());
    while (m_tokens.Peek().kind != Token::Kind::End) {
        const Token& token = m_tokens.Take();
        // Called for its effect on the query: it lists the marker and throws if the name has no
        // value. Taking the tokens in order keeps the parameters in text order.
        if (token.kind == Token::Kind::Parameter) m_query.AddParameter(token);
    }
    // Both words share one clause, so LIMIT wins when the text has both.
    for (TextView keyword : {u"TOP", u"LIMIT"}) {
        if (const auto found = FindKeyword(m_query.Text(), keyword, Backslash::Ordinary)) {
            // A span includes its last character, hence the - 1: a find from 10 to 15 is stored as
            // 10 to 14, five characters.
            statement->clauses[QueryClause::RowLimit] = {static_cast<int64_t>(found->start),
                                                         static_cast<int64_t>(found->end) - 1};
        }
    }
    return statement;
}

void Parser::ExpectEnd() {
    if (m_tokens.Peek().kind != Token::Kind::End) m_tokens.Refuse(u"The end of the query");
}

// Reads the clause that starts with `keyword`, when it comes next.
template <class Body>
void Parser::ParseClause(Statement& statement, QueryClause clause, TextView keyword, Body body) {
    // Read before the keyword is accepted, so that the clause's span includes the keyword. Without
    // the keyword nothing is taken and the clause's span stays as it was.
    const int64_t start = m_tokens.nPosition();
    if (!m_tokens.bAccept(keyword)) return;
    body();
    statement.clauses[clause] = m_tokens.SpanFrom(start);
}

std::unique_ptr<Statement> Parser::ParseSelect() {
    // Has to be a named object: it holds its level until this SELECT is finished. Queries nested
    // in one another add up, while those that stand side by side do not.
    const Nesting nesting(*this);
    auto owned = std::make_unique<Statement>(m_query);
    Statement& select = *owned;
    // Set here because a nested SELECT does not pass through ParseStatement.
    select.kind = QueryKind::Select;

    const int64_t start = m_tokens.nPosition();
    m_tokens.Expect(u"SELECT");
    if (!m_tokens.bAccept(u"DISTINCT")) m_tokens.bAccept(u"ALL");
    // TOP is a keyword only in front of a number. In "SELECT top, id" the token at Peek(1) is a
    // comma, so top is read as a select entry.
    if (m_tokens.Peek(1).kind == Token::Kind::Number) {
        ParseClause(select, QueryClause::RowLimit, u"TOP", [&] { ParseRowCount(); });
    }

    // Starts after DISTINCT and TOP, so the span of the list holds the entries alone.
    const int64_t listStart = m_tokens.nPosition();
    do ParseSelectEntry(select);
    while (m_tokens.bAccept(u","));
    select.clauses[QueryClause::SelectList] = m_tokens.SpanFrom(listStart);

    // The clauses are optional but their order is fixed. One that comes too late is left unread,
    // and then refused by ExpectEnd, or by the expected ")" after a nested source.
    ParseClause(select, QueryClause::From, u"FROM", [&] { ParseSources(select); });
    ParseWhere(select);
    ParseClause(select, QueryClause::GroupBy, u"GROUP", [&] {
        m_tokens.Expect(u"BY");
        do AddTo(select.groupBy).node = ParseExpression();
        while (m_tokens.bAccept(u","));
    });
    ParseClause(select, QueryClause::Having, u"HAVING", [&] { select.having = ParseExpression(); });
    ParseClause(select, QueryClause::OrderBy, u"ORDER", [&] {
        m_tokens.Expect(u"BY");
        do ParseOrderByEntry(select);
        while (m_tokens.bAccept(u","));
    });
    // Takes "LIMIT 10", "LIMIT 10, 20" and "LIMIT 10 OFFSET 20". It writes to the same clause as
    // TOP, so it replaces that span if both are present.
    ParseClause(select, QueryClause::RowLimit, u"LIMIT", [&] {
        ParseRowCount();
        if (m_tokens.bAccept(u",") || m_tokens.bAccept(u"OFFSET")) ParseRowCount();
    });

    select.clauses[QueryClause::Statement] = m_tokens.SpanFrom(start);
    return owned;
}

void Parser::ParseRowCount() {
    const Token::Kind kind = m_tokens.Peek().kind;
    if (kind != Token::Kind::Number && kind != Token::Kind::Parameter) m_tokens.Refuse(u"A number of rows");
    // The node is dropped. What the statement keeps of the row count is the span of its clause.
    ParseValue();
}

void Parser::ParseSelectEntry(Statement& statement) {
    SelectEntry& entry = AddTo(statement.select, m_query);
    // Three tokens tell the forms apart: "c.*" has "." and "*" after the name, whereas "price * 2"
    // has "*" at Peek(1) and is an expression.
    const bool starOfTable = m_tokens.Peek(1).bIs(u".") && m_tokens.Peek(2).bIs(u"*");
    if (!starOfTable && !m_tokens.Peek().bIs(u"*")) {
        entry.node = ParseExpression();
        if (m_tokens.bAccept(u"AS") || m_tokens.Peek().bIsName()) entry.alias = m_tokens.TakeName();
        return;
    }

    // A star is a Column node whose name stays empty. ResolveSelectList recognises it by that and
    // puts the real columns in its place.
    NodePtr star = Begin(NodeKind::Column);
    if (starOfTable) {
        star->column.table = m_tokens.TakeName();
        m_tokens.Expect(u".");
    }
    m_tokens.Expect(u"*");
    entry.node = Finish(std::move(star));
}

void Parser::ParseSources(Statement& statement) {
    ParseSource(statement);
    while (m_tokens.bAccept(u",") || bAcceptJoin()) {
        ParseSource(statement);
        // ON is optional after any further source, even one that follows a comma. The condition is
        // kept in one list for the statement, with no link to its source.
        if (m_tokens.bAccept(u"ON")) statement.joinConditions.push_back(ParseExpression());
    }
}

// Once a side is taken, JOIN must follow, or the query is refused. Which side it was is not kept.
bool Parser::bAcceptJoin() {
    for (TextView side : {u"INNER", u"CROSS", u"LEFT", u"RIGHT", u"FULL"}) {
        if (!m_tokens.bAccept(side)) continue;
        m_tokens.bAccept(u"OUTER");
        m_tokens.Expect(u"JOIN");
        return true;
    }
    return m_tokens.bAccept(u"JOIN");
}

void Parser::ParseSource(Statement& statement) {
    const bool nested = m_tokens.bAccept(u"(");
    FromEntry& entry = nested ? AddTo(statement.from, m_query) : ParseTable(statement);
    if (nested) {
        entry.nested = ParseSelect();
        // The span of a nested source is its SELECT without the brackets.
        entry.span = entry.nested->clauses[QueryClause::Statement];
        m_tokens.Expect(u")");
    }
    // A nested query has no name of its own, so an alias is required there; for a table it is
    // optional.
    if (m_tokens.bAccept(u"AS") || m_tokens.Peek().bIsName() || nested) {
        entry.aliasSpan = m_tokens.Peek().span;
        entry.alias = m_tokens.TakeName();
    }
}

FromEntry& Parser::ParseTable(Statement& statement) {
    FromEntry& entry = AddTo(statement.from, m_query);
    entry.span = m_tokens.Peek().span;
    // The alias starts as the table's name because the resolver matches a qualifier against the
    // alias alone. When ParseSource reads a written alias, the table's own name no longer
    // qualifies a column.
    entry.name = entry.alias = m_tokens.TakeName();
    return entry;
}

void Parser::ParseWhere(Statement& statement) {
    ParseClause(statement, QueryClause::Where, u"WHERE", [&] { statement.where = ParseExpression(); });
}

void Parser::ParseOrderByEntry(Statement& statement) {
    OrderByEntry& entry = AddTo(statement.orderBy, m_query);
    entry.node = ParseExpression();
    // Looked at before the word is taken. With neither DESC nor ASC the order is ascending and
    // directionSpan is left unset.
    entry.descending = m_tokens.Peek().bIs(u"DESC");
    if (entry.descending || m_tokens.Peek().bIs(u"ASC")) entry.directionSpan = m_tokens.Take().span;
}

void Parser::ParseUpdate(Statement& statement) {
    m_tokens.Expect(u"UPDATE");
    ParseTable(statement);
    m_tokens.Expect(u"SET");
    do {
        Assignment& assignment = AddTo(statement.assignments);
        assignment.column = ParseColumn();
        m_tokens.Expect(u"=");
        assignment.value = ParseExpression();
    } while (m_tokens.bAccept(u","));
    ParseWhere(statement);
}

void Parser::ParseInsert(Statement& statement) {
    m_tokens.Expect(u"INSERT");
    m_tokens.Expect(u"INTO");
    ParseTable(statement);

    if (m_tokens.bAccept(u"(")) {
        const int64_t listStart = m_tokens.nPosition();
        // The target columns go into the select list, where ResolveInsertedColumns looks for them.
        // If it is empty, all columns of the table are meant.
        do AddTo(statement.select, m_query).node = ParseColumn();
        while (m_tokens.bAccept(u","));
        statement.clauses[QueryClause::SelectList] = m_tokens.SpanFrom(listStart);
        m_tokens.Expect(u")");
    }

    if (m_tokens.bAccept(u"VALUES")) {
        do ParseInsertedRow(statement);
        while (m_tokens.bAccept(u","));
        return;
    }
    // INSERT with a SELECT becomes a single assignment whose value is the whole subquery.
    // valuesInRow is left alone, and the resolver compares the count only when it is not 0.
    NodePtr rows = Begin(NodeKind::Subquery);
    rows->nested = ParseSelect();
    AddTo(statement.assignments).value = Finish(std::move(rows));
}

// Rows are stored flat, one after the other: "(1, 2), (3, 4)" gives four assignments and
// valuesInRow 2. For the second row before is 2 and count is 4 - 2 = 2, which matches. The first
// row, where before is 0, sets the width.
void Parser::ParseInsertedRow(Statement& statement) {
    const size_t before = statement.assignments.size();
    m_tokens.Expect(u"(");
    do AddTo(statement.assignments).value = ParseExpression();
    while (m_tokens.bAccept(u","));

    const size_t count = statement.assignments.size() - before;
    if (before > 0 && count != statement.valuesInRow) {
        throw QueryError(u"The rows do not have the same number of values.", m_tokens.nPosition());
    }
    statement.valuesInRow = count;
    m_tokens.Expect(u")");
}

// FROM is required and WHERE is not; as in UPDATE and INSERT, no alias is read after the table.
void Parser::ParseDelete(Statement& statement) {
    m_tokens.Expect(u"DELETE");
    m_tokens.Expect(u"FROM");
    ParseTable(statement);
    ParseWhere(statement);
}

}  // namespace zdoldb::host
