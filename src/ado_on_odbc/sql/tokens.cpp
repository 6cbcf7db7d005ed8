/*
 * Cuts a statement into tokens that are views into its text, which must therefore outlive them.
 * The constructor drops one gap or takes one token at a time from the front, and notes the bracket
 * depth that nFindOutermost later relies on. The Lexicon decides what counts as a comment, a
 * quoted name or an escape. Text that is not understood still becomes a symbol, so the loop
 * advances at each step.
 */
#include "ado_on_odbc/sql/tokens.h"

#include "ado_on_odbc/text.h"

namespace zdoldb::odbc {
namespace {

using Kind = Token::Kind;

constexpr std::string_view kBlanks = " \t\r\n\f\v";
// The first match wins, so "<=>" has to stand before "<=".
constexpr std::string_view kLongSymbols[] = {"<=>", "<=", ">=", "<>", "!=", "==", "||"};

bool bIsWordCharacter(char c) {
    // Bytes from 0x80 up are negative as signed char. Counting them as word characters keeps a
    // UTF-8 letter in one piece.
    const bool isBeyondAscii = static_cast<signed char>(c) < 0;
    return isBeyondAscii || bIsDigit(c) || (nUpperCase(c) >= 'A' && nUpperCase(c) <= 'Z') || c == '_' ||
           c == '$' || c == '@';
}

char nClosingQuote(char opening) { return opening == '[' ? ']' : opening; }

size_t nLengthThrough(std::string_view rest, std::string_view end, size_t start) {
    const size_t found = rest.find(end, start);
    return found == rest.npos ? rest.size() : found + end.size();
}

bool bStartsLiveComment(std::string_view rest, const Lexicon& lexicon) {
    return lexicon.hasMySqlComments && (rest.starts_with("/*!") || rest.starts_with("/*M!"));
}

// The length of the blank or the comment that `rest` starts with, or 0.
size_t nGapLength(std::string_view rest, const Lexicon& lexicon) {
    if (kBlanks.find(rest.front()) != kBlanks.npos) return 1;
    if (rest.starts_with("/*") && !bStartsLiveComment(rest, lexicon)) return nLengthThrough(rest, "*/", 2);
    if (!lexicon.hasMySqlComments) return rest.starts_with("--") ? nLengthThrough(rest, "\n", 0) : 0;
    // MySQL takes "--" as a comment only before a blank or at the end, so "5--1" remains a
    // subtraction of -1.
    const bool hasDashes =
        rest.starts_with("--") && (rest.size() == 2 || kBlanks.find(rest[2]) != kBlanks.npos);
    return hasDashes || rest.starts_with('#') ? nLengthThrough(rest, "\n", 0) : 0;
}

// The length includes both quotes: 'it''s' gives 7, as the doubled quote is stepped over. A "]" is
// never treated as doubled. `npos` means that the closing quote is missing.
size_t nQuotedLength(std::string_view rest, bool hasEscapes) {
    const char closing = nClosingQuote(rest.front());
    for (size_t i = 1; i < rest.size(); ++i) {
        const bool isDoubled =
            rest[i] == closing && closing != ']' && rest.substr(i + 1).starts_with(closing);
        if (isDoubled || (hasEscapes && rest[i] == '\\')) {
            ++i;
        } else if (rest[i] == closing) {
            return i + 1;
        }
    }
    return rest.npos;
}

// What does not end is left for the database to refuse, as one symbol.
Token QuotedToken(std::string_view rest, Kind kind, bool hasEscapes) {
    const size_t length = nQuotedLength(rest, hasEscapes);
    return {length == rest.npos ? Kind::Symbol : kind, rest.substr(0, length)};
}

Token FirstToken(std::string_view rest, const Lexicon& lexicon) {
    const char first = rest.front();
    // Name quotes are tested first, so a double quote opens a name where the Lexicon lists it and
    // a literal elsewhere.
    if (lexicon.nameQuotes.find(first) != rest.npos) return QuotedToken(rest, Kind::QuotedName, false);
    if (first == '\'' || first == '"') return QuotedToken(rest, Kind::Literal, lexicon.hasBackslashEscapes);
    if (first == '?') return {Kind::Marker, rest.substr(0, 1)};
    if (bIsWordCharacter(first)) {
        const std::string_view word = {rest.begin(), std::ranges::find_if_not(rest, bIsWordCharacter)};
        return {bIsDigit(first) ? Kind::Literal : Kind::Word, word};
    }
    if (bStartsLiveComment(rest, lexicon)) return {Kind::Symbol, rest.substr(0, 2)};
    for (const std::string_view symbol : kLongSymbols) {
        if (rest.starts_with(symbol)) return {Kind::Symbol, rest.substr(0, symbol.size())};
    }
    return {Kind::Symbol, rest.substr(0, 1)};
}

}  // namespace

bool Token::bIs(std::string_view wordOrSymbol) const {
    // A quoted name or a literal never matches, so a column quoted as "FROM" is not mistaken for
    // the keyword.
    return (kind == Kind::Word || kind == Kind::Symbol) && bSameName(text, wordOrSymbol);
}

bool Token::bIsAnyOf(std::initializer_list<std::string_view> wordsOrSymbols) const {
    return (kind == Kind::Word || kind == Kind::Symbol) && odbc::bIsAnyOf(text, wordsOrSymbols);
}

std::string Token::Unquoted() const {
    std::string_view rest = text;
    if (rest.empty() || bIsWordCharacter(rest.front())) return std::string(text);
    return TakeEnclosed(rest, nClosingQuote(text.front())).value_or("");
}

Tokens::Tokens(std::string_view sql, const Lexicon& lexicon) {
    for (int depth = 0; !sql.empty();) {
        if (const size_t gap = nGapLength(sql, lexicon)) {
            sql.remove_prefix(gap);
            continue;
        }
        Token& token = m_tokens.emplace_back(FirstToken(sql, lexicon));
        // Closing before the depth is stored and opening after it puts both brackets outside:
        // "f(a)" gets the depths 0, 0, 1, 0.
        if (token.bIs(")")) --depth;
        token.depth = depth;
        if (token.bIs("(")) ++depth;
        sql.remove_prefix(token.text.size());
    }
    while (!m_tokens.empty() && m_tokens.back().bIs(";")) m_tokens.pop_back();
}

size_t Tokens::nFindOutermost(size_t start, std::initializer_list<std::string_view> wordsOrSymbols) const {
    for (size_t i = start; i < size(); ++i) {
        // A word after a dot is a column, as in "t.limit". For the first token `i - 1` wraps round
        // and gives `End`.
        if (m_tokens[i].depth == 0 && m_tokens[i].bIsAnyOf(wordsOrSymbols) && !(*this)[i - 1].bIs("."))
            return i;
    }
    return size();
}

std::string_view Tokens::GapBefore(size_t index) const {
    if (index == 0) return {};
    // Both views point into the same text, so the gap runs from the end of one to the start of the
    // other. `index` must be below `size()`.
    return {m_tokens[index - 1].text.end(), m_tokens[index].text.begin()};
}

}  // namespace zdoldb::odbc
