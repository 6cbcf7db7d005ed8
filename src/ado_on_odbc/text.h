// The texts of this layer are UTF-8. Case counts for ASCII letters only, as in SQL's keywords.
#pragma once

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace zdoldb::odbc {

constexpr char nUpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr bool bSameLetter(char a, char b) { return nUpperCase(a) == nUpperCase(b); }
constexpr bool bIsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool bSameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, bSameLetter);
}

constexpr bool bBeginsWith(std::string_view text, std::string_view start) {
    return bSameName(text.substr(0, start.size()), start);
}

constexpr bool bHolds(std::string_view text, std::string_view piece) {
    return !std::ranges::search(text, piece, bSameLetter).empty();
}

constexpr bool bIsAnyOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::ranges::any_of(names, [&](std::string_view other) { return bSameName(name, other); });
}

constexpr std::string_view Trimmed(std::string_view text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    while (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

// A plain decimal of at most 15 digits, such as a driver prints, exactly as `std::from_chars` reads it:
// both its digits and its power of ten are exact doubles, so one division rounds it once, correctly.
// Nothing for any other text.
std::optional<double> ShortDecimal(std::string_view text);

// The number that is the whole of `text`.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    if constexpr (std::is_same_v<Number, double>) {
        if (const std::optional<double> number = ShortDecimal(text)) return number;
    }
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// `text` between two marks, with each closing mark in it doubled.
std::string Enclosed(std::string_view text, char opening, char closing);

// Takes such a text off the front of `rest`, and answers what it encloses. Nothing when it does not end.
std::optional<std::string> TakeEnclosed(std::string_view& rest, char closing);

// Adds `item` to a list.
void AppendItem(std::string& list, std::string_view item, std::string_view separator = ", ");

// Half a surrogate pair has no UTF-8 form. It is refused, since a replacement would be another text.
void AssignExactUtf8(std::string& out, std::u16string_view text);
std::string ExactUtf8(std::u16string_view text);

}  // namespace zdoldb::odbc
