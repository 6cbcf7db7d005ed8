/*
 * Checks the text that a dialect makes from SQL and its parameters: literals written in place,
 * parameters left to bind, row limits, LIKE patterns and values taken from files or from a query's
 * owner. Most tests build a dialect with Assemble and compare what TranslatedText returns, which
 * is `<failed>` when a value cannot be written. A translation is kept until it is cleared or the
 * text changes, so tests that translate the same text under new conditions call
 * ClearTranslatedText first.
 */
#include "sql/sql_text.h"

#include <gtest/gtest.h>

#include "engine/description/column_desc.h"
#include "sql/dump_labels.h"
#include "tests/support/fake_connection.h"
#include "tests/support/temp_folder.h"

namespace zdoldb {
namespace {

using enum DbmsKind;
using Value = CNatTypedValue;

// A dialect of `text` in which each "?" is the next of the values.
Ref<CNatSqlText> Assemble(DbmsKind kind, TextView text, std::initializer_list<Value> values = {},
                          const ParameterOptions& options = {}) {
    // The text needs a "?" for every value, since each round cuts at the next one and appends only
    // what stands before it. Any further "?" stays in the text as it is.
    const Ref<CNatSqlText> dialect = MakeRef<FakeConnection>(kind)->piNewDialect();
    for (const Value& value : values) {
        const size_t marker = text.find(u'?');
        dialect->AppendSqlText(text.substr(0, marker));
        EXPECT_TRUE(dialect->pAddValueParameter(value, options, nullptr));
        text.remove_prefix(marker + 1);
    }
    dialect->AppendSqlText(text);
    return dialect;
}

// A blank parts a value from the text after it, unless there is one already or the text ends.
// Before a value it is added only where needed: `10-` followed by -5 would otherwise give `--`,
// which starts a comment, while `d=-6` needs none.
TEST(Dialect, AValueNeverMergesWithItsNeighbours) {
    const auto dialect = Assemble(SqlServer, u"(a=?) AND?=b AND c=10-? OR d=?",
                                  {Value::From(5), Value::FromText(u"x"), Value::From(-5), Value::From(-6)});
    EXPECT_EQ(TranslatedText(*dialect), u"(a=5 ) AND N'x' =b AND c=10- -5 OR d=-6");
}

// `bound` lists indexes into Parameters(), while positions count only the bound items, from 1.
// With integers inlined, parameter 1 is the sole one bound and gets position 1. The empty text is
// written as a literal as soon as any family is inlined, here even with integers alone.
TEST(Dialect, EachTranslationBindsWhatItDoesNotInline) {
    const auto dialect =
        Assemble(Generic, u"f(?,?,?)", {Value::From(5), Value::FromText(u"x"), Value::FromText(u"")});
    const struct {
        ValueFamilies inlined;
        TextView text;
        std::vector<size_t> bound;
    } kCases[] = {
        {{}, u"f(? ,? ,? )", {0, 1, 2}},
        {ValueFamily::Integer, u"f(5 ,? ,'' )", {1}},
        {ValueFamily::Text, u"f(? ,'x' ,'' )", {0}},
    };
    for (const auto& [inlined, text, bound] : kCases) {
        dialect->ClearTranslatedText();
        EXPECT_EQ(TranslatedText(*dialect, inlined), CNatString(text));
        // Stops the test on a mismatch, as the loop below indexes both lists by the expected size.
        ASSERT_EQ(dialect->BindItems().size(), bound.size());
        for (size_t i = 0; i < bound.size(); ++i) {
            EXPECT_EQ(dialect->BindItems()[i]->nGetPosition(), i + 1);
            // Compares addresses: a bound item refers to the parameter's own value, not to a copy.
            EXPECT_EQ(dialect->BindItems()[i]->pGetValue(), &dialect->Parameters()[bound[i]]->Value());
        }
    }
}

// Only dates are inlined, so 5 is due for binding before "never" fails as a date. That item must
// be gone afterwards, and a second attempt must fail again instead of returning the part already
// written.
TEST(Dialect, AFailedTranslationLeavesNothing) {
    const auto dialect = Assemble(Generic, u"DELETE FROM t WHERE a=? AND b=?",
                                  {Value::From(5), Value::FromAnsi("never", TypeCode::AnsiDateText)});
    EXPECT_EQ(TranslatedText(*dialect, ValueFamily::DateTime), u"<failed>");
    EXPECT_TRUE(dialect->BindItems().empty());
    EXPECT_EQ(TranslatedText(*dialect, ValueFamily::DateTime), u"<failed>");
}

TEST(Dialect, ParametersFollowTheirText) {
    const auto condition = Assemble(Generic, u"a=? OR b=?", {Value::From(1), Value::From(2)});
    const auto select = Assemble(Generic, u"WHERE ");
    select->AppendDialect(*condition, ParameterCopy::Clone);
    EXPECT_EQ(TranslatedText(*select), u"WHERE a=1 OR b=2");
    EXPECT_EQ(TranslatedText(*condition), u"a=1 OR b=2");

    // The first value stands exactly at the cut.
    const size_t cut = TextView(u"WHERE a=").size();
    // The cut is at 8, just where the first value stands. The second argument keeps one parameter
    // at that place; without it, as in the next call, the value goes with the text behind it.
    select->TruncateText(cut, 1);
    EXPECT_EQ(TranslatedText(*select), u"WHERE a=1");
    select->TruncateText(cut);
    EXPECT_EQ(TranslatedText(*select), u"WHERE a=");

    // The appended parameters move with their text: the value at 2 in the condition now stands at
    // 10, behind `WHERE a=a=`.
    select->AppendDialect(*condition);
    EXPECT_EQ(TranslatedText(*select), u"WHERE a=a=1 OR b=2");
}

TEST(Dialect, AFileIsSentAsItsContentOrNotAtAll) {
    const TempFolder folder;
    const Value path = Value::FromText(folder.Write(u"value", "a'b"));
    const auto bytes = Assemble(Generic, u"?", {path}, {ParameterFlag::FromFile});
    EXPECT_EQ(TranslatedText(*bytes), u"X'612762'");
    // The value must still lead to the file after a translation, so that a second one gives the
    // content again.
    bytes->ClearTranslatedText();
    EXPECT_EQ(TranslatedText(*bytes), u"X'612762'");

    const ParameterOptions text{ParameterFlag::FromFile | ParameterFlag::FileIsText};
    EXPECT_EQ(TranslatedText(*Assemble(Generic, u"?", {path}, text)), u"'a''b'");

    CNatErrorInfo error;
    // Without the file the translation fails, so its path is never sent in place of the content.
    const auto missing = Assemble(Generic, u"?", {Value::FromText(folder.PathOf(u"missing"))}, text);
    EXPECT_EQ(TranslatedText(*missing, {}, &error), u"<failed>");
    EXPECT_TRUE(error.bHasError());
}

// Parameters are numbered from 0 here, unlike bind positions. The number 5 is shown as it is, the
// null text only as a label. Labels come from DumpLabel, so their wording can change without
// breaking this test.
TEST(Dialect, DumpsItsParameters) {
    const auto dialect = Assemble(Generic, u"a=? OR b=?", {Value::From(5), Value::Null(TypeCode::VmString)});
    const CNatString parameter = DumpLabel(Msg::LabelParameter), type = DumpLabel(Msg::LabelHostType);
    EXPECT_EQ(dialect->DumpCursorParameters(),
              FormatText(u"%sa= OR b=\r\n%s=2\r\n%s 0 :\t%s8 = <5>\r\n%s 1 :\t%s16 = <%s>\r\n",
                         DumpLabel(Msg::LabelQueryText), DumpLabel(Msg::LabelParameterCount), parameter, type,
                         parameter, type, DumpLabel(Msg::LabelValueNotShown)));
}

TEST(Dialect, RowLimits) {
    // Kinds that know LIMIT get a TOP moved to the end, before a semicolon or comment; the blanks
    // around it stay, hence `SELECT  *`. SQL Server and Jet get a LIMIT moved behind SELECT or
    // DISTINCT, but not one in a sub-query, in quotes or brackets, with an offset or without a
    // number. `top10` is a name and stays.
    const struct {
        DbmsKind kind;
        TextView text;
        TextView translated;  // empty when it stays as it is
        // The count, then the rows to skip: {20, 40} becomes `LIMIT 40, 20`. A limit in the text
        // wins over this one, so TOP 3 with {10} gives `LIMIT 3`. Kinds without LIMIT, and a
        // DELETE, are left unchanged.
        RowLimit limit = {};
    } kCases[] = {
        {MySql, u"SELECT TOP 10 * FROM T", u"SELECT  * FROM T LIMIT 10"},
        {MySql, u"select top 0 a FROM T", u"select  a FROM T LIMIT 0"},
        {MySql, u"SELECT DISTINCT TOP 3 a FROM T", u"SELECT DISTINCT  a FROM T LIMIT 3", {10}},
        {MySql, u"SELECT top10 FROM T", u""},
        {MySql, u"SELECT A FROM T", u"SELECT A FROM T LIMIT 40, 20", {20, 40}},
        {Kind6, u"SELECT 1", u"SELECT 1 LIMIT 5000000000", {5'000'000'000}},
        {MySql, u"SELECT A FROM T; -- all", u"SELECT A FROM T LIMIT 2; -- all", {2}},
        {MySql, u"SELECT A FROM T # all", u"SELECT A FROM T LIMIT 2 # all", {2}},
        {MySql, u"SELECT A FROM T limit 0 ", u"", {10}},
        {MySql, u"DELETE FROM T", u"", {10}},

        {SqlServer, u"SELECT * FROM T WHERE A=1 LIMIT 5", u"SELECT TOP 5  * FROM T WHERE A=1"},
        {Jet, u"SELECT DISTINCT a FROM T WHERE (A=1) LIMIT 5;",
         u"SELECT DISTINCT TOP 5  a FROM T WHERE (A=1);"},
        {SqlServer, uR"(SELECT 'C:\' LIMIT 5)", uR"(SELECT TOP 5  'C:\')"},
        {SqlServer, u"SELECT * FROM (SELECT a FROM T LIMIT 5) U WHERE a=1", u""},
        {SqlServer, u"SELECT a FROM T LIMIT 1, 5", u""},
        {SqlServer, u"SELECT a FROM T LIMIT 5 OFFSET 1", u""},
        {SqlServer, u"SELECT a FROM T LIMIT", u""},
        {SqlServer, u"SELECT [a LIMIT 5], ' LIMIT 5'", u""},
        {SqlServer, u"SELECT a FROM T", u"", {10}},

        {Oracle, u"SELECT a FROM T LIMIT 5", u""},
        {Generic, u"SELECT TOP 5 a FROM T", u"", {10}},
    };
    for (const auto& [kind, text, translated, limit] : kCases) {
        const auto dialect = Assemble(kind, text);
        dialect->SetRowLimit(limit);
        EXPECT_EQ(TranslatedText(*dialect), CNatString(translated.empty() ? text : translated));

        dialect->ClearTranslatedText();
        // In tree mode the text comes out as it was written, whatever the kind and the limit.
        dialect->SetTreeMode(true);
        EXPECT_EQ(TranslatedText(*dialect), CNatString(text));
    }
}

TEST(Like, ASearchedValueIsFoundAsItIs) {
    // Every special character is escaped, and the last % is added afterwards, so it alone remains
    // a wildcard.
    const CNatString prefix = EscapeLikePatternText(uR"(5%_[''\'\%)") + u'%';
    const struct {
        DbmsKind kind;
        TextView written;
    } kCases[] = {
        {Generic, uR"('5\%\_[''''\\''\\\%%' ESCAPE '\')"},
        {SqlServer, uR"(N'5\%\_[[]''''\\''\\\%%' ESCAPE '\')"},
        {MySql, uR"('5\\%\\_[''''\\\\''\\\\\\%%')"},
        {Jet, uR"('5[%][_][[]''''\''\[%]%')"},
        {Kind6, uR"('5\%\_[''''\\''\\\%%' ESCAPE '\\')"},
        {QbSql, uR"('5\\%\\_[''''\\\\''\\\\\\%%' ESCAPE '\\')"},
    };
    for (const auto& [kind, written] : kCases) {
        const auto dialect = Assemble(kind, u"?", {Value::FromText(prefix)}, {ParameterFlag::LikePattern});
        // No family is inlined, yet the pattern is written out, because its form depends on the
        // kind. Jet gets brackets such as `[%]` instead of escapes, SQL Server also needs `[[]`,
        // and MySQL doubles the backslashes and needs no ESCAPE.
        EXPECT_EQ(TranslatedText(*dialect, {}), CNatString(written));
    }
}

TEST(Like, AQuerysOwnPatternKeepsItsWildcards) {
    const struct {
        DbmsKind kind;
        Value pattern;
        char16_t escape;
        TextView rest;
        TextView written;
    } kCases[] = {
        {Generic, Value::FromText(u"a%_"), 0, u"", u"'a%_'"},
        {Generic, Value::FromText(uR"(O''B\'\x\)"), 0, u"", uR"('O''B''\\x\\' ESCAPE '\')"},
        {Generic, Value::From(12), 0, u"", u"'12'"},
        {Generic, Value::Null(TypeCode::VmString), 0, u"", u"NULL"},
        {SqlServer, Value::FromAnsi("\xE9[#%#x"), u'#', u"", u"'é[[]#%##x' ESCAPE '#'"},
        {Generic, Value::FromText(u"a'%"), u'\'', u"", u"'a''%' ESCAPE ''''"},
        {Generic, Value::FromText(u"#%"), u'#', u" escape '#' OR b", u"'#%' escape '#' OR b"},
        {Generic, Value::FromText(u"#%"), u'#', u" escaped", u"'#%' ESCAPE '#' escaped"},
        {Jet, Value::FromText(u"[ab]#%%"), u'#', u" ESCAPE '#' OR b", u"'[ab][%]%' OR b"},
        {Jet, Value::FromText(u"'%"), u'\'', u" ESCAPE '''' OR b", u"'[%]' OR b"},
        {MySql, Value::FromText(uR"(C:\t)"), u'#', u"", uR"('C:\\t' ESCAPE '#')"},
        {MySql, Value::FromText(uR"(\%)"), 0, uR"( ESCAPE '\' OR b)", uR"('\\%' OR b)"},
    };
    // FromExpression marks a pattern whose wildcards are meant. A quote already escaped as `''` or
    // `\'` counts as one quote. With the escape #, `#%` stays but `#x` becomes `##x`, since there
    // # escapes nothing. An ESCAPE clause that follows in the text is not repeated, and Jet loses
    // it because its brackets replace the escapes; `escaped` is another word and does not count.
    const ParameterFlags flags = ParameterFlag::LikePattern | ParameterFlag::FromExpression;
    for (const auto& [kind, pattern, escape, rest, written] : kCases) {
        const auto dialect = Assemble(kind, Concat(u'?', rest), {pattern}, {flags, escape});
        EXPECT_EQ(TranslatedText(*dialect), CNatString(written));
    }
}

// Escapes and wildcards make a pattern longer than the texts it finds, so an attached character
// column must not shorten it.
TEST(Like, APatternIsNotCutToItsColumn) {
    const auto column = MakeRef<CNatColumnDesc>(ColumnDefinition{.shape = {ColumnType::Character}});
    const auto dialect = Assemble(MySql, u"?", {Value::FromText(uR"(\_%)")}, {ParameterFlag::LikePattern});
    dialect->Parameters()[0]->Value().AttachItem(nullptr, column.get());
    EXPECT_EQ(TranslatedText(*dialect), uR"('\\_%')");
}

// The owner of a query, with one parameter that has every name.
struct OneValueOwner final : HostInterfaceHeader<IQueryOwner> {
    // The owner lives on the stack of its test, so the counts are constant and Release never
    // deletes it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    ITableDesc* piFindTable(const char16_t*) const override { return nullptr; }
    Bool32 bIsPrepared() const override { return true; }
    const CNatTypedValue* pFindParameter(const char16_t*) const override { return &value; }

    Value value;
};

// The parameter starts as the number 5 while the owner holds a text, so a taken value shows by its
// quotes. The name alone changes nothing: without the Named flag, or with Cursor beside it, 5
// stays. Resolving succeeds in all three cases.
TEST(NamedParameters, TakeTheOwnersValueWithItsType) {
    OneValueOwner owner;
    owner.value.SetText(u"now a text");
    const struct {
        ParameterFlags flags;
        TextView written;
    } kCases[] = {
        {ParameterFlag::Named, u"'now a text'"},
        {ParameterFlag::Named | ParameterFlag::Cursor, u"5"},
        {{}, u"5"},
    };
    for (const auto& [flags, written] : kCases) {
        const auto dialect = Assemble(Generic, u"?", {Value::From(5)}, {flags, 0, u"p"});
        EXPECT_TRUE(dialect->Parameters()[0]->bResolveNamedParameter(owner, nullptr));
        EXPECT_EQ(TranslatedText(*dialect), CNatString(written));
    }
}

}  // namespace
}  // namespace zdoldb
