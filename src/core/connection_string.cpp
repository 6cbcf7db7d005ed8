#include "core/connection_string.h"

#include <algorithm>

#include "core/host_locale.h"

namespace zdoldb {
namespace {

struct Pair {
    size_t key;
    size_t valueStart;
    size_t valueEnd;

    TextView ValueIn(TextView text) const {
        return WithoutTrailingBlanks(text.substr(valueStart, valueEnd - valueStart));
    }
};

size_t nSkip(TextView text, size_t position, TextView units) {
    return std::min(text.find_first_not_of(units, position), text.size());
}

std::optional<Pair> FindConnStringKey(TextView text, TextView key) {
    const CNatString upperText = UpperCaseHost(text);
    const CNatString upperKey = UpperCaseHost(key);
    for (size_t at = 0; (at = upperText.nFind(upperKey, at)) != kNotFound; ++at) {
        const size_t equals = nSkip(text, at + key.size(), u" ");
        if (upperText[equals] != u'=') continue;
        const size_t start = nSkip(text, equals + 1, u" ");
        return Pair{at, start, std::min(text.find(u';', start), text.size())};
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

    const size_t start = WithoutTrailingBlanks(text.Left(pair->key)).size();
    text.Delete(start, nSkip(text, pair->valueEnd, u" ;") - start);
    text.Delete(0, nSkip(text, 0, u" ;"));
    return value;
}

}  // namespace zdoldb
