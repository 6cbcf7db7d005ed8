#include "sql/password_mask.h"

#include <algorithm>
#include <optional>

namespace zdoldb {
namespace {

constexpr TextView kMask = u"***";

// The quotes of a value in "…", '…' or {…}.
struct Quotes {
    TextView opening;
    TextView closing;

    size_t nLengthIn(TextView text) const { return nQuotedLength(text, opening, closing); }

    // The value's own pairs, masked, in the same quotes.
    CNatString MaskInside(TextView value) const {
        return Quoted(MaskPasswords(Unquoted(value, opening, closing)), opening, closing);
    }
};

std::optional<Quotes> QuotesOf(TextView value) {
    if (value.find_first_of(u"\"'{") != 0) return std::nullopt;
    const TextView opening = value.substr(0, 1);
    return Quotes{opening, opening == u"{" ? u"}" : opening};
}

// `text` ends with the key.
bool bEndsWithPasswordKey(TextView text) {
    const TextView key = TrimmedRight(text);
    if (bEndsWithNoCase(key, u"Password")) return true;

    constexpr TextView kShortKey = u"PWD";
    if (!bEndsWithNoCase(key, kShortKey)) return false;
    return key.size() == kShortKey.size() || !bIsAsciiLetter(key[key.size() - kShortKey.size() - 1]);
}

// A password whose quotes are not closed may be all that follows.
size_t nPasswordLength(TextView text) {
    const std::optional<Quotes> quotes = QuotesOf(text);
    const size_t endOfQuotes = quotes ? quotes->nLengthIn(text) : 0;
    return quotes && endOfQuotes == 0 ? text.size() : std::min(text.find(u';', endOfQuotes), text.size());
}

}  // namespace

CNatString MaskPasswords(TextView pairs) {
    CNatString shown;
    for (size_t equals; (equals = pairs.find(u'=')) != kNotFound;) {
        const bool isPassword = bEndsWithPasswordKey(pairs.substr(0, equals));
        const TextView value = TrimmedLeft(pairs.substr(equals + 1));
        shown += pairs.substr(0, pairs.size() - value.size());
        pairs = value;

        if (isPassword) {
            shown += kMask;
            pairs.remove_prefix(nPasswordLength(value));
        } else if (const std::optional<Quotes> quotes = QuotesOf(value);
                   quotes && quotes->nLengthIn(value) != 0) {
            const TextView quoted = value.substr(0, quotes->nLengthIn(value));
            shown += quotes->MaskInside(quoted);
            pairs.remove_prefix(quoted.size());
        }
    }
    return shown += pairs;
}

}  // namespace zdoldb
