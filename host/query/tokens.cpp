/*
 * Cuts the text of a query into tokens and steps through them. `Tokenise` takes a piece from the
 * scanner, lets `Widen` lengthen it where needed, and scans on from behind the result. The tokens
 * hold views into the text, which must therefore outlive them. The closing End token gives the
 * reader something to look at after the last word, and gives its errors a position.
 */
#include "host/query/tokens.h"

#include <algorithm>

#include "host/query/query_error.h"
#include "sql/scanner.h"

namespace zdoldb::host {
namespace {

// A word listed here can be a name only in quotes: order is refused in any case of its letters,
// [order] is accepted.
constexpr TextView kReservedWords[] = {
    u"AND",   u"AS",     u"ASC",  u"BETWEEN", u"CASE",  u"CROSS",  u"DESC", u"DISTINCT", u"ELSE",
    u"END",   u"FOR",    u"FROM", u"FULL",    u"GROUP", u"HAVING", u"IN",   u"INNER",    u"IS",
    u"JOIN",  u"LEFT",   u"LIKE", u"LIMIT",   u"NOT",   u"NULL",   u"ON",   u"OR",       u"ORDER",
    u"RIGHT", u"SELECT", u"SET",  u"THEN",    u"UNION", u"VALUES", u"WHEN", u"WHERE"};

// Each has exactly two characters, because the lookup compares two characters at a time.
constexpr TextView kDoubleSymbols[] = {u"<=", u">=", u"<>", u"!=", u"||"};

size_t nSkipWhile(TextView text, size_t position, bool (*belongs)(char16_t)) {
    while (position < text.size() && belongs(text[position])) ++position;
    return position;
}

// Each of these answers the length of the token that `text` starts with, or 0 when it is of another kind.

size_t nNumberLength(TextView text) {
    size_t end = nSkipWhile(text, 0, bIsDigit);
    if (end == 0) return 0;
    // Digits after the point are optional, so "12." is a number, but ".5" is not, as the first
    // character must be a digit.
    if (text.substr(end).starts_with(u'.')) end = nSkipWhile(text, end + 1, bIsDigit);

    // The signed marks come first, since a plain "E" would also match "E+5" and then find no digit
    // after it.
    for (TextView mark : {u"E+", u"E-", u"E"}) {
        if (!bStartsWithNoCase(text.substr(end), mark)) continue;
        const size_t exponentEnd = nSkipWhile(text, end + mark.size(), bIsDigit);
        if (exponentEnd > end + mark.size()) end = exponentEnd;
        break;
    }
    // A number that runs into a name is no number: "7up" gives 0, and so does "1E", whose mark has
    // no digits. "2.5E+3" gives 6.
    return nSkipWhile(text, end, bIsNameCharacter) == end ? end : 0;
}

// An ODBC escape such as {d '2024-01-31'} holds more than a name.
size_t nParameterLength(TextView text) {
    // The count starts behind the brace. For "{name}" it stops at 5 and the length is 6; for "{}"
    // it stops at 1, which is refused.
    const size_t end = nSkipWhile(text, 1, bIsNameCharacter);
    return text.starts_with(u'{') && end > 1 && text.substr(end).starts_with(u'}') ? end + 1 : 0;
}

size_t nDoubleSymbolLength(TextView text) {
    const auto found = std::ranges::find(kDoubleSymbols, text.substr(0, 2));
    return found == std::end(kDoubleSymbols) ? 0 : found->size();
}

// The scanner knows literals, names and comments. The tokens that span several of its own are joined here.
Token Widen(TextView text, const SqlToken& scanned) {
    const TextView rest = text.substr(scanned.start);
    // The end of a span is its last character, not the one after: 3 characters from position 7
    // give 7 to 9.
    const auto make = [&](Token::Kind kind, size_t length) {
        const auto start = static_cast<int64_t>(scanned.start);
        return Token{kind, rest.substr(0, length), {start, start + static_cast<int64_t>(length) - 1}};
    };

    if (const size_t length = nNumberLength(rest)) return make(Token::Kind::Number, length);
    if (const size_t length = nParameterLength(rest)) return make(Token::Kind::Parameter, length);
    if (const size_t length = nDoubleSymbolLength(rest)) return make(Token::Kind::Symbol, length);

    const size_t length = scanned.text.size();
    switch (scanned.kind) {
        case SqlToken::Kind::Word: return make(Token::Kind::Word, length);
        case SqlToken::Kind::Literal: return make(Token::Kind::Text, length);
        case SqlToken::Kind::QuotedName: return make(Token::Kind::QuotedName, length);
        default: return make(Token::Kind::Symbol, length);
    }
}

}  // namespace

bool Token::bIsName() const {
    if (kind != Kind::Word) return kind == Kind::QuotedName;
    return std::ranges::none_of(kReservedWords, [&](TextView word) { return bIs(word); });
}

CNatString Token::Content() const {
    if (kind == Kind::Parameter) return text.substr(1, text.size() - 2);
    if (kind != Kind::Text && kind != Kind::QuotedName) return text;
    // An unclosed quote is reported here and not by `Tokenise`, so it shows only once the content
    // is asked for.
    if (std::optional<CNatString> content = Unquote(text)) return std::move(*content);
    throw QueryError(u"A quote is not closed.", span.start);
}

std::vector<Token> Tokenise(TextView text) {
    std::vector<Token> tokens;
    size_t position = 0;
    // Each round starts a new scanner behind the widened token. Otherwise the pieces that were
    // joined into it would come up again.
    while (const auto scanned = SqlScanner(text, Backslash::Ordinary, position).Next()) {
        tokens.push_back(Widen(text, *scanned));
        position = scanned->start + tokens.back().text.size();
    }
    tokens.push_back({Token::Kind::End, {}, {std::ssize(text), std::ssize(text)}});
    return tokens;
}

const Token& TokenReader::Peek(size_t ahead) const {
    // Looking beyond the end gives the End token, however far ahead.
    return m_tokens[std::min(m_next + ahead, m_tokens.size() - 1)];
}

const Token& TokenReader::Take() {
    // End is never taken, so `m_next` cannot run past the list.
    if (Peek().kind == Token::Kind::End) Refuse(u"More text");
    return m_tokens[m_next++];
}

bool TokenReader::bAccept(TextView spelling) {
    // `bIs` matches words and symbols alone, so End and quoted names are not accepted, and the
    // `Take` below cannot throw.
    if (!Peek().bIs(spelling)) return false;
    Take();
    return true;
}

void TokenReader::Expect(TextView spelling) {
    if (!bAccept(spelling)) Refuse(Concat(u"\"", spelling, u"\""));
}

CNatString TokenReader::TakeName() {
    if (!Peek().bIsName()) Refuse(u"A name");
    return Take().Content();
}

void TokenReader::Refuse(TextView expected) const {
    const Token& found = Peek();
    // End has no text to quote, so it gets a message of its own.
    throw QueryError(found.kind == Token::Kind::End
                         ? FormatText(u"%s is expected at the end of the query.", expected)
                         : FormatText(u"%s is expected in place of \"%s\".", expected, found.text),
                     found.span.start);
}

}  // namespace zdoldb::host
