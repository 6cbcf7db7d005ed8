// Case, accents and code pages. It knows the Latin, Greek and Cyrillic letters, orders texts by
// their folded units, and treats every locale alike.
#pragma once

#include <cstdint>

#include "zdoldb/services.h"

namespace zdoldb::host {

class LocaleService final : public IHostLocaleService, private IHostComparer {
public:
    uint32_t nGetLanguage() override { return m_charset; }
    int32_t nCompareText(HostLocale locale, uint32_t foldings, const char16_t* a, int32_t lengthA,
                         const char16_t* b, int32_t lengthB) override;
    int32_t nMapString(HostLocale locale, uint32_t foldings, const char16_t* text, int32_t length,
                       char16_t* out, int32_t outLength) override;
    uint32_t nGetCodePageOfText(const char* text, int32_t length) override;
    HostLocale nGetLocaleOfText(const char16_t*, int32_t) override { return HostLocale::UserDefault; }
    char16_t nMapChar(uint32_t foldings, char16_t unit) override;
    IHostComparer* piGetComparer() override { return this; }

    // The Windows character set of the program's 8-bit texts, or kInvariantLanguage.
    void SetCharset(uint32_t charset) { m_charset = charset; }

private:
    int32_t nCompareChars(HostLocale locale, uint32_t foldings, char16_t a, char16_t b) override;

    uint32_t m_charset = kInvariantLanguage;
};

}  // namespace zdoldb::host
