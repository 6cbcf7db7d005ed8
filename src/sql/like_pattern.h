// The patterns of LIKE, before they become literals.
#pragma once

#include "core/text.h"

namespace zdoldb {

inline constexpr char16_t kDefaultLikeEscape = u'\\';

// How a provider that has no ESCAPE clause writes a wildcard that stands for itself.
struct LikeTexts {
    CNatString percent;
    CNatString percentPrefix;
    CNatString percentSuffix;
    CNatString underscore;
    CNatString underscorePrefix;
    CNatString underscoreSuffix;
};

// The value of a LikePattern parameter that finds `text` and nothing else. Append "%" for a prefix.
CNatString EscapeLikePatternText(TextView text);

// Such a parameter's value has its quotes escaped, as '' or \'. This gives them back.
CNatString UnescapeQuotes(TextView pattern);

// Doubles each escape character that introduces neither a wildcard nor itself.
CNatString NormalizeLikeEscapes(TextView pattern, char16_t escape);

// The same pattern without an escape character, in the provider's forms.
CNatString RewriteLikePattern(TextView pattern, const LikeTexts& texts, char16_t escape);

}  // namespace zdoldb
