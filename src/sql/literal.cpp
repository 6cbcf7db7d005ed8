#include "sql/literal.h"

#include <algorithm>

#include "core/guid.h"
#include "core/tm_date_time.h"
#include "sql/scanner.h"
#include "values/type_maps.h"

namespace zdoldb {
namespace {

constexpr TextView kZeroDate = u"00000000";

// The three forms of a date or a time, from digits that have been checked.
class DateTimeWriter {
public:
    DateTimeWriter(TextView digits, TypeCode type, const DbmsTraits& dbms, OdbcEscapes escapes)
        : m_digits(digits), m_dbms(dbms), m_escapes(escapes) {
        bIsTimeTextType(type) ? m_at.ParseTime(digits) : m_at.ParseDate(digits);
    }

    CNatString Date() const {
        if (bIsZeroDate()) return u"'0000-00-00'";
        switch (m_dbms.dateLiterals) {
            case DateLiteralForm::Conversion: return FormatText(u"TO_DATE( '%s', 'YYYYMMDD')", m_digits);
            case DateLiteralForm::Constructor:
                return FormatText(u"MDY(%02d,%02d,%04d)", m_at.nMonth(), m_at.nDay(), m_at.nYear());
            case DateLiteralForm::Quoted: break;
        }
        return Enclosed(u"d", Day());
    }

    CNatString Time() const {
        switch (m_dbms.dateLiterals) {
            case DateLiteralForm::Conversion:
                return FormatText(u"TO_TIMESTAMP( '%s', 'HH24MISSFF3')", m_digits);
            case DateLiteralForm::Constructor:
                return FormatText(u"DATETIME(%02d:%02d) HOUR TO MINUTE", m_at.nHour(), m_at.nMinute());
            case DateLiteralForm::Quoted: break;
        }
        return QuotedTime();
    }

    CNatString DateTime() const {
        if (bIsZeroDate()) return FormatText(u"'00000-00-00 %s'", Milliseconds());
        switch (m_dbms.dateLiterals) {
            case DateLiteralForm::Conversion:
                return FormatText(u"TO_TIMESTAMP( '%s', 'YYYYMMDDHH24MISSFF3')", m_digits);
            case DateLiteralForm::Constructor:
                return FormatText(u"DATETIME(%s %s) YEAR TO FRACTION", Day(), Milliseconds());
            case DateLiteralForm::Quoted: break;
        }
        const bool needsYear = m_dbms.yearOfTimes != 0 && m_at.nYear() == 0;
        return Enclosed(u"ts", Concat(needsYear ? DayIn(m_dbms.yearOfTimes) : Day(), u' ', Milliseconds()));
    }

    CNatString QuotedTime() const {
        return Enclosed(u"t", m_dbms.wholeSecondTimes ? Seconds() : Milliseconds());
    }

private:
    bool bIsZeroDate() const { return m_dbms.zeroDates && m_digits.starts_with(kZeroDate); }

    CNatString DayIn(int year) const {
        return FormatText(u"%04d-%02d-%02d", year, m_at.nMonth(), m_at.nDay());
    }
    CNatString Day() const { return DayIn(m_at.nYear()); }
    CNatString Seconds() const {
        return FormatText(u"%02d:%02d:%02d", m_at.nHour(), m_at.nMinute(), m_at.nSecond());
    }
    CNatString Milliseconds() const { return FormatText(u"%s.%03d", Seconds(), m_at.nMillisecond()); }

    CNatString Enclosed(TextView escape, TextView text) const {
        return m_escapes == OdbcEscapes::On ? FormatText(u"{%s '%s'}", escape, text)
                                            : FormatText(u"'%s'", text);
    }

    TextView m_digits;
    const DbmsTraits& m_dbms;
    OdbcEscapes m_escapes;
    CNatTmDateTime m_at;
};

bool bWouldMerge(char16_t last, char16_t first) {
    return (last == u'-' && first == u'-') || (bIsNameCharacter(last) && bIsNameCharacter(first));
}

}  // namespace

CNatString BinaryLiteral(std::span<const std::byte> bytes, TypeCode type, DbmsKind kind) {
    const DbmsTraits& dbms = TraitsOf(kind);
    if (bytes.empty()) return kNullLiteral;

    if (type == TypeCode::Uuid && dbms.uuidsAsText) {
        return FormatText(u"'%s'", FormatGuidDashed(bytes.first<kUuidSize>()));
    }

    const CNatString hex = HexEncodeBytes(bytes);
    switch (dbms.binaries) {
        case BinaryForm::Prefixed: return Concat(u"0x", hex);
        case BinaryForm::Quoted: return FormatText(u"X'%s'", hex);
        case BinaryForm::Raw: break;
    }
    return bIsUuidType(type) ? FormatText(u"CAST( '%s' as RAW(%d) )", hex, bytes.size())
                             : FormatText(u"HEXTORAW('%s')", hex);
}

std::optional<CNatString> DateTimeLiteral(TextView digits, TypeCode type, ColumnType column, DbmsKind kind,
                                          OdbcEscapes escapes) {
    if (WithoutTrailingBlanks(digits).empty()) return kNullLiteral;
    if (!std::ranges::all_of(digits, bIsDigit)) return std::nullopt;

    const DateTimeWriter writer(digits, type, TraitsOf(kind), escapes);
    if (bIsDateTextType(type)) return writer.Date();
    if (bIsTimeTextType(type)) return writer.Time();
    return column == ColumnType::Time ? writer.QuotedTime() : writer.DateTime();
}

void AppendLiteral(CNatTextBuffer& sql, const CNatTextBuffer& literal) {
    if (!sql.bIsEmpty() && bWouldMerge(sql.nCharAt(sql.nLength() - 1), literal.nCharAt(0)))
        sql.AppendTextW(u" ");
    sql.AppendBuffer(literal);
}

}  // namespace zdoldb
