// The connection's literals, and the fitting of a value to its column.
#include <algorithm>
#include <limits>

#include "sql/connection.h"
#include "values/type_maps.h"

namespace zdoldb {
namespace {

// The shortest time: HHMM.
constexpr size_t kShortTimeDigits = 4;

// The test is on the value's type. These types skip fitting in bNeedsNoFitting, and bWriteLiteral
// sends them to BinaryLiteral with the UUIDs.
bool bIsBinaryType(TypeCode type) {
    return bIsOneOf(type, TypeCode::VmBuffer, TypeCode::ByteRange, TypeCode::Object30);
}

// An infinity or a NaN is no number to SQL: without quotes it would be a name.
bool bIsNumberText(TextView text) {
    // The digit is asked for because the second test alone would pass an empty text or a lone E.
    return std::ranges::any_of(text, bIsDigit) && text.find_first_not_of(u"0123456789+-.eE") == kNotFound;
}

// Judges by the types alone. Bytes are never converted, whatever the column is, and a target of
// None gives nothing to convert to.
bool bNeedsNoFitting(TypeCode type, TypeCode target) {
    using enum TypeCode;
    return type == target || target == None || bIsBinaryType(type) ||
           (type == AnsiText && target == VmAnsiString) || (type == WideText && target == VmString);
}

// Both limits count as outside: 2147483646 passes, 2147483647 does not.
bool bIsWellInside32Bits(int64_t number) {
    using Limits = std::numeric_limits<int32_t>;
    return number > Limits::min() && number < Limits::max();
}

// The numbers that the database compares better than a conversion, which could overflow or round.
bool bDatabaseConverts(const CNatTypedValue& value, TypeCode target) {
    const TypeTraits& traits = TraitsOf(value.type());
    // The family is tested first because the switch below dereferences the number kind.
    if (!bIsOneOf(traits.family, TypeFamily::Integer, TypeFamily::Real)) return false;

    using enum TypeCode;
    switch (*traits.number) {
        case NumberKind::Int16: return target == Int8;
        case NumberKind::Int32: return bIsOneOf(target, Int8, Int16, Float);
        // The one case that depends on the value: a 64-bit 5 is converted for an Int32 column,
        // while 3000000000 is left as it is.
        case NumberKind::Int64:
            if (target == Int32) return !bIsWellInside32Bits(value.raw<int64_t>());
            return bIsOneOf(target, Int8, Int16, Float, Double);
        case NumberKind::Float:
        case NumberKind::Double: return bIsOneOf(target, Int8, Int16, Int32, Int64, Float);
        case NumberKind::Int8:
        case NumberKind::UInt8:
        case NumberKind::UInt16:
        case NumberKind::UInt32:
        case NumberKind::UInt64: break;
    }
    return false;
}

// Zeros go on at the right, so "12" becomes "1200", twelve o'clock. A null stays null, and four
// digits or more are left alone.
void PadToShortTime(CNatTypedValue& time) {
    std::string digits(time.ansiText());
    if (time.isNull() || digits.size() >= kShortTimeDigits) return;
    digits.resize(kShortTimeDigits, '0');
    time.SetAnsi(digits, time.type());
}

}  // namespace

// Fits a copy of the value to the column, then lets bWriteLiteral choose the form by the type that
// the copy ended up with. Without a value or a linked column type there is nothing to fit, and the
// value is written as it stands.
bool CNatConnection::bValueToSqlLiteral(CNatTextBuffer& literal, const CNatTypedValue& value,
                                        ColumnTypes column, CNatErrorInfo* error) const {
    literal.Clear();
    if (!value.hasValue() || column.link == ColumnType::None) {
        return bWriteLiteral(literal, value, column.link, error);
    }

    CNatTypedValue fitted = value;
    // A UUID is the exception to the rule below: one that does not convert is an error for the
    // caller, and no literal is written.
    if (const TypeCode target = nValueTypeOfColumnType(column.link); bIsUuidType(target)) {
        return bConvert(fitted, target, error) && bWriteLiteral(literal, fitted, column.link, error);
    }

    // A value that does not fit is for the database to judge, and no error of ours.
    const bool fits = bFitValueToColumn(fitted, column, Fit::Strict, nullptr);
    // The untouched original is written when fitting fails, so a text that does not convert to a
    // number column's type still goes out as a quoted text.
    return bWriteLiteral(literal, fits ? fitted : value, column.link, error);
}

// The value's own type picks the branch; the column matters only to dates and times. Absence is
// tested first, so that no later branch reads a value that is not there. Only the date branch and
// the conversion at the end can fail.
bool CNatConnection::bWriteLiteral(CNatTextBuffer& literal, const CNatTypedValue& value, ColumnType column,
                                   CNatErrorInfo* error) const {
    const TypeCode type = value.type();
    if (!value.hasValue()) {
        literal.Assign(kNullLiteral);
    } else if (type == TypeCode::Boolean) {
        BoolToSqlLiteral(literal, value.raw<Bool32>() != 0);
    } else if (bIsPlainWideType(type)) {
        TextToSqlLiteral(literal, value.text());
    } else if (bIsPlainAnsiType(type)) {
        AnsiTextToSqlLiteral(literal, value.ansiText());
    } else if (bIsBinaryType(type) || bIsUuidType(type)) {
        literal.Assign(BinaryLiteral(value.bytes(), type, m_kind));
    } else if (bIsDateOrTimeType(type)) {
        return bDateTimeToSqlLiteral(literal, value, column, error);
    } else {
        return bWriteConverted(literal, value, error);
    }
    return true;
}

bool CNatConnection::bWriteConverted(CNatTextBuffer& literal, const CNatTypedValue& value,
                                     CNatErrorInfo* error) const {
    // The conversion changes its operand, and the original type is still needed below to tell a
    // number from a text.
    CNatTypedValue converted = value;
    if (!bConvert(converted, TypeCode::VmString, error)) return false;

    CNatString number(converted.text());
    // A decimal comma would separate two items in SQL, so 1,5 must become 1.5. The change is made
    // on a copy: a text that turns out to be no number is quoted with its commas intact.
    number.ReplaceAll(u",", u".");
    if ((bIsNumericType(value.type()) || value.type() == TypeCode::Type27) && bIsNumberText(number)) {
        literal.Assign(number);
    } else {
        TextToSqlLiteral(literal, converted.text());
    }
    return true;
}

// Writes N'…' or '…' as the kind of database and its version ask. Oracle gets N'' for an empty
// text on version 8 but '' from version 9 on, while a text with content is national on both.
void CNatConnection::TextToSqlLiteral(CNatTextBuffer& literal, TextView text) const {
    // This comes before the test for emptiness, so a text that is cut to nothing follows the rule
    // for empty ones.
    text = UpToNul(text);
    const bool isNational =
        text.empty() ? m_serverVersion.major < Dbms().nationalEmptyTextBefore : Dbms().nationalTexts;

    if (isNational && !literal.bIsUtf16()) {
        // In an 8-bit statement these databases read the bytes of a national literal as UTF-8.
        CNatTextBuffer utf8(CodePage::Utf8, m_hostCodePage);
        utf8.AppendTextW(text);
        EncloseText(utf8, u"N'");
        literal.Clear();
        // The UTF-8 bytes are passed under the literal's own code page, not their real one, so
        // that they are not converted on the way in.
        literal.AppendTextA(utf8.pszGetTextA(), literal.nGetCodePage());
    } else {
        literal.Assign(text);
        EncloseText(literal, isNational ? u"N'" : u"'");
    }
}

// The bytes are read in the host's code page. The literal never takes the N prefix, even where the
// database has national texts.
void CNatConnection::AnsiTextToSqlLiteral(CNatTextBuffer& literal, std::string_view text) const {
    literal.Clear();
    literal.AppendTextA(UpToNul(text), m_hostCodePage);
    EncloseText(literal, u"'");
}

// The text is escaped once it is in the buffer's encoding, which may have made a quote of a look-alike.
void CNatConnection::EncloseText(CNatTextBuffer& literal, TextView opening) const {
    // Escaping must come before the enclosing quotes are added, or those would be doubled too:
    // it's becomes 'it''s'. Where a backslash escapes, a\b becomes 'a\\b'.
    if (nGetBackslash() == Backslash::Escapes) literal.ReplaceAll(u'\\', uR"(\\)");
    literal.ReplaceAll(u'\'', u"''");
    literal.PrependTextW(opening);
    literal.AppendTextW(u"'");
}

bool CNatConnection::bDateTimeToSqlLiteral(CNatTextBuffer& literal, const CNatTypedValue& value,
                                           ColumnType column, CNatErrorInfo* error) const {
    return bWriteDateTimeLiteral(literal, value, column,
                                 Dbms().dateEscapes ? OdbcEscapes::On : OdbcEscapes::Off, error);
}

bool CNatConnection::bWriteDateTimeLiteral(CNatTextBuffer& literal, const CNatTypedValue& value,
                                           ColumnType column, OdbcEscapes escapes,
                                           CNatErrorInfo* error) const {
    literal.Clear();
    // The digits may be missing, when the value has no text form. That and digits which make no
    // literal end in the same refusal, with an empty detail in the first case; the buffer has been
    // cleared by then.
    const std::optional<CNatString> digits =
        bIsAnsiTextType(value.type()) ? CNatString::FromAnsi(value.ansiText()) : value.ToText();
    const auto text = digits ? DateTimeLiteral(*digits, value.type(), column, m_kind, escapes) : std::nullopt;
    if (!text) return bRefuse(Failure(Err::InvalidValue).WithDetail(digits.value_or(u"")), Site{7}, error);

    literal.Assign(*text);
    return true;
}

bool CNatConnection::bFitValueToColumn(CNatTypedValue& value, ColumnTypes column, Fit fit,
                                       CNatErrorInfo* error) const {
    // The linked column's type wins; the item's type stands in only when there is no link.
    const TypeCode target =
        nValueTypeOfColumnType(column.link != ColumnType::None ? column.link : column.item);
    if (bNeedsNoFitting(value.type(), target)) return true;
    // Dates and times branch off before the loose rule, so Fit makes no difference to them.
    if (bIsDateOrTimeType(target)) return bFitDateOrTime(value, target, column.item, error);
    // A loose fit reports success and leaves the number unconverted: an Int32 for an Int16 column
    // stays an Int32. A strict fit converts it, and fails if that fails.
    return (fit == Fit::Loose && bDatabaseConverts(value, target)) || bConvert(value, target, error);
}

bool CNatConnection::bFitDateOrTime(CNatTypedValue& value, TypeCode type, ColumnType item,
                                    CNatErrorInfo* error) const {
    if (value.type() == TypeCode::DateTime) return true;
    if (bIsTimeTextType(value.type())) {
        // A time holds no date, so a date text column gets a fresh value of its own type instead.
        // For other targets the time is kept.
        if (bIsDateTextType(type)) value = CNatTypedValue(type);
        return true;
    }

    // The steps work on a copy, so a failure at any of them leaves the caller's value as it was.
    CNatTypedValue digits = value;
    if (!bConvert(digits, TypeCode::AnsiText, error)) return false;
    // Padding needs the digits as text and must precede the conversion to a time text. The item's
    // type decides here, not the linked column's.
    if (item == ColumnType::Time) PadToShortTime(digits);
    if (!bConvert(digits, item == ColumnType::Time ? TypeCode::AnsiTimeText : type, error)) return false;
    value = std::move(digits);
    return true;
}

// Converts in place, so a caller that still needs the original passes a copy. A status that is not
// a failure counts as success.
bool CNatConnection::bConvert(CNatTypedValue& value, TypeCode type, CNatErrorInfo* error) const {
    const Status status = value.nConvert(type);
    return !bFailed(status) || bRefuse(Failure::BuildModuleError(status, value.type(), type), Site{8}, error);
}

}  // namespace zdoldb
