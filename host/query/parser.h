// Reads the text of a query into its parts, and records where each one stands.
#pragma once

#include <memory>
#include <span>

#include "host/query/query.h"
#include "host/query/syntax.h"
#include "host/query/tokens.h"

namespace zdoldb::host {

// A recursive descent over the query's text. It looks no name up, and throws a `QueryError` at the
// first token that does not fit.
class Parser {
public:
    explicit Parser(Query& query) : m_query(query), m_tokens(query.Text()) {}

    // Each reads the whole text.
    std::unique_ptr<Statement> ParseStatement();
    std::unique_ptr<Statement> ParseCondition(TextView tableName);
    std::unique_ptr<Statement> ScanRawText();

private:
    struct Operator {
        TextView spelling;
        NodeKind kind;
    };

    // Bounds the recursion, so that a hostile text cannot overflow the stack.
    class Nesting {
    public:
        explicit Nesting(Parser& parser);
        ~Nesting() { --m_depth; }

    private:
        int& m_depth;
    };

    // parse_statement.cpp
    void ExpectEnd();
    template <class Body>
    void ParseClause(Statement& statement, QueryClause clause, TextView keyword, Body body);
    std::unique_ptr<Statement> ParseSelect();
    void ParseRowCount();
    void ParseSelectEntry(Statement& statement);
    void ParseSources(Statement& statement);
    bool bAcceptJoin();
    void ParseSource(Statement& statement);
    FromEntry& ParseTable(Statement& statement);
    void ParseWhere(Statement& statement);
    void ParseOrderByEntry(Statement& statement);
    void ParseUpdate(Statement& statement);
    void ParseInsert(Statement& statement);
    void ParseInsertedRow(Statement& statement);
    void ParseDelete(Statement& statement);

    // parse_expression.cpp, from the loosest operator to the tightest
    NodePtr ParseExpression();
    NodePtr ParseConjunction();
    NodePtr ParseNegation();
    NodePtr ParsePredicate();
    NodePtr ParseLike(NodePtr operand);
    NodePtr ParseBetween(NodePtr operand);
    NodePtr ParseIn(NodePtr operand);
    NodePtr ParseSum();
    NodePtr ParseProduct();
    NodePtr ParseChain(std::span<const Operator> operators, NodePtr (Parser::*parseOperand)());
    NodePtr ParseOperand();
    NodePtr ParseValue();
    NodePtr ParseBrackets();
    NodePtr ParseCase();
    NodePtr ParseCall();
    void ParseArguments(Node& call);
    void TakeIntegerArgument(Node& call);
    NodePtr ParseColumn();

    bool bAtValue() const;
    const Operator* pAcceptOperator(std::span<const Operator> operators);

    // A node that starts at the next token, or with its first operand. `Finish` ends it at the last
    // token taken.
    NodePtr Begin(NodeKind kind);
    NodePtr Begin(NodeKind kind, NodePtr firstOperand);
    NodePtr Finish(NodePtr node);

    Query& m_query;
    TokenReader m_tokens;
    int m_depth = 0;
};

}  // namespace zdoldb::host
