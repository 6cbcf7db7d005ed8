#include "core/connection_string.h"

#include <algorithm>

#include "core/host_locale.h"

namespace zdoldb {
namespace {

struct Pair {
    size_t start;
    size_t valueStart;
    size_t valueEnd;

    TextView ValueIn(TextView text) const {
        return WithoutTrailingBlanks(text.substr(valueStart, valueEnd - valueStart));
    }
};

size_t nSkip(TextView text, size_t position, TextView units) {
    return std::min(text.find_first_not_of(units, position), text.size());
}

size_t nEndOfPart(TextView text, size_t start) { return std::min(text.find(u';', start), text.size()); }

// A value in quotes ends after them; one whose quotes do not close ends at the next ";".
size_t nEndOfValue(TextView text, size_t start) {
    const TextView value = text.substr(start);
    const TextView opening = value.substr(0, 1);
    if (opening != u"\"" && opening != u"'" && opening != u"{") return nEndOfPart(text, start);
    const size_t quoted = nQuotedLength(value, opening, opening == u"{" ? u"}" : opening);
    return nEndOfPart(text, start + quoted);
}

std::optional<Pair> FindConnStringKey(TextView text, TextView key) {
    const CNatString wanted = UpperCaseHost(Trimmed(key));
    for (size_t start = 0; start < text.size();) {
        const size_t end = nEndOfPart(text, start);
        const size_t equals = text.find(u'=', start);
        if (equals >= end) {
            start = end + 1;
            continue;
        }
        const size_t valueStart = nSkip(text, equals + 1, u" ");
        const Pair pair{start, valueStart, nEndOfValue(text, valueStart)};
        if (UpperCaseHost(Trimmed(text.substr(start, equals - start))) == wanted) return pair;
        start = pair.valueEnd + 1;
    }
    return std::nullopt;
}

}  // namespace

bool bHasConnStringKey(TextView text, TextView key) { return FindConnStringKey(text, key).has_value(); }

std::optional<CNatString> GetConnStringValue(TextView text, TextView key) {
    const auto pair = FindConnStringKey(text, key);
    return pair ? std::optional<CNatString>(pair->ValueIn(text)) : std::nullopt;
}

std::optional<CNatString> TakeConnStringValue(CNatString& text, TextView key) {
    const auto pair = FindConnStringKey(text, key);
    if (!pair) return std::nullopt;
    CNatString value = pair->ValueIn(text);

    const size_t start = WithoutTrailingBlanks(text.Left(pair->start)).size();
    text.Delete(start, nSkip(text, pair->valueEnd, u" ;") - start);
    text.Delete(0, nSkip(text, 0, u" ;"));
    return value;
}

}  // namespace zdoldb
