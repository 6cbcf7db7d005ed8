#include "core/containers.h"

namespace zdoldb {

CNatStringList CNatStringList::Split(TextView text, TextView separator) {
    CNatStringList parts;
    if (text.empty()) return parts;
    for (size_t found; !separator.empty() && (found = text.find(separator)) != kNotFound;) {
        parts.emplace_back(text.substr(0, found));
        text.remove_prefix(found + separator.size());
    }
    parts.emplace_back(text);
    return parts;
}

CNatString CNatStringList::JoinStrings(TextView separator) const {
    CNatString joined;
    for (const CNatString& text : *this) {
        if (&text != &front()) joined += separator;
        joined += text;
    }
    return joined;
}

size_t CNatStringList::nFind(TextView text, size_t start) const {
    for (size_t index = start; index < size(); ++index) {
        if ((*this)[index] == text) return index;
    }
    return kNotFound;
}

size_t CNatStringList::nFindHost(TextView text, size_t start) const {
    for (size_t index = start; index < size(); ++index) {
        if ((*this)[index].bEqualsHost(text)) return index;
    }
    return kNotFound;
}

void CNatStringList::Sort() { std::ranges::sort(*this); }

void CNatStringList::SortDescending() { std::ranges::sort(*this, std::greater()); }

void CNatStringList::SortNoCase() {
    std::ranges::sort(*this, [](TextView a, TextView b) { return nCompareNoCase(a, b) < 0; });
}

CNatString SortTextLines(TextView text) {
    CNatStringList lines = CNatStringList::Split(text, kNewLine);
    lines.SortNoCase();
    return lines.JoinStrings(kNewLine);
}

}  // namespace zdoldb
