/*
 * Reads the outline of a SELECT from its tokens: the entries of its list, where that list ends,
 * and whether the result is plain rows of one table. SelectShape::Parse fixes the bounds of the
 * list first, and OnlyTable then relies on them, so those steps must keep their order. Indexes may
 * run past the last token, because Tokens answers an `End` token there, which matches no name and
 * no word.
 */
#include "ado_on_odbc/sql/select_shape.h"

namespace zdoldb::odbc {
namespace {

// Without this list the WHERE of "FROM orders WHERE" would become the table's alias. A quoted name
// never matches, since bIsAnyOf looks at words and symbols only.
bool bEndsTableReference(const Token& token) {
    return token.bIsAnyOf({"WHERE",   "GROUP",         "HAVING",   "ORDER", "LIMIT",  "OFFSET", "FETCH",
                           "FOR",     "LOCK",          "WINDOW",   "UNION", "EXCEPT", "MINUS",  "INTERSECT",
                           "INTO",    "JOIN",          "INNER",    "LEFT",  "RIGHT",  "FULL",   "CROSS",
                           "NATURAL", "STRAIGHT_JOIN", "ON",       "USING", "SET",    "VALUES", "VALUE",
                           "SELECT",  "DEFAULT",       "RETURNING"});
}

bool bIsAggregate(const Token& token) {
    return token.bIsAnyOf({"COUNT",
                           "SUM",
                           "TOTAL",
                           "AVG",
                           "MIN",
                           "MAX",
                           "GROUP_CONCAT",
                           "STRING_AGG",
                           "LISTAGG",
                           "BIT_AND",
                           "BIT_OR",
                           "BIT_XOR",
                           "STD",
                           "STDDEV",
                           "STDDEV_POP",
                           "STDDEV_SAMP",
                           "VARIANCE",
                           "VAR_POP",
                           "VAR_SAMP",
                           "JSON_ARRAYAGG",
                           "JSON_OBJECTAGG",
                           "JSON_GROUP_ARRAY",
                           "JSON_GROUP_OBJECT"});
}

// Whether the list makes a value out of several of the table's rows. A sub-query has rows of its own.
bool bCombinesRows(const Tokens& tokens, size_t start, size_t end) {
    for (size_t i = start; i < end; ++i) {
        if (tokens[i].bIsAnyOf({"SELECT", "WITH"})) {
            // In "(SELECT MAX(x) FROM t)" the SELECT has depth 1, so the walk stops at the closing
            // bracket, which has depth 0. The MAX inside is passed over.
            for (const int depth = tokens[i].depth; i < end && tokens[i].depth >= depth;) ++i;
        } else if (tokens[i].bIs("OVER") || (bIsAggregate(tokens[i]) && tokens[i + 1].bIs("("))) {
            return true;
        }
    }
    return false;
}

// "[qualifier.]*" or "[qualifier.]column [[AS] alias]", or else an expression.
SelectEntry ParseEntry(const Tokens& tokens, size_t at, size_t end) {
    while (tokens[at].bIsName() && tokens[at + 1].bIs(".")) at += 2;
    if (at + 1 == end && tokens[at].bIs("*")) return {SelectEntry::Kind::Star, {}, {}};
    SelectEntry expression;
    // "a + b AS total" stays an expression, but keeps total as its alias.
    if (tokens[end - 2].bIs("AS")) expression.alias = tokens[end - 1].Unquoted();
    if (at >= end || !tokens[at].bIsName()) return expression;

    const std::string column = tokens[at++].Unquoted();
    if (at == end) return {SelectEntry::Kind::Column, column, column};
    const bool hasAs = tokens[at].bIs("AS");
    const Token& alias = tokens[at + hasAs];
    // ISNULL and NOTNULL after a column test it for null, so "price ISNULL" is an expression and
    // not a renamed column.
    const bool isAlias = hasAs || (alias.bIsName() && !alias.bIsAnyOf({"ISNULL", "NOTNULL"}));
    // The alias must be the last token: "price p" and "price AS p" pass, "price DIV 2" does not.
    if (!isAlias || at + hasAs + 1 != end) return expression;
    return {SelectEntry::Kind::Column, column, alias.Unquoted()};
}

std::optional<TableReference> OnlyTable(const Tokens& tokens, const SelectShape& shape) {
    const size_t combining = tokens.nFindOutermost(0, {"DISTINCT", "DISTINCTROW", "GROUP", "HAVING", "UNION",
                                                       "EXCEPT", "MINUS", "INTERSECT", "INTO", "/*", ";"});
    if (combining != tokens.size() || bCombinesRows(tokens, shape.listStart, shape.from)) return std::nullopt;

    const std::optional<TableReference> table = TableReference::Parse(tokens, shape.from + 1);
    if (!table) return std::nullopt;
    const Token& next = tokens[table->end];
    // A comma or a JOIN after the table brings in further tables, and so gives no result.
    const bool isLast = next.kind == Token::Kind::End ||
                        next.bIsAnyOf({"WHERE", "ORDER", "LIMIT", "OFFSET", "FETCH", "LOCK"}) ||
                        (next.bIs("FOR") && tokens[table->end + 1].bIs("UPDATE"));
    return isLast ? table : std::nullopt;
}

bool bEndsInFalse(const Tokens& tokens) {
    constexpr std::string_view kEnd[] = {"WHERE", "0", "=", "1"};
    // With fewer than four tokens this wraps round to a huge index, whose `End` token has no text
    // and fails the first comparison. Texts are compared directly because `bIs` never matches a
    // literal such as 0.
    size_t at = tokens.size() - std::size(kEnd);
    return std::ranges::all_of(kEnd,
                               [&](std::string_view text) { return bSameName(tokens[at++].text, text); });
}

}  // namespace

std::optional<TableReference> TableReference::Parse(const Tokens& tokens, size_t at) {
    if (!tokens[at].bIsName() || bEndsTableReference(tokens[at])) return std::nullopt;
    TableReference table;
    // After a dot even a keyword counts as a name. Of "a.b.c" only "a.b" is taken, and `end` is
    // left on the second dot, which OnlyTable refuses.
    if (tokens[at + 1].bIs(".") && tokens[at + 2].bIsName()) {
        table.name.schema = tokens[at].Unquoted();
        at += 2;
    }
    table.name.name = tokens[at++].Unquoted();
    if (tokens[at].bIs("AS")) ++at;
    if (tokens[at].bIsName() && !bEndsTableReference(tokens[at])) table.alias = tokens[at++].Unquoted();
    table.end = at;
    return table;
}

std::optional<SelectShape> SelectShape::Parse(const Tokens& tokens) {
    if (!tokens[0].bIs("SELECT")) return std::nullopt;
    SelectShape shape;
    shape.listStart = tokens[1].bIsAnyOf({"ALL", "DISTINCT"}) ? 2 : 1;
    // In "SELECT TOP 10 a" the list starts at token 3. Without a literal after it, TOP is taken as
    // a column.
    if (tokens[shape.listStart].bIs("TOP") && tokens[shape.listStart + 1].kind == Token::Kind::Literal) {
        shape.listStart += 2;
    }
    shape.from = tokens.nFindOutermost(shape.listStart, {"FROM"});
    for (size_t start = shape.listStart; start < shape.from;) {
        // Commas inside brackets do not count, so "a, f(b, c)" gives two entries. The minimum
        // keeps a comma after FROM out of the list.
        const size_t end = std::min(tokens.nFindOutermost(start, {","}), shape.from);
        shape.entries.push_back(ParseEntry(tokens, start, end));
        start = end + 1;
    }
    shape.table = OnlyTable(tokens, shape);
    shape.onlyDescribes = bEndsInFalse(tokens);
    // The search answers `size()` when it finds none of these. A LIMIT inside a sub-query lies
    // deeper and does not count.
    shape.takesLimit = tokens.size() == tokens.nFindOutermost(0, {"LIMIT", "OFFSET", "FETCH", "FOR", "LOCK",
                                                                  "INTO", "PROCEDURE", "/*", ";"});
    return shape;
}

}  // namespace zdoldb::odbc
