/*
 * Folds case and accents by table lookup, and compares and maps texts through that folding.
 * FoldedText yields a text's folded units one at a time; nCompareText walks two of them in step,
 * while nMapString writes one out. Single characters go straight to nFold. The foldings come with
 * each call, and the only state kept is the character set.
 */
#include "host/services/locale_service.h"

#include <algorithm>
#include <optional>

#include "core/code_page.h"
#include "core/text.h"

namespace zdoldb::host {
namespace {

// Each pair of texts maps letter to letter, and the first of a pair is sorted.
constexpr TextView kLowerLetters =
    u"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿāăąćĉċčďđēĕėęěĝğġ"
    u"ģĥħĩīĭįĳĵķĺļľŀłńņňŋōŏőœŕŗřśŝşšţťŧũūŭůűųŵŷźżžάέήί"
    u"αβγδεζηθικλμνξοπρςστυφχψωϊϋόύώабвгдежзийклмнопрс"
    u"туфхцчшщъыьэюяѐёђѓєѕіїјљњћќѝўџ";
// The Σ stands twice because both ς and σ map to it, which also keeps the two texts in step.
constexpr TextView kUpperLetters =
    u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸĀĂĄĆĈĊČĎĐĒĔĖĘĚĜĞĠ"
    u"ĢĤĦĨĪĬĮĲĴĶĹĻĽĿŁŃŅŇŊŌŎŐŒŔŖŘŚŜŞŠŢŤŦŨŪŬŮŰŲŴŶŹŻŽΆΈΉΊ"
    u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΣΤΥΦΧΨΩΪΫΌΎΏАБВГДЕЖЗИЙКЛМНОПРС"
    u"ТУФХЦЧШЩЪЫЬЭЮЯЀЁЂЃЄЅІЇЈЉЊЋЌЍЎЏ";

constexpr TextView kAccentedLetters =
    u"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäåçèéêëìíîïñòóôõöù"
    u"úûüýÿĀāĂăĄąĆćĈĉĊċČčĎďĒēĔĕĖėĘęĚěĜĝĞğĠġĢģĤĥĨĩĪīĬĭĮ"
    u"įİĴĵĶķĹĺĻļĽľŃńŅņŇňŌōŎŏŐőŔŕŖŗŘřŚśŜŝŞşŠšŢţŤťŨũŪūŬŭ"
    u"ŮůŰűŲųŴŵŶŷŸŹźŻżŽžΆΈΉΊΌΎΏΐΪΫάέήίΰϊϋόύώЁё";
constexpr TextView kBareLetters =
    u"AAAAAACEEEEIIIINOOOOOUUUUYaaaaaaceeeeiiiinooooou"
    u"uuuyyAaAaAaCcCcCcCcDdEeEeEeEeEeGgGgGgGgHhIiIiIiI"
    u"iIJjKkLlLlLlNnNnNnOoOoOoRrRrRrSsSsSsSsTtTtUuUuUu"
    u"UuUuUuWwYyYZzZzZzΑΕΗΙΟΥΩιΙΥαεηιυιυουωЕе";

// nTranslate searches the first text by halves and uses the position found as an index into the
// second. An unsorted text would miss letters, and a shorter second text would be read past its
// end.
static_assert(std::ranges::is_sorted(kLowerLetters) && kLowerLetters.size() == kUpperLetters.size());
static_assert(std::ranges::is_sorted(kAccentedLetters) && kAccentedLetters.size() == kBareLetters.size());

char16_t nTranslate(char16_t unit, TextView from, TextView to) {
    // Units below the first entry, among them all of ASCII, skip the search.
    if (unit < from.front()) return unit;
    const auto found = std::ranges::lower_bound(from, unit);
    return found != from.end() && *found == unit ? to[found - from.begin()] : unit;
}

char16_t nFold(TextFoldings foldings, char16_t unit) {
    // Accents go first because ΐ and ΰ are missing from the lower-case table: ΐ becomes ι and then
    // Ι, but with case first it would end as ι. With both foldings é becomes e and then E; with
    // case alone it becomes É.
    if (foldings.has(TextFolding::Accents)) unit = nTranslate(unit, kAccentedLetters, kBareLetters);
    if (foldings.has(TextFolding::Case)) unit = nTranslate(nAsciiUpper(unit), kLowerLetters, kUpperLetters);
    return unit;
}

bool bIsCombiningAccent(char16_t unit) { return unit >= u'\u0300' && unit <= u'\u036F'; }

// The units of a text after folding. Comparing and mapping both read them here, so they agree.
class FoldedText {
public:
    // Only a view of the text is kept, so the text must outlive this object.
    FoldedText(uint32_t foldings, const char16_t* text, int32_t length)
        : m_foldings(foldings), m_rest(length == kTerminatedText ? TextOf(text) : TextView(text, length)) {}

    std::optional<char16_t> Next() {
        while (!m_rest.empty()) {
            const char16_t unit = m_rest.front();
            m_rest.remove_prefix(1);
            // A separate accent is dropped only when accents are folded. The letter e followed by
            // U+0301 then yields a single e, just as é does.
            if (!m_foldings.has(TextFolding::Accents) || !bIsCombiningAccent(unit))
                return nFold(m_foldings, unit);
        }
        return std::nullopt;
    }

private:
    TextFoldings m_foldings;
    TextView m_rest;
};

}  // namespace

int32_t LocaleService::nCompareText(HostLocale, uint32_t foldings, const char16_t* a, int32_t lengthA,
                                    const char16_t* b, int32_t lengthB) {
    FoldedText restOfA(foldings, a, lengthA), restOfB(foldings, b, lengthB);
    while (true) {
        const auto unitOfA = restOfA.Next(), unitOfB = restOfB.Next();
        // An ended text yields `nullopt`, which is less than any unit, so "ab" comes before "abc".
        if (unitOfA != unitOfB) return unitOfA < unitOfB ? -1 : 1;
        if (!unitOfA) return 0;
    }
}

int32_t LocaleService::nMapString(HostLocale, uint32_t foldings, const char16_t* text, int32_t length,
                                  char16_t* out, int32_t outLength) {
    FoldedText folded(foldings, text, length);
    int32_t count = 0;
    // The loop ends at `nullopt`, not at a zero unit, so zeros within a counted text are mapped
    // too.
    for (; const auto unit = folded.Next(); ++count) {
        // Counting goes on when `out` is full: three units with room for two write two and return
        // 3. An `outLength` of 0 just measures.
        if (count < outLength) out[count] = *unit;
    }
    return count;
}

uint32_t LocaleService::nGetCodePageOfText(const char*, int32_t) {
    // The text itself is ignored; the character set alone decides, and the invariant language
    // stands for none having been set.
    return nValueOf(m_charset == kInvariantLanguage ? CodePage::Western : nCharsetToCodePage(m_charset));
}

char16_t LocaleService::nMapChar(uint32_t foldings, char16_t unit) {
    return nFold(TextFoldings(foldings), unit);
}

int32_t LocaleService::nCompareChars(HostLocale, uint32_t foldings, char16_t a, char16_t b) {
    // Both units widen to `int`, so the difference cannot overflow. Only its sign gives the order:
    // a against c gives -2.
    return nMapChar(foldings, a) - nMapChar(foldings, b);
}

}  // namespace zdoldb::host
