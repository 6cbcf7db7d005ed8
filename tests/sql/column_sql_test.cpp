// The SQL that follows from a column's description: its type, and the expression for its digits.
#include <gtest/gtest.h>

#include "engine/description/column_desc.h"
#include "tests/support/fake_connection.h"

namespace zdoldb {
namespace {

using enum DbmsKind;

Ref<CNatColumnDesc> ColumnOf(ColumnShape shape) {
    return MakeRef<CNatColumnDesc>(ColumnDefinition{.name = u"c", .tableName = u"t", .shape = shape});
}

// The length of a text-like shape includes a closing zero, so nine digits make a length of 10.
ColumnShape TimeOf(uint32_t digits) { return {ColumnType::Time, digits + 1}; }

TEST(ColumnSql, Types) {
    // Lengths lose their overhead: 41 bytes of text hold 40 characters, 82 bytes of UTF-16 hold 41
    // units less the zero, and counted binary gives up two bytes. A decimal adds its digits before
    // and after the point, 11 + 4 = 15. MySql caps the scale at 30, so 3 and 35 become
    // NUMERIC(33,30). Jet switches to TEXT above 255 characters.
    const struct {
        DbmsKind kind;
        ColumnShape shape;
        TextView type;
    } kCases[] = {
        {Generic, {ColumnType::Text, 41}, u"VARCHAR(40)"},
        {Generic, {ColumnType::UnicodeText, 82}, u"NVARCHAR(40)"},
        {Generic, {ColumnType::CountedBinary, 18}, u"VARBINARY(16)"},
        {Generic, {ColumnType::Decimal, 7, 11, 4}, u"NUMERIC(15,4)"},
        {Generic, {ColumnType::Double, 8}, u"FLOAT"},
        {MySql, {ColumnType::Double, 8}, u"DOUBLE"},
        {MySql, {ColumnType::Decimal, 16, 3, 35}, u"NUMERIC(33,30)"},
        {Jet, {ColumnType::Text, 256}, u"VARCHAR(255)"},
        {Jet, {ColumnType::Text, 257}, u"TEXT"},
    };
    for (const auto& [kind, shape, expected] : kCases) {
        CNatString type;
        EXPECT_TRUE(MakeRef<FakeConnection>(kind)->bGetColumnTypeSql(*ColumnOf(shape), type, nullptr));
        EXPECT_EQ(type, CNatString(expected));
    }
}

TEST(ColumnSql, AProviderReplacesNames) {
    CNatTypeNameMap names(Generic);
    // The placeholder receives the digits of the fraction, those beyond the six of HHMMSS: 9 gives
    // 3, while 4 gives 0 and not -2.
    names.SetTypeName({ColumnType::Time}, u"TIME(%d)");
    EXPECT_EQ(names.pszColumnTypeSql(*ColumnOf(TimeOf(9))), u"TIME(3)");
    EXPECT_EQ(names.pszColumnTypeSql(*ColumnOf(TimeOf(4))), u"TIME(0)");
}

TEST(ColumnSql, ATypeWithoutANameIsRefused) {
    for (const ColumnType type : {ColumnType::Type39, ColumnType::Type8}) {
        CNatString sql;
        CNatErrorInfo error;
        // The failure is returned rather than thrown, and the error names the column so that the
        // user can find it.
        EXPECT_FALSE(MakeRef<FakeConnection>()->bGetColumnTypeSql(*ColumnOf({type, 8}), sql, &error));
        EXPECT_EQ(error.nGetLastErrorId(), Err::ItemTypeNotSupported);
        EXPECT_EQ(TextOf(error.pszGetItemName()), u"c");
    }
}

TEST(ColumnSql, DateParts) {
    const ColumnShape date{ColumnType::Date, 9}, dateTime{ColumnType::DateTime, 8};
    // Each expression must yield exactly as many digits as the column holds. Longer output is cut
    // with a substring, and a missing fraction is filled with zeros. For a time, 4 to 9 digits
    // work, while 3 and 10 give no expression. Kind4 adds 1000 to the milliseconds and skips the
    // first digit, so 7 becomes 1007 and then 007.
    const struct {
        DbmsKind kind;
        ColumnShape shape;
        TextView expression;
        // Only the Oracle row with 9.2 sets this; there real fraction digits come from a
        // TIMESTAMP, where the row without a version appends zeros.
        TextView version = {};
    } kCases[] = {
        {Generic, date, u"TO_CHAR(@a#,'YYYYMMDD')"},
        {Generic, TimeOf(4), u"TO_CHAR(@a#,'HH24MI')"},
        {Generic, TimeOf(5), u"SUBSTR(TO_CHAR(@a#,'HH24MISS'), 1, 5)"},
        {Generic, TimeOf(9), u"(TO_CHAR(@a#,'HH24MISS')||'000')"},
        {Generic, TimeOf(3), u"none"},
        {Generic, TimeOf(10), u"none"},
        {Generic, {ColumnType::DateText, 9}, u"none"},
        {Oracle, dateTime, u"(TO_CHAR(@a#,'YYYYMMDDHH24MISS')||'000')"},
        {Oracle, TimeOf(8), u"SUBSTR(TO_CHAR( CAST(@a# AS TIMESTAMP),'HH24MISSFF3'), 1, 8)", u"9.2"},
        {SqlServer, TimeOf(4), u"SUBSTRING(REPLACE(CONVERT(varchar(8),@a#,108),':',''), 1, 4)"},
        {SqlServer, dateTime,
         u"REPLACE(REPLACE(REPLACE(REPLACE(CONVERT(varchar(23),@a#,121),'-',''),' ',''),':',''),'.','')"},
        {Jet, TimeOf(6), u"FORMAT(@a#,'HHmmss')"},
        {Jet, TimeOf(8), u"(FORMAT(@a#,'HHmmss') + '00')"},
        {Kind4, TimeOf(9),
         u"STUFF(STUFF(CONVERT(VARCHAR(8),@a#,108), 3, 1, NULL), 5, 1, NULL)"
         u"+SUBSTRING(CONVERT(CHAR(4), 1000+DATEPART(ms,@a#)),2,4)"},
        {MySql, TimeOf(9), u"SUBSTR(TIME_FORMAT(@a#,'%H%i%S%f'), 1, 9)"},
        {Kind6, dateTime, u"TO_CHAR(@a#,'YYYYMMDDHH24MISSMS')"},
        {Db2, date, u"REPLACE(CHAR(DATE(@a#)), '-', '')"},
        {Kind8, TimeOf(9), u"TO_CHAR(@a#,'HH24MISSMLS')"},
        {Informix, TimeOf(7), u"SUBSTR(TO_CHAR(@a#,'%H%M%S%F1'), 1, 7)"},
        {QbSql, TimeOf(9), u"(TO_CHAR(@a#,'HH24MISS')+'000')"},
        {Kind13, date, u"strftime('%Y%m%d',@a#)"},
    };
    for (const auto& [kind, shape, expression, version] : kCases) {
        const auto connection = MakeRef<FakeConnection>(kind);
        // The version has to be known before the expression is built, since it can change the
        // choice.
        connection->ParseServerVersion(version);
        EXPECT_EQ(connection->BuildDatePartExpression(u"@a#", *ColumnOf(shape)).value_or(u"none"),
                  CNatString(expression));
    }
}

}  // namespace
}  // namespace zdoldb
