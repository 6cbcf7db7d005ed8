#include "sql/identifier.h"

#include "sql/scanner.h"

namespace zdoldb {
namespace {

constexpr TextView kStandardQuote = u"\"";
constexpr TextView kBackquote = u"`";

// How one connection writes names.
class NameSyntax {
public:
    NameSyntax(const IdentifierQuotes& quotes, DbmsKind kind)
        : m_quotesAlways(!TraitsOf(kind).quotesOnlyWhereNeeded && !quotes.opening.empty()),
          m_opening(m_quotesAlways ? quotes.opening.view() : TraitsOf(kind).ownQuote),
          m_closing(m_quotesAlways && !quotes.closing.empty() ? quotes.closing.view() : m_opening),
          m_takesBrackets(!m_quotesAlways && m_opening == kStandardQuote),
          m_isHashComment(nBackslashOf(kind) == Backslash::Escapes) {}

    bool bNameNeedsQuotes(TextView name) const {
        return m_quotesAlways ? !name.starts_with(m_opening) : bNeedsQuoting(name);
    }

    // The length of the plain or quoted name that the text starts with; 0 when there is none.
    size_t nNameLength(TextView text) const {
        if (const size_t length = nQuotedLength(text, m_opening, m_closing)) return length;
        if (m_takesBrackets && text.starts_with(u'[')) return nQuotedLength(text, u"[", u"]");

        size_t length = 0;
        while (length < text.size() && bIsPlainCharacter(text[length])) ++length;
        return length;
    }

    // Names with a dot between them, or with two where the default schema is meant.
    bool bIsChain(TextView text) const {
        while (const size_t length = nNameLength(text)) {
            text.remove_prefix(length);
            if (!text.starts_with(u'.')) return text.empty();
            text.remove_prefix(text.starts_with(u"..") ? 2 : 1);
        }
        return false;
    }

    CNatString InQuotes(TextView name) const { return Quoted(name, m_opening, m_closing); }

private:
    // Where a `#` starts a comment, it would cut a plain name and the rest of the statement short.
    bool bIsPlainCharacter(char16_t unit) const {
        return bIsNameCharacter(unit) && !(m_isHashComment && unit == u'#');
    }

    bool m_quotesAlways;
    TextView m_opening;
    TextView m_closing;
    bool m_takesBrackets;
    bool m_isHashComment;
};

}  // namespace

CNatString QuoteIdentifier(TextView name, const IdentifierQuotes& quotes, DbmsKind kind) {
    const NameSyntax syntax(quotes, kind);
    return syntax.bNameNeedsQuotes(name) || !syntax.bIsChain(name) ? syntax.InQuotes(name) : CNatString(name);
}

bool bNeedsQuoting(TextView name) {
    if (name.starts_with(u'"') || name.starts_with(u'[')) return false;
    return name.find_first_of(u" °-") != kNotFound || name.starts_with(u'_') || bIsReservedName(name);
}

bool bIsReservedName(TextView name) {
    return bEqualsNoCase(name, u"GROUP") || bEqualsNoCase(name, u"OPTION");
}

bool bHoldsOnlyNames(TextView text, const IdentifierQuotes& quotes, DbmsKind kind) {
    const NameSyntax syntax(quotes, kind);
    while (!text.empty()) {
        const bool isBetweenNames = bIsSpace(text.front()) || text.front() == u'.' || text.front() == u',';
        const size_t length = isBetweenNames ? 1 : syntax.nNameLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace zdoldb
