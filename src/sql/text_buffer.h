// The buffer in which SQL is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "core/text.h"

namespace zdoldb {

// A text kept in the encoding in which the database receives it: UTF-16, or an 8-bit code page. The
// other form is made on demand and kept until the text changes. Positions and counts are in UTF-16
// units whatever the encoding, and a view is valid until the next change.
class CNatTextBuffer {
public:
    // `codePage` is the buffer's encoding. `sourceCodePage` is that of the 8-bit texts it is given,
    // and of the 8-bit form of a UTF-16 buffer.
    CNatTextBuffer(CodePage codePage, CodePage sourceCodePage)
        : m_codePage(codePage), m_sourceCodePage(sourceCodePage) {}

    CodePage nGetCodePage() const { return m_codePage; }
    bool bIsUtf16() const { return m_codePage == CodePage::Wide; }

    const CNatString& pszGetTextW() const;
    const std::string& pszGetTextA() const;

    bool bIsEmpty() const { return bIsUtf16() ? m_units.empty() : m_bytes.empty(); }
    size_t nLength() const { return pszGetTextW().nLength(); }

    // 0 at and beyond the end.
    char16_t nCharAt(size_t position) const { return pszGetTextW()[position]; }
    bool bIsBlankAt(size_t position) const { return nCharAt(position) == u' '; }

    // The next such text from `start` on, or `kNotFound`. `SqlScanner` passes over literals; these do not.
    size_t nFindQuote(size_t start) const { return pszGetTextW().nFindChar(u'\'', start); }
    size_t nFindEscape(size_t start) const { return pszGetTextW().nFind(u"ESCAPE", start); }

    // Each converts to the buffer's encoding. 8-bit text whose code page is `Unknown` or `Wide` is in the
    // source code page.
    void AppendTextW(TextView text);
    void AppendTextA(std::string_view text) { AppendTextA(text, m_sourceCodePage); }
    void AppendTextA(std::string_view text, CodePage codePage);
    void AppendBuffer(const CNatTextBuffer& other);

    // In decimal. A number that is not negative is padded with zeros to `width` digits.
    void AppendInteger(int64_t number, int width = 0);

    void Assign(TextView text);
    void Clear();

    // A position or a count that reaches past the end is cut there.
    void Replace(size_t position, size_t count, TextView text);
    void PrependTextW(TextView text) { Replace(0, 0, text); }
    void Remove(size_t position, size_t count) { Replace(position, count, {}); }
    void Truncate(size_t length) { Replace(length, kNotFound, {}); }

    // Replaces every `character`. A replacement is not searched again.
    void ReplaceAll(char16_t character, TextView replacement);

private:
    void EditUnits(auto edit);

    CodePage m_codePage;
    CodePage m_sourceCodePage;

    // The form that is not the buffer's own is empty until it is asked for.
    mutable CNatString m_units;
    mutable std::string m_bytes;
};

}  // namespace zdoldb
