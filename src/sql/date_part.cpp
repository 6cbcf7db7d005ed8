// The expressions that give a date or time column as the runtime's digits.
#include "core/date_time.h"
#include "sql/connection.h"

namespace zdoldb {
namespace {

constexpr size_t kHourMinuteDigits = 4;
constexpr size_t kSecondDigits = 6;

// From this version on, a server of the standard forms can give the milliseconds.
constexpr int32_t kVersionWithTimestamps = 9;

// Picks the forms in order: the kind's own, then those with real milliseconds, then those that
// append '000'. An empty date form marks the whole record as absent, as for Oracle, so a record
// with any form of its own must have that one.
DatePartForms FormsOf(DbmsKind kind, int32_t majorVersion) {
    const DatePartForms& own = TraitsOf(kind).datePart;
    if (!own.date.empty()) return own;

    if (majorVersion >= kVersionWithTimestamps) {
        return WithToChar(u"TO_CHAR( CAST(@ AS TIMESTAMP),'HH24MISSFF3')",
                          u"TO_CHAR( CAST(@ AS TIMESTAMP),'YYYYMMDDHH24MISSFF3')");
    }
    // Where + would be an addition.
    if (TraitsOf(kind).concatenatesWithBars) {
        return WithToChar(u"(TO_CHAR(@,'HH24MISS')||'000')", u"(TO_CHAR(@,'YYYYMMDDHH24MISS')||'000')");
    }
    return WithToChar(u"(TO_CHAR(@,'HH24MISS')+'000')", u"(TO_CHAR(@,'YYYYMMDDHH24MISS')+'000')");
}

// The form is read once and the column's text is never scanned, so a # or @ within a column's name
// survives. With two fraction digits, # gives 2 and ~ gives 00.
CNatString Fill(TextView form, TextView column, size_t fractionDigits = 0) {
    CNatString text;
    for (const char16_t unit : form) {
        switch (unit) {
            case u'@': text += column; break;
            case u'#': text += IntegerToText(fractionDigits); break;
            case u'~': text += CNatString(fractionDigits, u'0'); break;
            default: text += unit;
        }
    }
    return text;
}

// SQL counts characters from 1, hence the fixed start.
CNatString Cut(TextView expression, size_t digits, DbmsKind kind) {
    return FormatText(u"%s(%s, 1, %d)", TraitsOf(kind).substring, expression, digits);
}

std::optional<CNatString> TimeExpression(const DatePartForms& forms, TextView column, size_t digits,
                                         DbmsKind kind) {
    // An item size of 0, less its terminator, arrives here as a huge count, which the upper limit
    // refuses.
    if (digits < kHourMinuteDigits || digits > kTimeDigits) return std::nullopt;
    // SQL Server has no form for hours and minutes, so its four digits are cut from the seconds
    // below.
    if (digits == kHourMinuteDigits && !forms.hourMinute.empty()) return Fill(forms.hourMinute, column);
    // Reached by five digits, and by four where there is no shorter form.
    if (digits < kSecondDigits) return Cut(Fill(forms.seconds, column), digits, kind);
    if (digits == kSecondDigits) return Fill(forms.seconds, column);

    // At least one fraction digit is wanted from here on.
    const CNatString whole = Fill(forms.fraction, column, digits - kSecondDigits);
    const TimeFraction fraction = TraitsOf(kind).timeFraction;
    // For eight digits, a form with milliseconds gives nine and one with microseconds twelve, so
    // both are cut. Jet's form is filled with just two zeros and needs no cut. At full length only
    // microseconds are still too long.
    const bool isTooLong = fraction == TimeFraction::Microseconds ||
                           (fraction == TimeFraction::Milliseconds && digits < kTimeDigits);
    return isTooLong ? Cut(whole, digits, kind) : whole;
}

}  // namespace

// The expression is put into the form as given, and the column's description supplies only the
// type and size. A type that is not a date or time, or a time of unsupported length, gives no
// expression, which the caller must handle. The forms depend on the server's version, so that must
// be known first.
std::optional<CNatString> CNatConnection::BuildDatePartExpression(TextView expression,
                                                                  const IItemDesc& column) const {
    const DatePartForms forms = FormsOf(m_kind, m_serverVersion.major);
    switch (column.nGetTypeCode()) {
        using enum ColumnType;
        case Date: return Fill(forms.date, expression);
        // A date-time comes at full length, whatever the item's size; only a time is cut to its
        // item.
        case DateTime: return Fill(forms.dateTime, expression);
        // The item's size counts a terminator.
        case Time: return TimeExpression(forms, expression, column.nGetElementSize() - 1, m_kind);
        // clang-format off
        case None: case AutoId64: case Text: case Int16: case Int8: case Int32: case Float: case Double:
        case Type8: case UInt16: case DateText: case UInt8: case Double13: case TextMemo: case Binary:
        case Currency: case BinaryMemo: case Int64: case UInt64: case FixedText: case UInt32:
        case CountedBinary: case Type25: case Character: case Boolean: case AutoId32: case UnicodeText:
        case UnicodeMemo: case Decimal: case Converted32: case Converted33: case Uuid: case AutoUuid:
        case Uuid256: case AutoUuid256: case TextMemo38: case Type39:
            break;
    }
    // clang-format on
    return std::nullopt;
}

}  // namespace zdoldb
