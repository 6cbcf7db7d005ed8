/*
 * Quotes and unquotes text, joins lists and turns UTF-16 into UTF-8, refusing what has no exact
 * form. TakeEnclosed undoes Enclosed, given the same closing character.
 */
#include "platform/ado_on_odbc/text.h"

#include "platform/ado_on_odbc/failure.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace zdoldb::odbc {

std::string Enclosed(std::string_view text, char opening, char closing) {
    std::string enclosed(1, opening);
    for (const char c : text) enclosed.append(c == closing ? 2 : 1, c);
    return enclosed += closing;
}

// `rest` must not be empty, and its first character is dropped unseen. From `[a]]b]x` with `]` it
// returns `a]b` and leaves `x`; without a closing character it returns nothing.
std::optional<std::string> TakeEnclosed(std::string_view& rest, char closing) {
    std::string text;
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
    // The bits of all units together stay below the limit only if each unit does, so one
    // comparison settles it.
    char16_t allBits = 0;
    for (const char16_t unit : text) allBits |= unit;
    if (allBits < kFirstBeyondAscii) {
        out.resize(text.size());
        std::ranges::copy(text, out.data());
        return;
    }
    // Checks the whole text before `out` is touched, so a refusal leaves it as it was.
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
