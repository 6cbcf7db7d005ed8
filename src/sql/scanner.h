// Finding one's way in an SQL text without being misled by its literals, names and comments.
#pragma once

#include <cstddef>
#include <optional>

#include "core/text.h"
#include "sql/dbms_traits.h"

namespace zdoldb {

// Where a backslash escapes, a literal doubles its backslashes, so that no value can end it.
constexpr Backslash nBackslashOf(DbmsKind kind) { return TraitsOf(kind).backslash; }

// The units from `start` up to, and not including, `end`.
struct TextRange {
    size_t start = 0;
    size_t end = 0;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

struct SqlToken {
    enum class Kind {
        Word,        // a keyword, a plain name or a run of digits
        Literal,     // '…'
        QuotedName,  // "…", `…` or […]
        Symbol,      // any other single character
    };

    // Whether this is the word `keyword`, in any case.
    bool bIsWord(TextView keyword) const { return kind == Kind::Word && bEqualsNoCase(text, keyword); }
    bool bIsSymbol(char16_t symbol) const { return kind == Kind::Symbol && text.front() == symbol; }
    bool bIsNumber() const;

    Kind kind;
    TextView text;  // with its quotes
    size_t start;
    size_t end;

    // The round brackets and braces around the token, counted from where the scan began. A bracket
    // has the depth of what surrounds it, so one that closes an earlier bracket has -1.
    int depth;
};

// Cuts a text into tokens, and passes over white space and comments. A literal, a quoted name or a
// comment that is not closed runs to the end of the text.
class SqlScanner {
public:
    // `start` must not lie inside a token or a comment.
    SqlScanner(TextView text, Backslash backslash, size_t start = 0)
        : m_text(text), m_backslash(backslash), m_position(start) {}

    // Nothing at the end of the text.
    std::optional<SqlToken> Next();

private:
    void SkipSpaceAndComments();
    bool bTakesHashComments() const { return m_backslash == Backslash::Escapes; }
    SqlToken::Kind nPassToken();
    void PassQuoted(char16_t closing, Backslash backslash);

    TextView m_text;
    Backslash m_backslash;
    size_t m_position;
    int m_depth = 0;
};

// The first and the last `keyword` from `start` on: whole words in any case, outside literals, quoted
// names, comments and brackets, and not a part of a dotted name. A keyword may be several words with a
// blank between them, such as "ORDER BY". A search that starts inside brackets ends where they close.
std::optional<TextRange> FindKeyword(TextView text, TextView keyword, Backslash backslash, size_t start = 0);
std::optional<TextRange> FindKeywordBackward(TextView text, TextView keyword, Backslash backslash,
                                             size_t start = 0);

// Where a further clause belongs: after the last token, before closing semicolons and comments.
size_t nEndOfStatement(TextView text, Backslash backslash);

// What a literal or a quoted name says, in which a doubled closing quote is one. Nothing when it is not
// closed.
std::optional<CNatString> Unquote(TextView quoted);

// What a plain name is made of: letters of any script, digits and _ $ # @.
bool bIsNameCharacter(char16_t unit);

// White space, and ! % ( ) * + , - / =.
bool bIsSqlSeparator(char16_t unit);

}  // namespace zdoldb
