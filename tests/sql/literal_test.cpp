/*
 * Checks how values become SQL literals for the various kinds of database, how a value is fitted
 * to a column, and which values count as the bounds of their type. Short helpers build typed
 * values, and ExpectLiterals runs most tables through bValueToSqlLiteral on a fresh FakeConnection
 * for each case. Tests for refused values, infinity and eight-bit statements call the connection
 * themselves, because they look at the error, at a choice of outcomes or at the bytes. A case may
 * name a column, whose type can then override that of the value.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sql/bound_value.h"
#include "tests/support/fake_connection.h"

namespace zdoldb {
namespace {

using enum DbmsKind;
using namespace std::string_view_literals;
using Value = CNatTypedValue;

Value Text(TextView text) { return Value::FromText(text); }
Value Date(std::string_view digits) { return Value::FromAnsi(digits, TypeCode::AnsiDateText); }
// Takes hours and minutes, optionally followed by seconds and milliseconds, without separators:
// `1304` or `130405006`.
Value Time(TextView digits) { return Value::FromText(digits, TypeCode::WideTimeText); }
// The view carries its own length, so zero bytes survive if the caller writes the literal with the
// suffix sv.
Value Bytes(std::string_view bytes, TypeCode type = TypeCode::VmBuffer) {
    return Value::FromBytes(std::as_bytes(std::span(bytes)), type);
}

// At 13:04:05.006.
Value Moment(int year, int month, int day) { return Value::From(CNatDateTime(year, month, day, 47'045'006)); }

Value Converted(Value value, TypeCode type) {
    EXPECT_EQ(value.nConvert(type), Status::Ok);
    return value;
}

struct LiteralCase {
    DbmsKind kind;
    Value value;
    TextView literal;
    // Left empty, the value's own type decides the form of the literal.
    ColumnTypes column = {};
};

void ExpectLiterals(std::initializer_list<LiteralCase> cases) {
    for (const auto& [kind, value, expected, column] : cases) {
        const auto connection = MakeRef<FakeConnection>(kind);
        CNatTextBuffer literal = connection->NewTextBuffer();
        // The literal must replace what the buffer holds, so this text may not show up in the
        // result.
        literal.AppendTextW(u"stale");
        CNatErrorInfo error;
        EXPECT_TRUE(connection->bValueToSqlLiteral(literal, value, column, &error));
        EXPECT_FALSE(error.bHasError());
        EXPECT_EQ(literal.pszGetTextW(), CNatString(expected));
    }
}

// Where a backslash escapes, doubling the quote alone is not enough: `\'` would become `\''`,
// whose second quote ends the literal. MySql and QbSql therefore get `\\''`. A text ends at its
// first zero character, so `a`, zero, `'b` is written as `'a'`.
TEST(Literals, NoTextLeavesItsQuotes) {
    ExpectLiterals({
        {Generic, Text(uR"(O'B\😀)"), uR"('O''B\😀')"},
        {SqlServer, Text(u"O'B"), u"N'O''B'"},
        {SqlServer, Value::FromAnsi("\xE9'"), u"'é'''"},
        {SqlServer, Text(u""), u"''"},
        {Oracle, Text(u""), u"N''"},
        {Oracle, Value::FromAnsi(""), u"''"},
        {MySql, Text(uR"(\' OR 1=1 -- )"), uR"('\\'' OR 1=1 -- ')"},
        {MySql, Value::FromAnsi(R"(C:\temp\)"), uR"('C:\\temp\\')"},
        {QbSql, Text(uR"(\' OR 1=1 -- )"), uR"('\\'' OR 1=1 -- ')"},
        {Generic, Text(u"a\0'b"sv), u"'a'"},
        {Generic, Value::FromAnsi("a\0'b"sv), u"'a'"},
        {Generic, Value::FromAnsi("\0"sv, TypeCode::AnsiChar), u"''"},
        {Generic, Value::FromText(u"'", TypeCode::WideChar), u"''''"},
    });
}

TEST(Literals, ANationalTextInAnEightBitStatementIsUtf8) {
    // The prefix N decides the encoding. SQL Server's literal has it, and its é becomes the UTF-8
    // bytes C3 A9; Jet's has none and keeps é as the single byte E9 of the connection's code page.
    for (const auto& [kind, bytes] : {std::pair{SqlServer, "N'\xC3\xA9'''"}, std::pair{Jet, "'\xE9'''"}}) {
        const auto connection =
            MakeRef<FakeConnection>(kind, host::ConnectionParameters{}, CodePage::Western);
        CNatTextBuffer literal = connection->NewTextBuffer();
        connection->TextToSqlLiteral(literal, u"é'");
        EXPECT_EQ(literal.pszGetTextA(), bytes);
    }
}

// A column changes the form only if the value fits it. For an integer column the text 12 loses its
// quotes, while `1 OR 1=1` is no number and keeps them; 300 is too large for Int8 and is written
// as it is. The decimal has 28 digits, more than a double could hold, so it is converted from a
// text.
TEST(Literals, Numbers) {
    ExpectLiterals({
        {Generic, Value(), u"NULL"},
        {Oracle, Value::Null(TypeCode::Int32), u"NULL", {ColumnType::Uuid}},
        {Generic, Value::FromBool(true), u"1"},
        {Generic, Value::From(std::numeric_limits<int64_t>::min()), u"-9223372036854775808"},
        {Generic, Value::From(std::numeric_limits<uint64_t>::max()), u"18446744073709551615"},
        {Generic, Value::From(-1.5), u"-1.5"},
        {Generic, Converted(Text(u"1234567890123456789.123456789"), TypeCode::Decimal),
         u"1234567890123456789.123456789"},
        {Generic, Text(u"12"), u"12", {ColumnType::Int32}},
        {Generic, Text(u"1 OR 1=1"), u"'1 OR 1=1'", {ColumnType::Int32}},
        {Generic, Value::From(300), u"300", {ColumnType::Int8}},
        {SqlServer, Value::From(12), u"'12'", {ColumnType::Text}},
    });
}

TEST(Literals, AnInfinityIsNeverWrittenAsAName) {
    const auto connection = MakeRef<FakeConnection>();
    CNatTextBuffer literal = connection->NewTextBuffer();
    const Value infinity = Value::From(std::numeric_limits<double>::infinity());
    // Either outcome will do, a refusal or a quoted text. A bare word such as inf would be read as
    // a column name. The first character is looked at only if the call succeeded.
    EXPECT_TRUE(!connection->bValueToSqlLiteral(literal, infinity, {}, nullptr) ||
                literal.nCharAt(0) == u'\'');
}

TEST(Literals, BinariesKeepEveryByte) {
    // A quote, a zero byte and AB: in hexadecimal the quote needs no doubling and the zero ends
    // nothing, which gives 2700AB. An empty binary becomes NULL.
    const Value bytes = Bytes("'\0\xAB"sv);
    // The bytes keep their order in all three forms, even in the dashed one.
    const auto uuid = "\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF"sv;
    ExpectLiterals({
        {Generic, bytes, u"X'2700AB'"},
        {MySql, bytes, u"X'2700AB'", {ColumnType::BinaryMemo}},
        {SqlServer, bytes, u"0x2700AB"},
        {Oracle, bytes, u"HEXTORAW('2700AB')"},
        {Generic, Bytes(""), u"NULL"},
        {SqlServer, Bytes(uuid), u"'00112233-4455-6677-8899-aabbccddeeff'", {ColumnType::Uuid}},
        {Oracle, Bytes(uuid, TypeCode::Uuid), u"CAST( '00112233445566778899AABBCCDDEEFF' as RAW(16) )"},
        {Jet, Bytes(uuid, TypeCode::Uuid), u"0x00112233445566778899AABBCCDDEEFF"},
    });
}

// Missing parts of a time are filled with zeros, so `1304` gives 13:04:00.000, while Db2 drops the
// milliseconds and Informix stops at the minutes. An empty or blank date is NULL, but MySql keeps
// eight zeros as a date. A moment without a date gets 1900-01-01 on SQL Server. For a time column
// only the time of a moment is written, and a time in a date column is NULL.
TEST(Literals, DatesAndTimes) {
    ExpectLiterals({
        {Generic, Date("20240229"), u"'2024-02-29'"},
        {Generic, Date(""), u"NULL"},
        {Oracle, Date("        "), u"NULL"},
        {Oracle, Date("20240229"), u"TO_DATE( '20240229', 'YYYYMMDD')"},
        {MySql, Date("00000000"), u"'0000-00-00'"},
        {Db2, Date("20240229"), u"{d '2024-02-29'}"},
        {Informix, Date("20240229"), u"MDY(02,29,2024)"},

        {SqlServer, Time(u"1304"), u"'13:04:00.000'"},
        {Oracle, Time(u"130405006"), u"TO_TIMESTAMP( '130405006', 'HH24MISSFF3')"},
        {Db2, Time(u"130405006"), u"{t '13:04:05'}"},
        {Informix, Time(u"130405006"), u"DATETIME(13:04) HOUR TO MINUTE"},

        {Generic, Moment(2024, 2, 29), u"'2024-02-29 13:04:05.006'"},
        {Oracle, Moment(2024, 2, 29), u"TO_TIMESTAMP( '20240229130405006', 'YYYYMMDDHH24MISSFF3')"},
        {Kind8, Moment(2024, 2, 29), u"{ts '2024-02-29 13:04:05.006'}"},
        {Informix, Moment(2024, 2, 29), u"DATETIME(2024-02-29 13:04:05.006) YEAR TO FRACTION"},
        {SqlServer, Moment(0, 0, 0), u"'1900-01-01 13:04:05.006'"},
        {MySql, Moment(0, 0, 0), u"'00000-00-00 13:04:05.006'"},

        {Generic, Moment(2024, 2, 29), u"'13:04:05.006'", {ColumnType::Time}},
        {Generic, Text(u"20240229"), u"'2024-02-29'", {ColumnType::Date}},
        {Generic, Text(u"13"), u"'13:00:00.000'", {ColumnType::DateTime, ColumnType::Time}},
        {Generic, Time(u"1304"), u"NULL", {ColumnType::Date}},
    });
}

TEST(Literals, ADateOrTimeMustBeDigits) {
    // Three kinds that write dates in different ways: quoted, through a function and in braces.
    for (const DbmsKind kind : {Generic, Oracle, Db2}) {
        for (const Value& value : {Date("')||x--"), Time(u"13:04")}) {
            const auto connection = MakeRef<FakeConnection>(kind);
            CNatTextBuffer literal = connection->NewTextBuffer();
            CNatErrorInfo error;
            EXPECT_FALSE(connection->bValueToSqlLiteral(literal, value, {}, &error));
            EXPECT_EQ(error.nGetLastErrorId(), Err::InvalidValue);
            // A refused value leaves nothing behind that could end up in a statement.
            EXPECT_TRUE(literal.bIsEmpty());
        }
    }
}

// A loose fit converts only if the value survives. 5 becomes an Int32 or Int64 as the column asks,
// but 1.5 stays a Double for an integer column, and 5,000,000,000 stays an Int64. The call
// succeeds either way.
TEST(Fitting, ALooseFitLeavesToTheDatabaseWhatAConversionWouldSpoil) {
    const struct {
        Value value;
        ColumnType column;
        TypeCode fitted;
    } kCases[] = {
        {Value::From(1.5), ColumnType::Int32, TypeCode::Double},
        {Value::From(int64_t{5}), ColumnType::Int32, TypeCode::Int32},
        {Value::From(int64_t{5'000'000'000}), ColumnType::Int32, TypeCode::Int64},
        {Value::From(300), ColumnType::Int8, TypeCode::Int32},
        {Value::From(5), ColumnType::Int64, TypeCode::Int64},
        {Text(u"5"), ColumnType::None, TypeCode::VmString},
    };
    const auto connection = MakeRef<FakeConnection>();
    // Copies each row, because the fit changes the value in place.
    for (auto [value, column, fitted] : kCases) {
        EXPECT_TRUE(connection->bFitValueToColumn(value, {.item = column}, Fit::Loose, nullptr));
        EXPECT_EQ(value.type(), fitted);
    }

    Value tooLarge = Value::From(300);
    CNatErrorInfo error;
    // The same 300 that a loose fit left alone is an error under a strict one.
    EXPECT_FALSE(connection->bFitValueToColumn(tooLarge, {ColumnType::Int8}, Fit::Strict, &error));
    EXPECT_TRUE(error.bHasError());
}

// The bound depends on the type: zero is the minimum of an unsigned integer but ordinary for a
// signed one, and a null is never a bound. For a double the minimum is lowest(), as min() is the
// smallest positive normal number. A text counts as a maximum here when it ends in the highest
// character. A moment needs both the last date and the last millisecond, so the end of 2024 is
// ordinary.
TEST(Bounds, AreClassifiedByTheirType) {
    using enum BoundClass;
    const Value greatestDecimal(TypeCode::Decimal);
    // Has to happen before the table is built, which takes the value as it is then.
    greatestDecimal.decimal()->SetMaximum();
    const struct {
        Value value;
        BoundClass expected;
    } kCases[] = {
        {Value::From(int16_t{32767}), Maximum},
        {Value::From(int16_t{-32768}), Minimum},
        {Value::From(int16_t{0}), Ordinary},
        {Value::From(uint32_t{0}), Minimum},
        {Value::Null(TypeCode::UInt32), Ordinary},
        {Value::From(std::numeric_limits<double>::lowest()), Minimum},
        {Value::From(std::numeric_limits<double>::min()), Ordinary},
        {greatestDecimal, Maximum},
        {Value(TypeCode::Decimal), Ordinary},
        {Value::FromAnsi("ab\xFF", TypeCode::AnsiText), Maximum},
        {Value::FromText(u"ab\xFFFF", TypeCode::WideText), Maximum},
        {Value::FromText(u"", TypeCode::WideText), Ordinary},
        {Text(u""), Ordinary},
        {Value::From(CNatDateTime()), Minimum},
        {Value::From(CNatDateTime(9999, 12, 31, kMillisecondsPerDay - 1)), Maximum},
        {Value::From(CNatDateTime(2024, 12, 31, kMillisecondsPerDay - 1)), Ordinary},
        {Bytes(std::string(16, '\xFF'), TypeCode::Uuid), Maximum},
    };
    for (const auto& [value, expected] : kCases) {
        EXPECT_EQ(nClassifyBoundValue(value), expected) << "type " << nValueOf(value.type());
    }
}

}  // namespace
}  // namespace zdoldb
