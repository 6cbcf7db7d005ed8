#include "sql/literal.h"

#include <algorithm>

#include "core/guid.h"
#include "core/tm_date_time.h"
#include "sql/scanner.h"
#include "values/type_maps.h"

namespace zdoldb {
namespace {

// MySQL's way of saying "no date".
constexpr TextView kZeroDate = u"00000000";

// SQL Server has no year 0, and puts a time without a date into this one.
constexpr int kSqlServerBaseYear = 1900;

// The three forms of a date or a time, from digits that have been checked.
class DateTimeWriter {
public:
    DateTimeWriter(TextView digits, TypeCode type, DbmsKind kind, OdbcEscapes escapes)
        : m_digits(digits), m_kind(kind), m_escapes(escapes) {
        bIsTimeTextType(type) ? m_at.ParseTime(digits) : m_at.ParseDate(digits);
    }

    CNatString Date() const {
        if (bIsZeroDate()) return u"'0000-00-00'";
        switch (m_kind) {
            case DbmsKind::Oracle: return FormatText(u"TO_DATE( '%s', 'YYYYMMDD')", m_digits);
            case DbmsKind::Informix:
                return FormatText(u"MDY(%02d,%02d,%04d)", m_at.nMonth(), m_at.nDay(), m_at.nYear());
            default: return Enclosed(u"d", Day());
        }
    }

    CNatString Time() const {
        switch (m_kind) {
            case DbmsKind::Oracle: return FormatText(u"TO_TIMESTAMP( '%s', 'HH24MISSFF3')", m_digits);
            case DbmsKind::Informix:
                return FormatText(u"DATETIME(%02d:%02d) HOUR TO MINUTE", m_at.nHour(), m_at.nMinute());
            default: return QuotedTime();
        }
    }

    CNatString DateTime() const {
        if (bIsZeroDate()) return FormatText(u"'00000-00-00 %s'", Milliseconds());
        switch (m_kind) {
            case DbmsKind::Oracle: return FormatText(u"TO_TIMESTAMP( '%s', 'YYYYMMDDHH24MISSFF3')", m_digits);
            case DbmsKind::Informix:
                return FormatText(u"DATETIME(%s %s) YEAR TO FRACTION", Day(), Milliseconds());
            default: break;
        }
        const bool needsYear = m_kind == DbmsKind::SqlServer && m_at.nYear() == 0;
        return Enclosed(u"ts", Concat(needsYear ? DayIn(kSqlServerBaseYear) : Day(), u' ', Milliseconds()));
    }

    CNatString QuotedTime() const {
        const bool wholeSeconds = bIsOneOf(m_kind, DbmsKind::Db2, DbmsKind::Kind8, DbmsKind::Informix);
        return Enclosed(u"t", wholeSeconds ? Seconds() : Milliseconds());
    }

private:
    bool bIsZeroDate() const { return m_kind == DbmsKind::MySql && m_digits.starts_with(kZeroDate); }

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
    DbmsKind m_kind;
    OdbcEscapes m_escapes;
    CNatTmDateTime m_at;
};

bool bWouldMerge(char16_t last, char16_t first) {
    return (last == u'-' && first == u'-') || (bIsNameCharacter(last) && bIsNameCharacter(first));
}

}  // namespace

CNatString BinaryLiteral(std::span<const std::byte> bytes, TypeCode type, DbmsKind kind) {
    using enum DbmsKind;
    if (bytes.empty()) return kNullLiteral;

    if (type == TypeCode::Uuid && bIsOneOf(kind, SqlServer, Kind6)) {
        return FormatText(u"'%s'", FormatGuidDashed(bytes.first<kUuidSize>()));
    }

    const CNatString hex = HexEncodeBytes(bytes);
    if (bIsOneOf(kind, SqlServer, Jet, Kind4)) return Concat(u"0x", hex);
    if (kind != Oracle) return FormatText(u"X'%s'", hex);

    return bIsUuidType(type) ? FormatText(u"CAST( '%s' as RAW(%d) )", hex, bytes.size())
                             : FormatText(u"HEXTORAW('%s')", hex);
}

std::optional<CNatString> DateTimeLiteral(TextView digits, TypeCode type, ColumnType column, DbmsKind kind,
                                          OdbcEscapes escapes) {
    if (WithoutTrailingBlanks(digits).empty()) return kNullLiteral;
    if (!std::ranges::all_of(digits, bIsDigit)) return std::nullopt;

    const DateTimeWriter writer(digits, type, kind, escapes);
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
