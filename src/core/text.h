// The library's own text: UTF-16, read through a `TextView` and kept in a `CNatString`.
// Positions and counts are in UTF-16 units, from 0. Nothing here depends on the C locale.
#pragma once

#include <array>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zdoldb {

using TextView = std::u16string_view;

// What a search answers when it finds nothing.
inline constexpr size_t kNotFound = TextView::npos;

inline constexpr TextView kNewLine = u"\r\n";

// A terminated text that may be null, as the runtime hands them over.
constexpr TextView TextOf(const char16_t* text) { return text ? TextView(text) : TextView(); }

// The text in a buffer of `capacity` units, which need not hold a terminator.
constexpr TextView TextOf(const char16_t* text, size_t capacity) {
    size_t length = 0;
    while (text && length < capacity && text[length] != u'\0') ++length;
    return TextView(text, length);
}

// A text of either width, as far as its first zero.
template <class Char>
constexpr std::basic_string_view<Char> UpToNul(std::basic_string_view<Char> text) {
    return text.substr(0, text.find(Char{}));
}

// An owned, terminated text. A change that runs out of memory throws and keeps the contents.
class CNatString {
public:
    CNatString() = default;
    CNatString(const char16_t* text) : m_text(TextOf(text)) {}
    CNatString(TextView text) : m_text(text) {}
    CNatString(std::u16string text) : m_text(std::move(text)) {}
    CNatString(size_t count, char16_t unit) : m_text(count, unit) {}

    // `first`, " - ", `second`.
    CNatString(TextView first, TextView second);

    // From 8-bit text in code page 1252, and so from ASCII.
    static CNatString FromAnsi(std::string_view bytes);

    // These reuse the string's memory. `text` may be a part of the string itself.
    CNatString& operator=(TextView text) { return Assign(text); }
    CNatString& operator=(const char16_t* text) { return Assign(TextOf(text)); }
    CNatString& operator=(const std::u16string& text) { return Assign(text); }
    CNatString& Assign(TextView text) { return m_text.assign(text), *this; }

    operator TextView() const { return m_text; }
    TextView view() const { return m_text; }
    const char16_t* psz() const { return m_text.c_str(); }
    char16_t* data() { return m_text.data(); }
    size_t nLength() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    auto begin() const { return m_text.begin(); }
    auto end() const { return m_text.end(); }

    // 0 at and beyond the end.
    char16_t operator[](size_t position) const { return position < nLength() ? m_text[position] : u'\0'; }

    CNatString& operator+=(TextView text) { return Append(text); }
    CNatString& operator+=(char16_t unit) { return AppendChar(unit); }
    CNatString& Append(TextView text) { return m_text.append(text), *this; }
    CNatString& AppendChar(char16_t unit) { return m_text.push_back(unit), *this; }

    // Appends `separator` first, unless the string is empty.
    CNatString& AppendSeparated(TextView separator, TextView text);

    // Replace the text by, or append, what `FormatText` gives.
    template <class... Arguments>
    CNatString& Format(TextView format, const Arguments&... arguments);
    template <class... Arguments>
    CNatString& AppendFormat(TextView format, const Arguments&... arguments);

    // A position or a count that reaches past the end is cut there.
    void Insert(size_t position, TextView text) { Replace(position, 0, text); }
    void Delete(size_t position, size_t count) { Replace(position, count, {}); }
    void Replace(size_t position, size_t count, TextView text);
    void Truncate(size_t length);

    void ReplaceAll(TextView from, TextView to);
    void TrimRight();                 // Removes trailing U+0020.
    void MapCaseHost();               // Upper case, unit by unit, as the runtime maps it.
    void Clear() { m_text.clear(); }  // Keeps the memory.
    void Free() { std::u16string().swap(m_text); }
    void Reserve(size_t length) { m_text.reserve(length); }
    void Resize(size_t length) { m_text.resize(length); }

    // Views, valid until the string changes. They too are cut at the end.
    TextView Mid(size_t position, size_t count) const { return MidFrom(position).substr(0, count); }
    TextView MidFrom(size_t position) const { return position < nLength() ? view().substr(position) : u""; }
    TextView Left(size_t count) const { return view().substr(0, count); }
    TextView Right(size_t count) const { return count < nLength() ? MidFrom(nLength() - count) : view(); }

    // Each answers `kNotFound` when there is none.
    size_t nFind(TextView text, size_t start = 0) const { return m_text.find(text, start); }
    size_t nFindChar(char16_t unit, size_t start = 0) const { return m_text.find(unit, start); }
    size_t nFindLastPoint() const { return m_text.rfind(u'.'); }

    // Equal as the runtime compares: without regard to case and accents.
    bool bEqualsHost(TextView text) const;

    // By code unit.
    friend bool operator==(const CNatString& a, TextView b) { return a.view() == b; }
    friend bool operator==(const CNatString& a, const CNatString& b) { return a.view() == b.view(); }
    friend bool operator==(const CNatString& a, const char16_t* b) { return a.view() == TextOf(b); }
    friend bool operator==(const CNatString& a, const std::u16string& b) { return a.m_text == b; }
    friend auto operator<=>(const CNatString& a, const CNatString& b) { return a.view() <=> b.view(); }

private:
    std::u16string m_text;
};

// One side must be a `CNatString` or a `TextView`.
CNatString operator+(TextView left, TextView right);
CNatString operator+(TextView left, char16_t right);

// The pieces, one after the other.
template <class... Pieces>
CNatString Concat(const Pieces&... pieces) {
    CNatString text;
    (text += ... += pieces);
    return text;
}

// ---- Reading a text ----

constexpr bool bIsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
constexpr int nDigitValue(char16_t unit) { return unit - u'0'; }
constexpr bool bIsSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }
constexpr bool bIsAsciiLetter(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

// Without the white space at that end.
TextView TrimmedLeft(TextView text);
TextView TrimmedRight(TextView text);
inline TextView Trimmed(TextView text) { return TrimmedLeft(TrimmedRight(text)); }

// Without trailing U+0020.
inline TextView WithoutTrailingBlanks(TextView text) {
    return text.substr(0, text.find_last_not_of(u' ') + 1);
}

// The `index`-th piece between occurrences of `separator`. An empty text has no piece.
std::optional<TextView> GetPart(TextView text, size_t index, TextView separator);
inline std::optional<TextView> GetDottedPart(TextView text, size_t index) {
    return GetPart(text, index, u".");
}

// ---- Quoted texts, inside which the closing quote is doubled ----

CNatString Quoted(TextView text, TextView opening, TextView closing);

// The length of the quoted text that `text` starts with; 0 when there is none, or it is not closed.
size_t nQuotedLength(TextView text, TextView opening, TextView closing);

// What stands between the quotes of a text that is that long.
CNatString Unquoted(TextView quoted, TextView opening, TextView closing);

// ---- Ignoring the case of A to Z, for keywords and names. host_locale.h has the runtime's comparison. ----

constexpr char16_t nAsciiUpper(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? unit - u'a' + u'A' : unit;
}
constexpr char16_t nAsciiLower(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit;
}
CNatString AsciiUpper(TextView text);
CNatString AsciiLower(TextView text);

inline bool bEqualBytes(std::span<const std::byte> a, std::span<const std::byte> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// Whether two texts hold the same units. Compares a block at a time, where `==` goes unit by unit.
inline bool bSameText(TextView a, TextView b) {
    return bEqualBytes(std::as_bytes(std::span(a)), std::as_bytes(std::span(b)));
}

// Below, at or above 0. Letters compare as their lower case.
int nCompareNoCase(TextView a, TextView b);
inline bool bEqualsNoCase(TextView a, TextView b) {
    return a.size() == b.size() && nCompareNoCase(a, b) == 0;
}
inline bool bStartsWithNoCase(TextView text, TextView start) {
    return bEqualsNoCase(text.substr(0, start.size()), start);
}
inline bool bEndsWithNoCase(TextView text, TextView end) {
    return text.size() >= end.size() && bEqualsNoCase(text.substr(text.size() - end.size()), end);
}
size_t nFindNoCase(TextView text, TextView sought, size_t start = 0);

// ---- Formatting ----

// One argument of a format, or one insert of a message. It borrows a text, so it must not outlive it.
class TextArgument {
public:
    TextArgument(TextView text) : m_kind(Kind::Text), m_text(text) {}
    TextArgument(const char16_t* text) : TextArgument(TextOf(text)) {}
    TextArgument(char16_t unit) : m_kind(Kind::Character), m_bits(unit) {}
    TextArgument(double number) : m_kind(Kind::Real), m_real(number) {}

    template <class Text>
    requires std::is_class_v<Text> && std::convertible_to<const Text&, TextView> TextArgument(
        const Text& text)
        : TextArgument(static_cast<TextView>(text)) {}

    template <std::integral Integer>
    TextArgument(Integer number)
        : m_kind(std::is_signed_v<Integer> ? Kind::Signed : Kind::Unsigned),
          m_size(sizeof number),
          m_bits(static_cast<uint64_t>(number)) {}

    template <class Enum>
    requires std::is_enum_v<Enum> TextArgument(Enum value)
        : TextArgument(static_cast<std::underlying_type_t<Enum>>(value)) {}

    // Appends the argument in its plain form: a text as it is, a number in decimal.
    void AppendTo(CNatString& out) const;

private:
    friend class FormatField;
    enum class Kind : uint8_t { Text, Character, Signed, Unsigned, Real };

    Kind m_kind;
    uint8_t m_size = sizeof(uint64_t);
    TextView m_text;
    uint64_t m_bits = 0;
    double m_real = 0;
};

using TextArguments = std::span<const TextArgument>;

template <class... Arguments>
std::array<TextArgument, sizeof...(Arguments)> MakeTextArguments(const Arguments&... arguments) {
    return {TextArgument(arguments)...};
}

// Formats in the manner of printf: %s %c %d %i %u %x %X %o %e %E %f %g %G and %%, with the flags
// "-+ 0#", a width and a precision (either may be "*"). An argument knows its own type, so size
// prefixes such as "I64" are passed over, one that does not suit its field is written in its plain
// form, and a missing one writes nothing. No argument may be a part of `out`.
void AppendFormatted(CNatString& out, TextView format, TextArguments arguments);

template <class... Arguments>
CNatString FormatText(TextView format, const Arguments&... arguments) {
    CNatString text;
    AppendFormatted(text, format, MakeTextArguments(arguments...));
    return text;
}

template <class... Arguments>
CNatString& CNatString::Format(TextView format, const Arguments&... arguments) {
    return *this = FormatText(format, arguments...);
}

template <class... Arguments>
CNatString& CNatString::AppendFormat(TextView format, const Arguments&... arguments) {
    return Append(FormatText(format, arguments...));
}

// ---- Numbers ----

// An integer in decimal.
template <std::integral Integer>
CNatString IntegerToText(Integer number) {
    CNatString text;
    TextArgument(number).AppendTo(text);
    return text;
}

// Two upper-case digits for each byte.
CNatString HexEncodeBytes(std::span<const std::byte> bytes);

// Appends the eight binary digits of a byte, the highest first.
void AppendBitsToStringBuffer(CNatString& out, std::byte byte);

// The number that the text starts with, after white space and a sign; 0 when there is none, and for
// hexadecimal forms, infinities and NaNs. An exponent may be written with "D".
double dTextToDouble(TextView text);

// The same for a decimal integer. One beyond 64 bits gives the nearest limit.
int64_t nTextToInt64(TextView text);

}  // namespace zdoldb

template <>
struct std::hash<zdoldb::CNatString> : std::hash<zdoldb::TextView> {};
