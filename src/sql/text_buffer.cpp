#include "sql/text_buffer.h"

namespace zdoldb {
namespace {

// A statement takes a few hundred characters. Room for them at once spares the small steps of growing.
constexpr size_t kFirstRoom = 512;

}  // namespace

const CNatString& CNatTextBuffer::pszGetTextW() const {
    if (m_units.empty() && !bIsEmpty()) m_units = CodePageToWide(m_codePage, m_bytes).value_or(CNatString());
    return m_units;
}

const std::string& CNatTextBuffer::pszGetTextA() const {
    if (m_bytes.empty() && !bIsEmpty()) m_bytes = WideToCodePage(m_sourceCodePage, m_units).value_or("");
    return m_bytes;
}

void CNatTextBuffer::AppendTextW(TextView text) {
    if (bIsUtf16()) {
        if (m_units.empty()) m_units.Reserve(kFirstRoom);
        m_units += text;
        m_bytes.clear();
    } else {
        if (m_bytes.empty()) m_bytes.reserve(kFirstRoom);
        m_bytes += WideToCodePage(m_codePage, text).value_or("");
        m_units.Clear();
    }
}

void CNatTextBuffer::AppendTextA(std::string_view text, CodePage codePage) {
    if (codePage == CodePage::Unknown || codePage == CodePage::Wide) codePage = m_sourceCodePage;
    if (codePage == m_codePage) {
        m_bytes += text;
        m_units.Clear();
    } else {
        AppendTextW(CodePageToWide(codePage, text).value_or(CNatString()));
    }
}

void CNatTextBuffer::AppendBuffer(const CNatTextBuffer& other) {
    if (other.bIsUtf16()) {
        AppendTextW(other.m_units);
    } else {
        AppendTextA(other.m_bytes, other.m_codePage);
    }
}

void CNatTextBuffer::AppendInteger(int64_t number, int width) {
    AppendTextW(FormatText(u"%0*d", number < 0 ? 0 : width, number));
}

void CNatTextBuffer::Assign(TextView text) { Replace(0, kNotFound, text); }

void CNatTextBuffer::Clear() {
    m_units.Clear();
    m_bytes.clear();
}

void CNatTextBuffer::Replace(size_t position, size_t count, TextView text) {
    EditUnits([&](CNatString& units) { units.Replace(position, count, text); });
}

void CNatTextBuffer::ReplaceAll(char16_t character, TextView replacement) {
    EditUnits([&](CNatString& units) { units.ReplaceAll(TextView(&character, 1), replacement); });
}

// An 8-bit text is edited as UTF-16 too: the second byte of a character may look like a backslash.
void CNatTextBuffer::EditUnits(auto edit) {
    if (bIsUtf16()) {
        edit(m_units);
        m_bytes.clear();
    } else {
        CNatString units = pszGetTextW();
        edit(units);
        m_bytes = WideToCodePage(m_codePage, units).value_or("");
        m_units.Clear();
    }
}

}  // namespace zdoldb
