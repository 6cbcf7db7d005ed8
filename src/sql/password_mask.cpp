#include "sql/password_mask.h"

#include <algorithm>
#include <optional>

namespace zdoldb {
namespace {

constexpr TextView kMask = u"***";

// A value in "…", '…' or {…}, inside which the closing character is doubled.
struct QuotedValue {
    char16_t opening;
    char16_t closing;
    CNatString content = {};
    std::optional<size_t> length = {};  // with the quotes; nothing when they are not closed
};

std::optional<QuotedValue> ReadQuotedValue(TextView text) {
    if (text.find_first_of(u"\"'{") != 0) return std::nullopt;

    QuotedValue value{text.front(), text.front() == u'{' ? u'}' : text.front()};
    for (size_t i = 1; i < text.size() && !value.length; ++i) {
        if (text[i] == value.closing && !text.substr(i + 1).starts_with(value.closing)) {
            value.length = i + 1;
        } else {
            value.content += text[i];
            if (text[i] == value.closing) ++i;
        }
    }
    return value;
}

// The value's own pairs, masked, in the same quotes.
CNatString MaskInside(const QuotedValue& value) {
    CNatString content = MaskPasswords(value.content);
    content.ReplaceAll(CNatString(1, value.closing), CNatString(2, value.closing));
    return Concat(value.opening, content, value.closing);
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
size_t nPasswordLength(TextView text, const std::optional<QuotedValue>& quoted) {
    const size_t endOfQuotes = quoted ? quoted->length.value_or(text.size()) : 0;
    return std::min(text.find(u';', endOfQuotes), text.size());
}

}  // namespace

CNatString MaskPasswords(TextView pairs) {
    CNatString shown;
    for (size_t equals; (equals = pairs.find(u'=')) != kNotFound;) {
        const bool isPassword = bEndsWithPasswordKey(pairs.substr(0, equals));
        const TextView value = TrimmedLeft(pairs.substr(equals + 1));
        shown += pairs.substr(0, pairs.size() - value.size());
        pairs = value;

        const std::optional<QuotedValue> quoted = ReadQuotedValue(value);
        if (isPassword) {
            shown += kMask;
            pairs.remove_prefix(nPasswordLength(value, quoted));
        } else if (quoted && quoted->length) {
            shown += MaskInside(*quoted);
            pairs.remove_prefix(*quoted->length);
        }
    }
    return shown += pairs;
}

}  // namespace zdoldb
