#include "core/host_locale.h"

#include <algorithm>
#include <array>

#include "core/host_services.h"

namespace zdoldb {
namespace {

constexpr TextFoldings kCaseAndAccents = TextFolding::Case | TextFolding::Accents;

// The runtime is never handed a null text.
const char16_t* pszDataOf(TextView text) { return text.empty() ? u"" : text.data(); }

int32_t nLengthOf(const auto& text) { return static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX)); }

uint32_t nHashDjb2(TextView text) {
    constexpr uint32_t kSeed = 5381, kFactor = 33;
    uint32_t hash = kSeed;
    for (const char16_t unit : text) hash = hash * kFactor + unit;
    return hash;
}

}  // namespace

uint32_t nGetHostLanguage() {
    const uint32_t language = gpHostLocaleService->nGetLanguage();
    return language == IHostLocaleService::kInvariantLanguage ? 0 : language;
}

CodePage nGetCodePageOfText(std::string_view bytes) {
    const char* text = bytes.empty() ? "" : bytes.data();
    return static_cast<CodePage>(gpHostLocaleService->nGetCodePageOfText(text, nLengthOf(bytes)));
}

int nCompareTextHost(TextView a, TextView b) {
    return gpHostLocaleService->nCompareText(HostLocale::UserDefault, kCaseAndAccents.bits(), pszDataOf(a),
                                             nLengthOf(a), pszDataOf(b), nLengthOf(b));
}

IHostComparer& piGetHostComparer() { return *gpHostLocaleService->piGetComparer(); }

int nCompareCharHost(IHostComparer& comparer, char16_t a, char16_t b) {
    return comparer.nCompareChars(HostLocale::UserDefault, kCaseAndAccents.bits(), a, b);
}

size_t nMapStringHost(TextFoldings foldings, TextView text, std::span<char16_t> out) {
    if (text.empty()) return 0;
    const HostLocale locale = foldings.has(TextFolding::LocaleOfText)
                                  ? gpHostLocaleService->nGetLocaleOfText(text.data(), nLengthOf(text))
                                  : HostLocale::French;
    const int32_t length =
        gpHostLocaleService->nMapString(locale, foldings.without(TextFolding::LocaleOfText).bits(),
                                        text.data(), nLengthOf(text), out.data(), nLengthOf(out));
    return std::max(length, 0);
}

CNatString MapStringHost(TextFoldings foldings, TextView text) {
    std::u16string mapped(text.size(), u'\0');
    mapped.resize(nMapStringHost(foldings, text, mapped));
    if (mapped.size() > text.size()) nMapStringHost(foldings, text, mapped);
    return mapped;
}

void MapCharsHost(std::span<char16_t> text) {
    for (char16_t& unit : text) unit = gpHostLocaleService->nMapChar(nValueOf(TextFolding::Case), unit);
}

CNatString UpperCaseHost(TextView text) {
    CNatString upper(text);
    upper.MapCaseHost();
    return upper;
}

uint32_t HashNoCase(TextView text) {
    constexpr size_t kUnitsOnStack = 512;
    std::array<char16_t, kUnitsOnStack> mapped;
    const size_t length = nMapStringHost(kCaseAndAccents, text, mapped);
    return length <= mapped.size() ? nHashDjb2({mapped.data(), length})
                                   : nHashDjb2(MapStringHost(kCaseAndAccents, text));
}

}  // namespace zdoldb
