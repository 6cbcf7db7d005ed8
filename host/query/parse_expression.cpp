/*
 * Parses expressions by recursive descent, with one method for each level of binding: OR, AND,
 * NOT, predicates, sums, products and single operands, from the loosest to the tightest. Each
 * method takes its tokens from m_tokens and hands the finished node up to its caller, which puts
 * it among its own arguments. Begin fixes where a node starts in the text and Finish where it
 * ends, so Finish has to come after the node's last token. Brackets, lists and call arguments
 * start again at ParseExpression, and subqueries at ParseSelect.
 */
#include <algorithm>
#include <utility>

#include "host/query/literals.h"
#include "host/query/parser.h"
#include "host/query/shapes.h"

namespace zdoldb::host {
namespace {

struct Function {
    TextView name;
    NodeKind kind;
};

// Any other function is of kind Other, and reaches the database under its own name.
constexpr Function kFunctions[] = {
    {u"ABS", NodeKind::Abs},
    {u"ADD_MONTHS", NodeKind::AddMonths},
    {u"AVG", NodeKind::Average},
    {u"CAST", NodeKind::Cast},
    {u"CEILING", NodeKind::Ceiling},
    {u"CHAR_LENGTH", NodeKind::CharLength},
    {u"CHARACTER_LENGTH", NodeKind::CharacterLength},
    {u"CONCAT", NodeKind::Concat},
    {u"COUNT", NodeKind::Count},
    {u"DECODE", NodeKind::Decode},
    {u"HEX", NodeKind::Hex},
    {u"IFNULL", NodeKind::IfNull},
    {u"ISNULL", NodeKind::IsNullThen},
    {u"LAST_DAY", NodeKind::LastDay},
    {u"LEFT", NodeKind::Left},
    {u"LEN", NodeKind::Len},
    {u"LENGTH", NodeKind::Length},
    {u"LOWER", NodeKind::Lower},
    {u"LTRIM", NodeKind::LeftTrim},
    {u"MATCH", NodeKind::Refused},
    {u"MAX", NodeKind::Maximum},
    {u"MID", NodeKind::Mid},
    {u"MIN", NodeKind::Minimum},
    {u"MONTHS_BETWEEN", NodeKind::MonthsBetween},
    {u"NEW_TIME", NodeKind::NewTime},
    {u"NEXT_DAY", NodeKind::NextDay},
    {u"OCTET_LENGTH", NodeKind::OctetLength},
    {u"POSITION", NodeKind::Position},
    {u"RIGHT", NodeKind::Right},
    {u"ROUND", NodeKind::Round},
    {u"RTRIM", NodeKind::RightTrim},
    {u"SOUNDEX", NodeKind::Soundex},
    {u"SUBSTR", NodeKind::Substr},
    {u"SUBSTRING", NodeKind::Substring},
    {u"SUM", NodeKind::Sum},
    {u"TRIM", NodeKind::Trim},
    {u"TRUNC", NodeKind::Truncate},
    {u"UPPER", NodeKind::Upper},
};

// These are written without brackets and would otherwise pass for column names, so ParseOperand
// looks for them before it tries a column.
constexpr TextView kConstants[] = {u"CURRENT_DATE", u"CURRENT_TIME", u"CURRENT_TIMESTAMP"};

NodeKind nKindOfFunction(const Token& name) {
    const auto found =
        std::ranges::find_if(kFunctions, [&](const Function& known) { return name.bIs(known.name); });
    return found == std::end(kFunctions) ? NodeKind::Other : found->kind;
}

// SUBSTRING(a FROM 2) gets a kind apart from SUBSTRING(a, 2). A FROM after the first argument of
// any other function makes the call Other.
NodeKind nKindWithFrom(NodeKind function) {
    if (function == NodeKind::Substring) return NodeKind::SubstringFrom;
    if (function == NodeKind::Substr) return NodeKind::SubstrFrom;
    return NodeKind::Other;
}

}  // namespace

// Takes the start from the current position, so it has to be called before the first token that
// the node should cover is taken.
NodePtr Parser::Begin(NodeKind kind) {
    auto node = std::make_unique<Node>(m_query, kind);
    node->span.start = m_tokens.nPosition();
    return node;
}

NodePtr Parser::Begin(NodeKind kind, NodePtr firstOperand) {
    auto node = std::make_unique<Node>(m_query, kind);
    // For a node whose first operand is already parsed, the start is the operand's own. It is read
    // before the operand is moved into the arguments.
    node->span.start = firstOperand->Extent().start;
    node->arguments.push_back(std::move(firstOperand));
    return node;
}

NodePtr Parser::Finish(NodePtr node) {
    node->span = m_tokens.SpanFrom(node->span.start);
    return node;
}

const Parser::Operator* Parser::pAcceptOperator(std::span<const Operator> operators) {
    // bAccept takes the token when it matches, and the search stops there, so at most one token is
    // used up. The answer points into the caller's table, which must therefore outlast it.
    const auto found = std::ranges::find_if(
        operators, [&](const Operator& known) { return m_tokens.bAccept(known.spelling); });
    return found == operators.end() ? nullptr : &*found;
}

// A run of one operator makes one node, so that a long condition is a wide tree and not a deep one.
NodePtr Parser::ParseChain(std::span<const Operator> operators, NodePtr (Parser::*parseOperand)()) {
    NodePtr node = (this->*parseOperand)();
    const Operator* previous = nullptr;
    while (const Operator* next = pAcceptOperator(operators)) {
        // Operators are compared by their address in the table, and the null at first makes the
        // first one open a node. For a - b - c + d, the second minus only adds c to Subtract(a,
        // b), and the plus then wraps the whole: Add(Subtract(a, b, c), d).
        if (std::exchange(previous, next) != next) node = Begin(next->kind, std::move(node));
        node->arguments.push_back((this->*parseOperand)());
        node = Finish(std::move(node));
    }
    return node;
}

NodePtr Parser::ParseExpression() {
    static constexpr Operator kOr[] = {{u"OR", NodeKind::Or}};
    return ParseChain(kOr, &Parser::ParseConjunction);
}

NodePtr Parser::ParseConjunction() {
    static constexpr Operator kAnd[] = {{u"AND", NodeKind::And}};
    return ParseChain(kAnd, &Parser::ParseNegation);
}

NodePtr Parser::ParseNegation() {
    // NOT binds looser than a comparison: NOT a = b is Not(Equal(a, b)). Each further NOT goes one
    // call deeper, and `nesting` lasts for that whole call.
    if (!m_tokens.Peek().bIs(u"NOT")) return ParsePredicate();
    const Nesting nesting(*this);
    NodePtr node = Begin(NodeKind::Not);
    m_tokens.Take();
    node->arguments.push_back(ParseNegation());
    return Finish(std::move(node));
}

// The NOT of IS NOT NULL, NOT LIKE and so on stays in the text between the operands.
NodePtr Parser::ParsePredicate() {
    static constexpr Operator kComparisons[] = {{u"=", NodeKind::Equal},          {u"<>", NodeKind::NotEqual},
                                                {u"!=", NodeKind::NotEqual},      {u"<", NodeKind::Less},
                                                {u"<=", NodeKind::LessOrEqual},   {u">", NodeKind::Greater},
                                                {u">=", NodeKind::GreaterOrEqual}};

    NodePtr operand = ParseSum();
    // Comparisons do not chain. After a = b, a second "=" is left for the caller.
    if (const Operator* comparison = pAcceptOperator(kComparisons)) {
        NodePtr node = Begin(comparison->kind, std::move(operand));
        node->arguments.push_back(ParseSum());
        return Finish(std::move(node));
    }
    if (m_tokens.bAccept(u"IS")) {
        m_tokens.bAccept(u"NOT");
        m_tokens.Expect(u"NULL");
        return Finish(Begin(NodeKind::IsNull, std::move(operand)));
    }

    const bool negated = m_tokens.bAccept(u"NOT");
    if (m_tokens.bAccept(u"LIKE")) return ParseLike(std::move(operand));
    if (m_tokens.bAccept(u"BETWEEN")) return ParseBetween(std::move(operand));
    if (m_tokens.bAccept(u"IN")) return ParseIn(std::move(operand));
    // The NOT is already taken here and cannot be handed back, so one of the three words has to
    // follow it.
    if (negated) m_tokens.Refuse(u"LIKE, BETWEEN or IN");
    return operand;
}

NodePtr Parser::ParseLike(NodePtr operand) {
    NodePtr node = Begin(NodeKind::Like, std::move(operand));
    node->arguments.push_back(ParseSum());
    // The flag marks the pattern, as opposed to the operand that is matched against it.
    node->arguments.back()->isPattern = true;
    if (m_tokens.bAccept(u"ESCAPE")) {
        // The length is checked before the first unit is read. The character goes into the node
        // and not among the arguments: a LIKE 'x!%' ESCAPE '!' has two arguments.
        const Token& escape = m_tokens.Peek();
        if (escape.kind != Token::Kind::Text || escape.Content().nLength() != 1)
            m_tokens.Refuse(u"One character");
        node->escape = m_tokens.Take().Content()[0];
    }
    return Finish(std::move(node));
}

NodePtr Parser::ParseBetween(NodePtr operand) {
    NodePtr node = Begin(NodeKind::Between, std::move(operand));
    // The bounds are sums, which stop in front of AND, so the first AND belongs to BETWEEN and a
    // later one to the condition around it: a BETWEEN 1 AND 2 AND b is And(Between(a, 1, 2), b).
    node->arguments.push_back(ParseSum());
    m_tokens.Expect(u"AND");
    node->arguments.push_back(ParseSum());
    return Finish(std::move(node));
}

NodePtr Parser::ParseIn(NodePtr operand) {
    const Nesting nesting(*this);
    m_tokens.Expect(u"(");
    NodePtr node =
        Begin(m_tokens.Peek().bIs(u"SELECT") ? NodeKind::Subquery : NodeKind::In, std::move(operand));
    // The tested operand is the first argument in both forms: a IN (1, 2) has three arguments,
    // while a IN (SELECT ...) has one and keeps the query in `nested`.
    if (node->kind == NodeKind::Subquery) {
        node->nested = ParseSelect();
    } else {
        do node->arguments.push_back(ParseExpression());
        while (m_tokens.bAccept(u","));
    }
    m_tokens.Expect(u")");
    return Finish(std::move(node));
}

NodePtr Parser::ParseSum() {
    static constexpr Operator kOperators[] = {
        {u"+", NodeKind::Add}, {u"-", NodeKind::Subtract}, {u"||", NodeKind::Other}};
    return ParseChain(kOperators, &Parser::ParseProduct);
}

NodePtr Parser::ParseProduct() {
    static constexpr Operator kOperators[] = {
        {u"*", NodeKind::Multiply}, {u"/", NodeKind::Divide}, {u"%", NodeKind::Other}};
    return ParseChain(kOperators, &Parser::ParseOperand);
}

NodePtr Parser::ParseOperand() {
    const Nesting nesting(*this);
    const Token& next = m_tokens.Peek();
    // Values come first, so that -5 is one literal and no Negate. In - -5 the first minus is not
    // followed by a number, which gives Negate over the value -5.
    if (bAtValue()) return ParseValue();
    if (next.bIs(u"(") || next.bIs(u"EXISTS")) return ParseBrackets();
    if (next.bIs(u"CASE")) return ParseCase();

    if (next.bIs(u"-")) {
        NodePtr node = Begin(NodeKind::Negate);
        m_tokens.Take();
        node->arguments.push_back(ParseOperand());
        return Finish(std::move(node));
    }
    if (std::ranges::any_of(kConstants, [&](TextView constant) { return next.bIs(constant); })) {
        NodePtr node = Begin(NodeKind::Other);
        m_tokens.Take();
        return Finish(std::move(node));
    }

    // name(+) marks an outer join and is not a call. No operand starts with a plus, so no call
    // with proper arguments is mistaken for it.
    const bool outerJoinMark = m_tokens.Peek(2).bIs(u"+");
    if (next.kind == Token::Kind::Word && m_tokens.Peek(1).bIs(u"(") && !outerJoinMark) return ParseCall();

    NodePtr column = ParseColumn();
    if (m_tokens.bAccept(u"(")) {
        m_tokens.Expect(u"+");
        m_tokens.Expect(u")");
        column->outerJoined = true;
    }
    // ParseColumn has ended the span at the name. Finishing again stretches it over the mark.
    return Finish(std::move(column));
}

bool Parser::bAtValue() const {
    // Only looks ahead and takes nothing. A minus counts just before a number, and utf8 just
    // before a text, so a column may still be called utf8.
    const Token& next = m_tokens.Peek();
    if (next.bIs(u"-")) return m_tokens.Peek(1).kind == Token::Kind::Number;
    if (next.bIs(u"utf8")) return m_tokens.Peek(1).kind == Token::Kind::Text;
    return next.kind == Token::Kind::Parameter || bIsLiteral(next);
}

NodePtr Parser::ParseValue() {
    NodePtr node = Begin(NodeKind::Value);
    // bAtValue has already made sure that a value follows these two prefixes.
    const bool negative = m_tokens.bAccept(u"-");
    m_tokens.bAccept(u"utf8");

    const Token& token = m_tokens.Take();
    if (token.kind == Token::Kind::Parameter) {
        // `value` now points away from the node's own `literal`, which is how TakeIntegerArgument
        // tells a parameter from a literal.
        node->value = &m_query.AddParameter(token);
    } else {
        // The sign is joined on before the conversion, because 9223372036854775808 fits an Int64
        // only with its minus.
        node->literal = negative ? NumberOf(Concat(u"-", token.text)) : LiteralOf(token);
    }
    return Finish(std::move(node));
}

NodePtr Parser::ParseBrackets() {
    NodePtr node = Begin(NodeKind::Brackets);
    const bool exists = m_tokens.bAccept(u"EXISTS");
    m_tokens.Expect(u"(");
    if (exists || m_tokens.Peek().bIs(u"SELECT")) {
        // The node is begun as Brackets so that its start lies in front of EXISTS and the bracket.
        // The kind is settled once the token after them is seen.
        node->kind = NodeKind::Subquery;
        node->nested = ParseSelect();
    } else {
        node->arguments.push_back(ParseExpression());
    }
    m_tokens.Expect(u")");

    // EXISTS answers whether there are rows, so its shape does not depend on the columns of the
    // query.
    if (exists) node->shape = kIntegerShape;
    return Finish(std::move(node));
}

NodePtr Parser::ParseCase() {
    NodePtr node = Begin(NodeKind::SearchedCase);
    m_tokens.Expect(u"CASE");
    // The arguments lie flat in text order: CASE a WHEN 1 THEN x ELSE y END gives a, 1, x, y.
    // Without a leading operand the kind stays SearchedCase. An ELSE thus shows as an even number
    // of arguments in a Case and an odd one in a SearchedCase.
    if (!m_tokens.Peek().bIs(u"WHEN")) {
        node->kind = NodeKind::Case;
        node->arguments.push_back(ParseExpression());
    }
    do {
        m_tokens.Expect(u"WHEN");
        node->arguments.push_back(ParseExpression());
        m_tokens.Expect(u"THEN");
        node->arguments.push_back(ParseExpression());
    } while (m_tokens.Peek().bIs(u"WHEN"));
    if (m_tokens.bAccept(u"ELSE")) node->arguments.push_back(ParseExpression());
    m_tokens.Expect(u"END");
    return Finish(std::move(node));
}

NodePtr Parser::ParseCall() {
    const Token& name = m_tokens.Take();
    // Begun after the name is taken, so `span` leaves the name out, while `fullSpan` below
    // includes it.
    NodePtr call = Begin(nKindOfFunction(name));
    m_tokens.Expect(u"(");
    m_tokens.bAccept(u"DISTINCT");
    // COUNT(*) ends up without arguments, just like a call with empty brackets. A DISTINCT is not
    // recorded in the node either.
    if (!m_tokens.bAccept(u"*") && !m_tokens.Peek().bIs(u")")) ParseArguments(*call);
    m_tokens.Expect(u")");
    if (call->kind == NodeKind::Right) TakeIntegerArgument(*call);

    call->fullSpan = m_tokens.SpanFrom(name.span.start);
    return Finish(std::move(call));
}

// A count of RIGHT that is a whole number in the text is the call's own number, and no argument.
void Parser::TakeIntegerArgument(Node& call) {
    if (call.arguments.size() != 2) return;
    const Node& count = *call.arguments[1];
    // A parameter stays an argument, since its value is not written in the text.
    if (count.kind != NodeKind::Value || count.value != &count.literal) return;
    // The type is checked before the raw read. RIGHT(a, 3) keeps only a as argument and has 3 as
    // its number, while 3000000000 exceeds an int32_t and stays an argument.
    if (count.literal.type() != TypeCode::Int64 || !std::in_range<int32_t>(count.literal.raw<int64_t>()))
        return;

    call.integerArgument = static_cast<int32_t>(count.literal.raw<int64_t>());
    call.arguments.pop_back();
}

void Parser::ParseArguments(Node& call) {
    // The IN of POSITION is not the predicate.
    call.arguments.push_back(call.kind == NodeKind::Position ? ParseSum() : ParseExpression());
    // Only peeks, as the loop below takes the FROM as a separator: SUBSTRING(a FROM 2 FOR 3) has
    // the arguments a, 2 and 3.
    if (m_tokens.Peek().bIs(u"FROM")) call.kind = nKindWithFrom(call.kind);

    while (m_tokens.bAccept(u",") || m_tokens.bAccept(u"FROM") || m_tokens.bAccept(u"FOR") ||
           m_tokens.bAccept(u"IN")) {
        call.arguments.push_back(ParseExpression());
    }

    // The type of a CAST, with its sizes, is the database's to read.
    if (!m_tokens.bAccept(u"AS")) return;
    // Skips to the bracket that closes the call and leaves it for ParseCall. In CAST(a AS
    // DECIMAL(10, 2)), the inner brackets raise the depth to 1 and bring it back to 0, so the loop
    // stops at the outer one.
    for (int depth = 0; depth > 0 || !m_tokens.Peek().bIs(u")");) {
        const Token& token = m_tokens.Take();
        depth += token.bIs(u"(") - token.bIs(u")");
    }
}

NodePtr Parser::ParseColumn() {
    NodePtr node = Begin(NodeKind::Column);
    node->column.name = m_tokens.TakeName();
    // The name read first turns out to be the table: for o.id, exchange moves o into `table` and
    // puts id in its place.
    if (m_tokens.bAccept(u".")) node->column.table = std::exchange(node->column.name, m_tokens.TakeName());
    return Finish(std::move(node));
}

}  // namespace zdoldb::host
