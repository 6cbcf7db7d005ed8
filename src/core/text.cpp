#include "core/text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>

#include "core/code_page.h"
#include "core/host_locale.h"

namespace zdoldb {

CNatString::CNatString(TextView first, TextView second) : CNatString(Concat(first, u" - ", second)) {}

CNatString CNatString::FromAnsi(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    nCp1252ToWide(bytes, text);
    return text;
}

CNatString& CNatString::AppendSeparated(TextView separator, TextView text) {
    if (empty()) return Append(text);
    const size_t joint = nLength();
    m_text.append(text).insert(joint, separator);
    return *this;
}

void CNatString::Replace(size_t position, size_t count, TextView text) {
    m_text.replace(std::min(position, nLength()), count, text);
}

void CNatString::Truncate(size_t length) { m_text.resize(std::min(length, nLength())); }

void CNatString::ReplaceAll(TextView from, TextView to) {
    if (from.empty() || nFind(from) == kNotFound) return;
    std::u16string replaced;
    size_t start = 0;
    for (size_t found; (found = nFind(from, start)) != kNotFound; start = found + from.size()) {
        replaced.append(Mid(start, found - start)).append(to);
    }
    m_text = std::move(replaced.append(MidFrom(start)));
}

void CNatString::TrimRight() { Truncate(WithoutTrailingBlanks(m_text).size()); }

void CNatString::MapCaseHost() { MapCharsHost(m_text); }

bool CNatString::bEqualsHost(TextView text) const {
    return empty() ? text.empty() : zdoldb::bEqualsHost(m_text, text);
}

CNatString operator+(TextView left, TextView right) {
    CNatString text;
    text.Reserve(left.size() + right.size());
    text.Append(left).Append(right);
    return text;
}

CNatString operator+(TextView left, char16_t right) { return left + TextView(&right, 1); }

TextView TrimmedLeft(TextView text) {
    while (!text.empty() && bIsSpace(text.front())) text.remove_prefix(1);
    return text;
}

TextView TrimmedRight(TextView text) {
    while (!text.empty() && bIsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<TextView> GetPart(TextView text, size_t index, TextView separator) {
    if (text.empty()) return std::nullopt;
    const auto nFindSeparator = [&] { return separator.empty() ? kNotFound : text.find(separator); };
    for (; index > 0; --index) {
        const size_t found = nFindSeparator();
        if (found == kNotFound) return std::nullopt;
        text.remove_prefix(found + separator.size());
    }
    return text.substr(0, nFindSeparator());
}

CNatString Quoted(TextView text, TextView opening, TextView closing) {
    CNatString inner(text);
    inner.ReplaceAll(closing, closing + closing);
    return Concat(opening, inner, closing);
}

size_t nQuotedLength(TextView text, TextView opening, TextView closing) {
    if (!text.starts_with(opening)) return 0;
    for (size_t end = opening.size(); (end = text.find(closing, end)) != kNotFound; end += closing.size()) {
        end += closing.size();
        if (!text.substr(end).starts_with(closing)) return end;
    }
    return 0;
}

CNatString Unquoted(TextView quoted, TextView opening, TextView closing) {
    CNatString inner = quoted.substr(opening.size(), quoted.size() - opening.size() - closing.size());
    inner.ReplaceAll(closing + closing, closing);
    return inner;
}

CNatString AsciiUpper(TextView text) {
    CNatString upper(text);
    std::ranges::transform(text, upper.data(), nAsciiUpper);
    return upper;
}

CNatString AsciiLower(TextView text) {
    CNatString lower(text);
    std::ranges::transform(text, lower.data(), nAsciiLower);
    return lower;
}

int nCompareNoCase(TextView a, TextView b) {
    const auto [restOfA, restOfB] = std::ranges::mismatch(a, b, {}, nAsciiLower, nAsciiLower);
    if (restOfA == a.end() || restOfB == b.end()) return (restOfA != a.end()) - (restOfB != b.end());
    return nAsciiLower(*restOfA) - nAsciiLower(*restOfB);
}

size_t nFindNoCase(TextView text, TextView sought, size_t start) {
    for (size_t at = start; at <= text.size() && sought.size() <= text.size() - at; ++at) {
        if (bStartsWithNoCase(text.substr(at), sought)) return at;
    }
    return kNotFound;
}

CNatString HexEncodeBytes(std::span<const std::byte> bytes) {
    constexpr TextView kDigits = u"0123456789ABCDEF";
    CNatString hex;
    hex.Reserve(2 * bytes.size());
    for (const std::byte byte : bytes) {
        hex += kDigits[std::to_integer<size_t>(byte) / kDigits.size()];
        hex += kDigits[std::to_integer<size_t>(byte) % kDigits.size()];
    }
    return hex;
}

void AppendBitsToStringBuffer(CNatString& out, std::byte byte) {
    for (int bit = CHAR_BIT; bit-- > 0;) out += (byte >> bit & std::byte{1}) == std::byte{1} ? u'1' : u'0';
}

namespace {

// Takes white space and a sign off the text, and answers whether the sign was a minus.
bool bTakeSign(TextView& text) {
    text = TrimmedLeft(text);
    const bool negative = text.starts_with(u'-');
    if (negative || text.starts_with(u'+')) text.remove_prefix(1);
    return negative;
}

// The digits, points and exponents that the text starts with, as `std::from_chars` reads them.
std::string NumeralOf(TextView text) {
    std::string numeral;
    for (const char16_t unit : text.substr(0, text.find_first_not_of(u"0123456789.eEdD+-"))) {
        numeral += bIsAsciiLetter(unit) ? 'e' : static_cast<char>(unit);
    }
    return numeral;
}

// For a numeral that no double holds: whether it is too large rather than too small.
bool bIsHuge(std::string_view numeral) {
    const std::string_view mantissa = numeral.substr(0, numeral.find('e'));
    const auto point = static_cast<double>(std::min(mantissa.find('.'), mantissa.size()));
    const auto firstDigit = static_cast<double>(mantissa.find_first_of("123456789"));
    const CNatString exponent = CNatString::FromAnsi(numeral.substr(mantissa.size()));
    return point - firstDigit + static_cast<double>(nTextToInt64(exponent.MidFrom(1))) > 0;
}

}  // namespace

double dTextToDouble(TextView text) {
    const bool negative = bTakeSign(text);
    if (text.empty() || !(bIsDigit(text.front()) || text.front() == u'.')) return 0;

    const std::string numeral = NumeralOf(text);
    double number = 0;
    const auto [end, error] = std::from_chars(numeral.data(), numeral.data() + numeral.size(), number);
    if (error == std::errc::result_out_of_range && bIsHuge({numeral.data(), end})) {
        number = std::numeric_limits<double>::infinity();
    }
    return negative ? -number : number;
}

int64_t nTextToInt64(TextView text) {
    constexpr uint64_t kBase = 10;
    const bool negative = bTakeSign(text);
    const uint64_t limit = uint64_t{INT64_MAX} + negative;

    uint64_t magnitude = 0;
    for (; !text.empty() && bIsDigit(text.front()); text.remove_prefix(1)) {
        const uint64_t digit = nDigitValue(text.front());
        magnitude = magnitude > (limit - digit) / kBase ? limit : magnitude * kBase + digit;
    }
    return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
}

}  // namespace zdoldb
