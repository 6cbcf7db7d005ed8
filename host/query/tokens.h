// The words of a query, and a reader that steps through them.
#pragma once

#include <vector>

#include "core/text.h"
#include "zdoldb/query_expression.h"

namespace zdoldb::host {

struct Token {
    enum class Kind {
        Word,        // a keyword or a plain name
        QuotedName,  // "…", `…` or […]
        Number,
        Text,       // '…'
        Parameter,  // {name}
        Symbol,     // a character, or one of <= >= <> != ||
        End,
    };

    // Whether this is that keyword, in any case, or that symbol.
    bool bIs(TextView spelling) const {
        return (kind == Kind::Word || kind == Kind::Symbol) && bEqualsNoCase(text, spelling);
    }

    // A quoted name, or a word that is not reserved.
    bool bIsName() const;

    // The token without its quotes or braces. Throws a `QueryError` when the quotes are not closed.
    CNatString Content() const;

    Kind kind;
    TextView text;
    QuerySpan span;
};

// Every token of `text`, and then one of kind End.
std::vector<Token> Tokenise(TextView text);

class TokenReader {
public:
    explicit TokenReader(TextView text) : m_tokens(Tokenise(text)) {}

    const Token& Peek(size_t ahead = 0) const;
    const Token& Take();

    // Take the next token when it has that spelling. The second throws when it has not.
    bool bAccept(TextView spelling);
    void Expect(TextView spelling);

    CNatString TakeName();

    // Where the next token starts; from such a place to the end of the last token taken.
    int64_t nPosition() const { return Peek().span.start; }
    QuerySpan SpanFrom(int64_t start) const { return {start, m_tokens[m_next - 1].span.end}; }

    // Throws a `QueryError` that says what should stand in place of the next token.
    [[noreturn]] void Refuse(TextView expected) const;

private:
    std::vector<Token> m_tokens;
    size_t m_next = 0;
};

}  // namespace zdoldb::host
