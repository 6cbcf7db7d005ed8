// The expressions that give a date or time column as the runtime's digits.
#include <algorithm>
#include <iterator>

#include "core/date_time.h"
#include "sql/connection.h"

namespace zdoldb {
namespace {

constexpr size_t kHourMinuteDigits = 4;
constexpr size_t kSecondDigits = 6;

// From this version on, a server of the standard forms can give the milliseconds.
constexpr int32_t kVersionWithTimestamps = 9;

// In a form, @ stands for the column, # for the count of fraction digits, and ~ for that many zeros.
struct DatePartForms {
    TextView date;        // YYYYMMDD
    TextView hourMinute;  // HHMM; without a form, `seconds` is cut
    TextView seconds;     // HHMMSS
    TextView fraction;    // HHMMSSCCC
    TextView dateTime;    // YYYYMMDDHHMMSSCCC
};

struct KindForms {
    DbmsKind kind;
    DatePartForms forms;
};

constexpr DatePartForms WithToChar(TextView fraction, TextView dateTime) {
    return {u"TO_CHAR(@,'YYYYMMDD')", u"TO_CHAR(@,'HH24MI')", u"TO_CHAR(@,'HH24MISS')", fraction, dateTime};
}

constexpr KindForms kOwnForms[] = {
    {DbmsKind::SqlServer,
     {
         u"REPLACE(CONVERT(varchar(10),@,20),'-','')",
         u"",
         u"REPLACE(CONVERT(varchar(8),@,108),':','')",
         u"REPLACE(REPLACE(CONVERT(varchar(12),@,114),':',''),'.','')",
         u"REPLACE(REPLACE(REPLACE(REPLACE(CONVERT(varchar(23),@,121),'-',''),' ',''),':',''),'.','')",
     }},
    {DbmsKind::Jet,
     {
         u"FORMAT(@,'YYYYMMdd')",
         u"FORMAT(@,'HHmm')",
         u"FORMAT(@,'HHmmss')",
         u"(FORMAT(@,'HHmmss') + '~')",
         u"(FORMAT(@,'YYYYMMddHHmmss') + '000')",
     }},
    {DbmsKind::Kind4,
     {
         u"CONVERT(VARCHAR(8),@,112)",
         u"STUFF(CONVERT(VARCHAR(5),@,108), 3, 1, NULL)",
         u"STUFF(STUFF(CONVERT(VARCHAR(8),@,108), 3, 1, NULL), 5, 1, NULL)",
         u"STUFF(STUFF(CONVERT(VARCHAR(8),@,108), 3, 1, NULL), 5, 1, NULL)"
         u"+SUBSTRING(CONVERT(CHAR(4), 1000+DATEPART(ms,@)),2,4)",
         u"(CONVERT(VARCHAR(8),@,112)+STUFF(STUFF(CONVERT(VARCHAR(8),@,108), 3, 1, NULL), 5, 1, NULL)"
         u"+SUBSTRING(CONVERT(CHAR(4), 1000+DATEPART(ms,@)),2,4))",
     }},
    {DbmsKind::MySql,
     {
         u"DATE_FORMAT(@,'%Y%m%d')",
         u"TIME_FORMAT(@,'%H%i')",
         u"TIME_FORMAT(@,'%H%i%S')",
         u"TIME_FORMAT(@,'%H%i%S%f')",
         u"SUBSTR(DATE_FORMAT(@,'%Y%m%d%H%i%S%f'), 1, 17)",
     }},
    {DbmsKind::Kind6, WithToChar(u"TO_CHAR(@,'HH24MISSMS')", u"TO_CHAR(@,'YYYYMMDDHH24MISSMS')")},
    {DbmsKind::Db2,
     {
         u"REPLACE(CHAR(DATE(@)), '-', '')",
         u"SUBSTR(REPLACE(CHAR(TIME(@)), '.', ''), 1, 4)",
         u"REPLACE(CHAR(TIME(@)), '.', '')",
         u"SUBSTR(REPLACE(REPLACE(CHAR(TIMESTAMP_ISO(@)), '-', ''), '.', ''),9,9)",
         u"SUBSTR(REPLACE(REPLACE(CHAR(TIMESTAMP_ISO(@)), '-', ''), '.', ''),1,17)",
     }},
    {DbmsKind::Kind8, WithToChar(u"TO_CHAR(@,'HH24MISSMLS')", u"TO_CHAR(@,'YYYYMMDDHH24MISSMLS')")},
    {DbmsKind::Informix,
     {
         u"TO_CHAR(@,'%Y%m%d')",
         u"TO_CHAR(@,'%H%M')",
         u"TO_CHAR(@,'%H%M%S')",
         u"TO_CHAR(@,'%H%M%S%F#')",
         u"TO_CHAR(@,'%Y%m%d%H%M%S%F3')",
     }},
    {DbmsKind::Kind13,
     {
         u"strftime('%Y%m%d',@)",
         u"strftime('%H%M',@)",
         u"strftime('%H%M%S',@)",
         u"REPLACE(strftime('%H%M%f',@),'.','')",
         u"REPLACE(strftime('%Y%m%d%H%M%f',@),'.','')",
     }},
};

DatePartForms FormsOf(DbmsKind kind, int32_t majorVersion) {
    const auto own = std::ranges::find(kOwnForms, kind, &KindForms::kind);
    if (own != std::end(kOwnForms)) return own->forms;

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

CNatString Cut(TextView expression, size_t digits, DbmsKind kind) {
    return FormatText(u"%s(%s, 1, %d)", TraitsOf(kind).substring, expression, digits);
}

std::optional<CNatString> TimeExpression(const DatePartForms& forms, TextView column, size_t digits,
                                         DbmsKind kind) {
    if (digits < kHourMinuteDigits || digits > kTimeDigits) return std::nullopt;
    if (digits == kHourMinuteDigits && !forms.hourMinute.empty()) return Fill(forms.hourMinute, column);
    if (digits < kSecondDigits) return Cut(Fill(forms.seconds, column), digits, kind);
    if (digits == kSecondDigits) return Fill(forms.seconds, column);

    const CNatString whole = Fill(forms.fraction, column, digits - kSecondDigits);
    const TimeFraction fraction = TraitsOf(kind).timeFraction;
    const bool isTooLong = fraction == TimeFraction::Microseconds ||
                           (fraction == TimeFraction::Milliseconds && digits < kTimeDigits);
    return isTooLong ? Cut(whole, digits, kind) : whole;
}

}  // namespace

std::optional<CNatString> CNatConnection::BuildDatePartExpression(TextView expression,
                                                                  const IItemDesc& column) const {
    const DatePartForms forms = FormsOf(m_kind, m_serverVersion.major);
    switch (column.nGetTypeCode()) {
        using enum ColumnType;
        case Date: return Fill(forms.date, expression);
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
