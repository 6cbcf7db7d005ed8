// A statement's text, split as far as is needed to tell what it reads and where its values stand.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ado_on_odbc/drivers/lexicon.h"

namespace zdoldb::odbc {

struct Token {
    enum class Kind { Word, QuotedName, Literal, Marker, Symbol, End };

    Kind kind = Kind::End;
    std::string_view text;
    int depth = 0;  // of the brackets around it; a bracket itself counts as outside

    bool bIs(std::string_view wordOrSymbol) const;
    bool bIsAnyOf(std::initializer_list<std::string_view> wordsOrSymbols) const;
    bool bIsName() const { return kind == Kind::Word || kind == Kind::QuotedName; }

    // What a name or a literal says, without its quotes.
    std::string Unquoted() const;
};

// The tokens of a text, without its blanks, its comments and a final semicolon. They point into it.
class Tokens {
public:
    Tokens(std::string_view sql, const Lexicon& lexicon);

    size_t size() const { return m_tokens.size(); }

    // An index outside the text, on either side, gives a token of the kind `End`.
    const Token& operator[](size_t index) const { return index < size() ? m_tokens[index] : m_end; }

    // The first of these at the outermost level, from `start` on. `size()` when there is none.
    size_t nFindOutermost(size_t start, std::initializer_list<std::string_view> wordsOrSymbols) const;

    // What stands between a token and the one before it.
    std::string_view GapBefore(size_t index) const;

private:
    std::vector<Token> m_tokens;
    Token m_end;
};

}  // namespace zdoldb::odbc
