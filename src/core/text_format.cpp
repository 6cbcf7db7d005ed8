// The formatting that text.h declares.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "core/text.h"

namespace zdoldb {
namespace {

constexpr int kOctal = 8, kDecimal = 10, kHexadecimal = 16;

template <class Number, class... Style>
void AppendNumber(CNatString& out, Number number, Style... style) {
    char digits[32];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), number, style...).ptr;
    for (const char* digit = digits; digit != end; ++digit) out += static_cast<char16_t>(*digit);
}

}  // namespace

// One "%..." of a format, and the writing of its argument.
class FormatField {
public:
    // Takes the field off `format`, which starts after the "%", and a "*" off `arguments`.
    FormatField(TextView& format, TextArguments& arguments) {
        m_flags = Take(format, u"-+ 0#");
        const int64_t width = nTakeNumber(format, arguments);
        m_leftAligned = bHasFlag(u'-') || width < 0;
        m_width = std::abs(width);
        if (!Take(format, u".").empty()) {
            const int64_t precision = nTakeNumber(format, arguments);
            if (precision >= 0) m_precision = precision;
        }
        if (Take(format, u"hlLIz").ends_with(u'I')) Take(format, u"2346");
        if (!format.empty()) m_conversion = format.front();
        format.remove_prefix(format.empty() ? 0 : 1);
    }

    bool bIsPercent() const { return m_conversion == u'%'; }

    void Write(CNatString& out, const TextArgument& argument) const {
        const bool isInteger = argument.m_kind == Kind::Signed || argument.m_kind == Kind::Unsigned;
        if (bConvertsTo(u"eEfgG") && (isInteger || argument.m_kind == Kind::Real)) {
            WriteReal(out, dValueOf(argument));
        } else if (bConvertsTo(u"diuxXo") && (isInteger || argument.m_kind == Kind::Character)) {
            WriteInteger(out, argument);
        } else if (bConvertsTo(u"c") && isInteger) {
            WritePlain(out, static_cast<char16_t>(argument.m_bits));
        } else {
            WritePlain(out, argument);
        }
    }

private:
    using Kind = TextArgument::Kind;
    static constexpr size_t kDefaultDecimals = 6;

    // The widest field, and the greatest precision, that a format may ask for.
    static constexpr int64_t kLargestNumber = 1 << 20;

    static TextView Take(TextView& format, TextView units) {
        const TextView taken = format.substr(0, format.find_first_not_of(units));
        format.remove_prefix(taken.size());
        return taken;
    }

    static int64_t nTakeNumber(TextView& format, TextArguments& arguments) {
        int64_t number = 0;
        if (Take(format, u"*").empty()) {
            number = nTextToInt64(Take(format, u"0123456789"));
        } else if (!arguments.empty()) {
            number = static_cast<int64_t>(arguments.front().m_bits);
            arguments = arguments.subspan(1);
        }
        return std::clamp(number, -kLargestNumber, kLargestNumber);
    }

    static double dValueOf(const TextArgument& argument) {
        if (argument.m_kind == Kind::Signed)
            return static_cast<double>(static_cast<int64_t>(argument.m_bits));
        return argument.m_kind == Kind::Unsigned ? static_cast<double>(argument.m_bits) : argument.m_real;
    }

    bool bHasFlag(char16_t flag) const { return m_flags.find(flag) != kNotFound; }
    bool bConvertsTo(TextView conversions) const { return conversions.find(m_conversion) != kNotFound; }
    TextView Sign(bool negative) const {
        return negative ? u"-" : bHasFlag(u'+') ? u"+" : bHasFlag(u' ') ? u" " : u"";
    }

    void WritePlain(CNatString& out, const TextArgument& argument) const {
        CNatString text;
        argument.AppendTo(text);
        if (m_precision && argument.m_kind == Kind::Text) text.Truncate(*m_precision);
        WritePadded(out, {}, text, bHasFlag(u'0'));
    }

    void WriteInteger(CNatString& out, const TextArgument& argument) const {
        const bool isSigned = bConvertsTo(u"di");
        const bool negative =
            isSigned && argument.m_kind == Kind::Signed && static_cast<int64_t>(argument.m_bits) < 0;
        const uint64_t ownBits = UINT64_MAX >> (CHAR_BIT * (sizeof(uint64_t) - argument.m_size));
        const uint64_t magnitude = negative ? 0 - argument.m_bits : argument.m_bits & ownBits;

        CNatString digits;
        AppendNumber(digits, magnitude,
                     bConvertsTo(u"xX")  ? kHexadecimal
                     : bConvertsTo(u"o") ? kOctal
                                         : kDecimal);
        if (m_precision > digits.nLength())
            digits.Insert(0, CNatString(*m_precision - digits.nLength(), u'0'));

        TextView prefix = isSigned ? Sign(negative) : u"";
        if (bHasFlag(u'#') && magnitude != 0 && !bConvertsTo(u"diu")) {
            prefix = bConvertsTo(u"o") ? u"0" : bConvertsTo(u"x") ? u"0x" : u"0X";
        }
        WritePadded(out, prefix, bConvertsTo(u"X") ? AsciiUpper(digits) : digits,
                    bHasFlag(u'0') && !m_precision);
    }

    void WriteReal(CNatString& out, double number) const {
        constexpr size_t kLongestWithoutDecimals = std::numeric_limits<double>::max_exponent10 + 8;
        const auto style = bConvertsTo(u"f")    ? std::chars_format::fixed
                           : bConvertsTo(u"eE") ? std::chars_format::scientific
                                                : std::chars_format::general;
        const size_t precision = m_precision.value_or(kDefaultDecimals);

        std::string numeral(kLongestWithoutDecimals + precision, '\0');
        char* start = numeral.data();
        const char* end = std::to_chars(start, start + numeral.size(), std::fabs(number), style,
                                        static_cast<int>(precision))
                              .ptr;
        const CNatString digits = CNatString::FromAnsi({start, end});
        WritePadded(out, Sign(std::signbit(number)), bConvertsTo(u"EG") ? AsciiUpper(digits) : digits,
                    bHasFlag(u'0') && std::isfinite(number));
    }

    void WritePadded(CNatString& out, TextView prefix, TextView body, bool withZeros) const {
        const size_t gap = m_width - std::min(m_width, prefix.size() + body.size());
        if (m_leftAligned) {
            out.Append(prefix).Append(body).Append(CNatString(gap, u' '));
        } else if (withZeros) {
            out.Append(prefix).Append(CNatString(gap, u'0')).Append(body);
        } else {
            out.Append(CNatString(gap, u' ')).Append(prefix).Append(body);
        }
    }

    TextView m_flags;
    bool m_leftAligned = false;
    size_t m_width = 0;
    std::optional<size_t> m_precision;
    char16_t m_conversion = u'%';
};

void TextArgument::AppendTo(CNatString& out) const {
    switch (m_kind) {
        case Kind::Text: out += m_text; break;
        case Kind::Character: out += static_cast<char16_t>(m_bits); break;
        case Kind::Signed: AppendNumber(out, static_cast<int64_t>(m_bits)); break;
        case Kind::Unsigned: AppendNumber(out, m_bits); break;
        case Kind::Real: AppendNumber(out, m_real); break;
    }
}

void AppendFormatted(CNatString& out, TextView format, TextArguments arguments) {
    for (size_t percent; (percent = format.find(u'%')) != kNotFound;) {
        out += format.substr(0, percent);
        format.remove_prefix(percent + 1);

        const FormatField field(format, arguments);
        if (field.bIsPercent()) {
            out += u'%';
        } else if (!arguments.empty()) {
            field.Write(out, arguments.front());
            arguments = arguments.subspan(1);
        }
    }
    out += format;
}

}  // namespace zdoldb
