#include "sql/scanner.h"

#include <algorithm>

namespace zdoldb {
namespace {

struct UnitRange {
    char16_t first;
    char16_t last;
};

// Beyond ASCII, everything is a letter or a part of one but these blocks of punctuation and symbols.
constexpr UnitRange kNotLetters[] = {
    {0x0080, 0x00A9}, {0x00AB, 0x00B4}, {0x00B6, 0x00B9}, {0x00BB, 0x00BF},  // Latin-1, around ª µ º
    {0x00D7, 0x00D7}, {0x00F7, 0x00F7},                                      // × ÷
    {0x02B9, 0x02FF},                                                        // look-alikes of quotes
    {0x037E, 0x037E},                                                        // the Greek question mark
    {0x2000, 0x2BFF}, {0x2E00, 0x2E7F},                                      // punctuation and symbols
    {0x3000, 0x3004}, {0x3008, 0x3020},                                      // East Asian punctuation
    {0xE000, 0xF8FF},                                                        // private use
    {0xFE10, 0xFE6F}, {0xFEFF, 0xFF0F}, {0xFF1A, 0xFF20},                    // small and wide punctuation
    {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFE0, 0xFFFF},
};

bool bIsPartOfDottedName(TextView text, TextRange range) {
    return (range.start > 0 && text[range.start - 1] == u'.') || text.substr(range.end).starts_with(u'.');
}

// Where `keyword` ends when it starts with `token`, and `rest` gives the tokens after that one.
std::optional<size_t> MatchKeyword(const SqlToken& token, SqlScanner rest, TextView keyword) {
    const size_t blank = keyword.find(u' ');
    if (!token.bIsWord(keyword.substr(0, blank))) return std::nullopt;
    if (blank == kNotFound) return token.end;

    const std::optional<SqlToken> next = rest.Next();
    return next ? MatchKeyword(*next, rest, keyword.substr(blank + 1)) : std::nullopt;
}

}  // namespace

bool SqlToken::bIsNumber() const { return kind == Kind::Word && std::ranges::all_of(text, bIsDigit); }

std::optional<SqlToken> SqlScanner::Next() {
    SkipSpaceAndComments();
    if (m_position >= m_text.size()) return std::nullopt;

    const size_t start = m_position;
    const SqlToken::Kind kind = nPassToken();
    SqlToken token{kind, m_text.substr(start, m_position - start), start, m_position, m_depth};
    if (token.bIsSymbol(u'(') || token.bIsSymbol(u'{')) ++m_depth;
    if (token.bIsSymbol(u')') || token.bIsSymbol(u'}')) token.depth = --m_depth;
    return token;
}

void SqlScanner::SkipSpaceAndComments() {
    const auto skipPast = [&](TextView opening, TextView closing) {
        if (!m_text.substr(m_position).starts_with(opening)) return false;
        const size_t end = m_text.find(closing, m_position + opening.size());
        m_position = end == kNotFound ? m_text.size() : end + closing.size();
        return true;
    };
    while (m_position < m_text.size()) {
        if (bIsSpace(m_text[m_position])) {
            ++m_position;
        } else if (!skipPast(u"--", u"\n") && !skipPast(u"/*", u"*/") &&
                   !(bTakesHashComments() && skipPast(u"#", u"\n"))) {
            return;
        }
    }
}

SqlToken::Kind SqlScanner::nPassToken() {
    const char16_t first = m_text[m_position++];
    switch (first) {
        case u'\'': PassQuoted(first, m_backslash); return SqlToken::Kind::Literal;
        case u'"': PassQuoted(first, m_backslash); return SqlToken::Kind::QuotedName;
        case u'`': PassQuoted(first, Backslash::Ordinary); return SqlToken::Kind::QuotedName;
        case u'[': PassQuoted(u']', Backslash::Ordinary); return SqlToken::Kind::QuotedName;
    }
    if (!bIsNameCharacter(first)) return SqlToken::Kind::Symbol;
    while (m_position < m_text.size() && bIsNameCharacter(m_text[m_position]) &&
           !(bTakesHashComments() && m_text[m_position] == u'#')) {
        ++m_position;
    }
    return SqlToken::Kind::Word;
}

void SqlScanner::PassQuoted(char16_t closing, Backslash backslash) {
    while (m_position < m_text.size()) {
        const char16_t unit = m_text[m_position++];
        const bool isLast = m_position == m_text.size();
        if (unit == closing && (isLast || m_text[m_position] != closing)) return;

        const bool takesNext = unit == closing || (unit == u'\\' && backslash == Backslash::Escapes);
        if (takesNext && !isLast) ++m_position;
    }
}

std::optional<TextRange> FindKeyword(TextView text, TextView keyword, Backslash backslash, size_t start) {
    SqlScanner scanner(text, backslash, start);
    for (auto token = scanner.Next(); token && token->depth >= 0; token = scanner.Next()) {
        if (token->depth > 0) continue;
        const std::optional<size_t> end = MatchKeyword(*token, scanner, keyword);
        if (end && !bIsPartOfDottedName(text, {token->start, *end})) return TextRange{token->start, *end};
    }
    return std::nullopt;
}

// Only a scan from the front can tell which quotes open and which close.
std::optional<TextRange> FindKeywordBackward(TextView text, TextView keyword, Backslash backslash,
                                             size_t start) {
    std::optional<TextRange> last;
    while (const auto found = FindKeyword(text, keyword, backslash, last ? last->end : start)) last = found;
    return last;
}

size_t nEndOfStatement(TextView text, Backslash backslash) {
    size_t end = 0;
    SqlScanner scanner(text, backslash);
    while (const auto token = scanner.Next()) {
        if (!token->bIsSymbol(u';')) end = token->end;
    }
    return end;
}

std::optional<CNatString> Unquote(TextView quoted) {
    const TextView opening = quoted.substr(0, 1), closing = opening == u"[" ? u"]" : opening;
    if (quoted.empty() || nQuotedLength(quoted, opening, closing) != quoted.size()) return std::nullopt;
    return Unquoted(quoted, opening, closing);
}

bool bIsNameCharacter(char16_t unit) {
    if (unit < kNotLetters[0].first) {
        return bIsAsciiLetter(unit) || bIsDigit(unit) || TextView(u"_$#@").find(unit) != kNotFound;
    }
    return std::ranges::none_of(kNotLetters, [&](UnitRange r) { return r.first <= unit && unit <= r.last; });
}

bool bIsSqlSeparator(char16_t unit) { return TextView(u" \t\r\n!%()*+,-/=").find(unit) != kNotFound; }

}  // namespace zdoldb
