/*
 * Holds the parts of the text helpers that are not inline: reading short decimals, quoting and
 * unquoting, joining lists and turning UTF-16 into UTF-8. Enclosed and TakeEnclosed are each
 * other's inverse, and the tokens use the latter to unquote names. The functions share no state.
 */
#include "ado_on_odbc/text.h"

#include <array>
#include <cstdint>

#include "ado_on_odbc/failure.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace zdoldb::odbc {

std::optional<double> ShortDecimal(std::string_view text) {
    constexpr std::array kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool isNegative = text.starts_with('-');
    if (isNegative) text.remove_prefix(1);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == text.npos ? std::string_view() : text.substr(point + 1);
    // The table has 16 powers, so 16 digits or more are refused. So are ".5" and "5."; ParseNumber
    // then tries `std::from_chars`.
    if (whole.empty() || (point != text.npos && fraction.empty()) ||
        whole.size() + fraction.size() >= kPowersOfTen.size()) {
        return std::nullopt;
    }

    int64_t digits = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (!bIsDigit(c)) return std::nullopt;
            digits = digits * 10 + (c - '0');
        }
    }
    // "12.50" becomes 1250 / 100 = 12.5. The sign is put on the double, since an integer would
    // lose it for "-0".
    const double number = static_cast<double>(digits) / kPowersOfTen[fraction.size()];
    return isNegative ? -number : number;
}

std::string Enclosed(std::string_view text, char opening, char closing) {
    std::string enclosed(1, opening);
    // With square brackets "a[b]" becomes "[a[b]]]": the opening mark is not doubled.
    for (const char c : text) enclosed.append(c == closing ? 2 : 1, c);
    return enclosed += closing;
}

std::optional<std::string> TakeEnclosed(std::string_view& rest, char closing) {
    std::string text;
    // The first character is dropped unread, so `rest` must not be empty. For a doubled mark one
    // is added to the text and the loop's step drops the other: 'a''b' gives a'b.
    for (rest.remove_prefix(1);; rest.remove_prefix(1)) {
        const size_t end = rest.find(closing);
        if (end == rest.npos) return std::nullopt;
        text += rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (!rest.starts_with(closing)) return text;
        text += closing;
    }
}

void AppendItem(std::string& list, std::string_view item, std::string_view separator) {
    if (!list.empty()) list += separator;
    list += item;
}

void AssignExactUtf8(std::string& out, std::u16string_view text) {
    char16_t allBits = 0;
    // The OR is never smaller than any of its units, so one comparison after the loop settles it
    // for the whole text.
    for (const char16_t unit : text) allBits |= unit;
    if (allBits < kFirstBeyondAscii) {
        out.resize(text.size());
        std::ranges::copy(text, out.data());
        return;
    }
    // The whole text is checked before `out` is cleared.
    for (std::u16string_view rest = text; !rest.empty();) {
        if (bIsSurrogate(nCodePointOf(TakeCharacter(rest)))) {
            Fail(DB_E_CANTCONVERTVALUE, "A text holds half of a surrogate pair.");
        }
    }
    out.clear();
    AppendUtf8(out, text);
}

std::string ExactUtf8(std::u16string_view text) {
    std::string utf8;
    AssignExactUtf8(utf8, text);
    return utf8;
}

}  // namespace zdoldb::odbc
