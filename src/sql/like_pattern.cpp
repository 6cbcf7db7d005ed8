#include "sql/like_pattern.h"

namespace zdoldb {
namespace {

constexpr char16_t kQuote = u'\'';

bool bIsWildcard(char16_t unit) { return unit == u'%' || unit == u'_'; }

// Whether the unit at `position` is an escape character that introduces the next one.
bool bIntroduces(TextView pattern, size_t position, char16_t escape) {
    if (pattern[position] != escape || position + 1 == pattern.size()) return false;
    return bIsWildcard(pattern[position + 1]) || pattern[position + 1] == escape;
}

// A provider that does not name a wildcard has the standard one.
CNatString ProviderFormOf(char16_t unit, const LikeTexts& texts) {
    const auto orItself = [&](const CNatString& text) { return text.empty() ? CNatString(1, unit) : text; };
    switch (unit) {
        case u'%': return Concat(texts.percentPrefix, orItself(texts.percent), texts.percentSuffix);
        case u'_': return Concat(texts.underscorePrefix, orItself(texts.underscore), texts.underscoreSuffix);
        default: return CNatString(1, unit);
    }
}

}  // namespace

CNatString EscapeLikePatternText(TextView text) {
    CNatString pattern;
    for (const char16_t unit : text) {
        if (bIsWildcard(unit) || unit == kDefaultLikeEscape) pattern += kDefaultLikeEscape;
        if (unit == kQuote) pattern += kQuote;
        pattern += unit;
    }
    return pattern;
}

// The pairs are taken from the end, so that in \\'' the backslash is not the quote's.
CNatString UnescapeQuotes(TextView pattern) {
    std::u16string reversed;
    for (auto unit = pattern.rbegin(); unit != pattern.rend(); ++unit) {
        reversed += *unit;
        const auto before = unit + 1;
        if (*unit == kQuote && before != pattern.rend() && (*before == kQuote || *before == u'\\')) ++unit;
    }
    return std::u16string(reversed.rbegin(), reversed.rend());
}

CNatString NormalizeLikeEscapes(TextView pattern, char16_t escape) {
    if (escape == kQuote) return pattern;

    CNatString normal;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == escape) normal += escape;
        if (bIntroduces(pattern, i, escape)) ++i;
        normal += pattern[i];
    }
    return normal;
}

CNatString RewriteLikePattern(TextView pattern, const LikeTexts& texts, char16_t escape) {
    CNatString rewritten;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (bIntroduces(pattern, i, escape)) {
            rewritten += ProviderFormOf(pattern[++i], texts);
        } else {
            rewritten += pattern[i];
        }
    }
    return rewritten;
}

}  // namespace zdoldb
