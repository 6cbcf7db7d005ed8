/*
 * Renders condition trees as SQL for several kinds of database and compares the text; no statement
 * is run. Leaves are made from a column, an operator and a value, joined by And, Or and Not nodes,
 * and written into a new dialect object for each rendering. The text depends on the column's
 * properties, the database kind, the leaf's flags and whether empty texts count as null. The
 * dialect and the error of the last rendering stay in the fixture, so a test can inspect them
 * afterwards.
 */
#include "engine/filter/condition.h"

#include "core/error_info.h"
#include "tests/engine/test_record.h"
#include "values/factory.h"

namespace zdoldb {
namespace {

using enum ConditionOp;
using enum ConditionFlag;
using Tree = Ref<CNatCondition>;

// Each modifier applies to the column named before it. The columns differ in what decides a null
// test: id is the primary key, code is unique but may be null, down is NOT NULL and descending,
// and twice is computed.
TableBuilder Table() {
    return TableBuilder(u"t")
        .Column(u"id", ColumnType::Int32)
        .PrimaryKey()
        .Column(u"code", ColumnType::Int32)
        .UniqueKey()
        .Column(u"n", ColumnType::Int32)
        .Column(u"s", ColumnType::Text, 10)
        .Column(u"down", ColumnType::Text, 10)
        .NotNull()
        .UniqueKey()
        .Descending()
        .Column(u"b", ColumnType::Boolean)
        .Column(u"d", ColumnType::Date)
        .Column(u"at", ColumnType::DateTime)
        .Column(u"time", ColumnType::Time)
        .Column(u"w", ColumnType::UnicodeText, 10)
        .Column(u"twice", ColumnType::Int32)
        .Computed(u"n*2");
}

struct Conditions {
    explicit Conditions(DbmsKind kind = DbmsKind::Generic) : record(Table(), kind) {}

    Tree Leaf(TextView column, ConditionOp op, const CNatTypedValue& value, ConditionFlags flags = {}) {
        return CNatCondition::piNewLeaf(
            op, record[column], piNewValueObject(record.connection.get(), nullptr, value, nullptr), flags);
    }

    // Without the quotes around names, and with each value in braces where it is bound.
    CNatString Sql(const Tree& tree, EmptyValues empties = EmptyValues::AreValues) {
        // Replaces the dialect of the previous call, so parameters start afresh. It is kept as a
        // member because its condition items are read after the call.
        dialect = record.connection->piNewDialect();
        if (!tree->bAppendConditionSql(*dialect, empties, &error)) return u"<failed>";
        CNatString sql = dialect->pszGetOriginalText();
        // Values go in from the last parameter to the first, since an insertion shifts whatever
        // stands behind it. In "s>= AND s<" the positions are 3 and 10; filling 10 first leaves 3
        // valid.
        for (size_t index = dialect->nGetParameterCount(); index-- > 0;) {
            const CNatSqlParameter& parameter = *dialect->Parameters()[index];
            sql.Insert(parameter.nGetPosition(), Concat(u"{", Shown(parameter.Value().typed()), u"}"));
        }
        // Must follow the insertions, because the parameter positions count the quotes. It strips
        // these characters from the values as well, so expected texts cannot contain them.
        for (const TextView quote : {u"\"", u"[", u"]"}) sql.ReplaceAll(quote, u"");
        return sql;
    }

    TestRecord record;
    Ref<CNatSqlText> dialect;
    CNatErrorInfo error;
};

Tree Both(Tree a, Tree b) { return CNatCondition::piNewNode(And, a, b); }
Tree Either(Tree a, Tree b) { return CNatCondition::piNewNode(Or, a, b); }

// An empty sql stands for a condition that holds for all rows and adds no text.
struct LeafCase {
    TextView column;
    ConditionOp op;
    CNatTypedValue value;
    ConditionFlags flags;
    const char16_t* sql;
};

// Oracle treats an empty text as null, so its cases are rendered that way; the other kinds keep it
// as a value.
void ExpectTexts(DbmsKind kind, std::initializer_list<LeafCase> cases) {
    Conditions t(kind);
    const EmptyValues empties = kind == DbmsKind::Oracle ? EmptyValues::AreNull : EmptyValues::AreValues;
    for (const LeafCase& c : cases) {
        EXPECT_EQ(t.Sql(t.Leaf(c.column, c.op, c.value, c.flags), empties), CNatString(c.sql));
    }
}

TEST(Condition, NullMatchesWhereTheDatabaseSortsIt) {
    // Null sorts first here, so it counts as less than any value: n<=5 takes null rows in and n>5
    // does not. Nothing sorts before null, which makes "less than null" 0=1, while "null or
    // greater" restricts nothing. The primary key id gets no null test, but the unique key code
    // does.
    ExpectTexts(DbmsKind::Generic, {
                                       {u"n", Equal, Int(5), {}, u"n={5}"},
                                       {u"n", Greater, Int(5), {}, u"n>{5}"},
                                       {u"n", LessOrEqual, Int(5), {}, u"(n<={5} OR n IS NULL)"},
                                       {u"n", Less, Int(0), EmptyIsNoPrefix, u"(n<{0} OR n IS NULL)"},
                                       {u"s", Less, Text(u""), {}, u"(s<'' OR s IS NULL)"},
                                       {u"id", Less, Int(5), {}, u"id<{5}"},
                                       {u"code", Less, Int(5), {}, u"(code<{5} OR code IS NULL)"},
                                       {u"n", Equal, Null(), {}, u"n IS NULL"},
                                       {u"n", NotEqual, Null(), {}, u"n IS NOT NULL"},
                                       {u"n", Greater, Null(), {}, u"n IS NOT NULL"},
                                       {u"n", Less, Null(), {}, u"0=1"},
                                       {u"n", GreaterOrEqual, Null(), {}, u""},
                                   });
    // Null sorts last here, so the null test moves from Less to Greater. An empty text is null as
    // well, and everything below it is IS NOT NULL.
    ExpectTexts(DbmsKind::Oracle, {
                                      {u"n", Greater, Int(5), {}, u"(n>{5} OR n IS NULL)"},
                                      {u"n", Less, Int(5), {}, u"n<{5}"},
                                      {u"n", Greater, Null(), {}, u"0=1"},
                                      {u"s", Less, Text(u""), {}, u"s IS NOT NULL"},
                                      {u"s", Equal, Text(u""), Generic, u"s IS NULL"},
                                  });
}

TEST(Condition, NullMatchesAComputedItemWhereTheDatabaseTestsExpressions) {
    // A comparison with null is not true in SQL, so without the added test the rows whose
    // expression is null drop out, as they do for the two kinds below.
    ExpectTexts(DbmsKind::Generic, {{u"twice", Less, Int(5), {}, u"(twice<{5} OR twice IS NULL)"}});
    ExpectTexts(DbmsKind::Kind8, {{u"twice", Less, Int(5), {}, u"twice<{5}"}});
    ExpectTexts(DbmsKind::Informix, {{u"twice", Less, Int(5), {}, u"twice<{5}"}});
}

// As a lower bound, 0 and '' count as empty and let null in, while 1 does not. An upper bound
// leaves null out, although the same n<=5 without the flag takes it in.
TEST(Condition, OnlyAnEmptyLowerBoundTakesNullIn) {
    ExpectTexts(DbmsKind::Generic,
                {
                    {u"n", GreaterOrEqual, Int(0), LowerBound, u"(n>={0} OR n IS NULL)"},
                    {u"n", GreaterOrEqual, Int(1), LowerBound, u"n>={1}"},
                    {u"n", LessOrEqual, Int(5), UpperBound, u"n<={5}"},
                    // Texts may sort before the empty one, as they do where texts are padded.
                    {u"s", GreaterOrEqual, Text(u""), LowerBound, u"(s>='' OR s IS NULL)"},
                    {u"s", LessOrEqual, Text(u"\uFFFF"), UpperBound, u""},
                });
}

// With only false and true to order, each comparison becomes an equality, a constant or a null
// test. Nothing exceeds true, so b>true is 0=1; only null lies below false, so b<false is IS NULL.
TEST(Condition, BooleansAreComparedForEqualityAlone) {
    const CNatTypedValue yes = CNatTypedValue::FromBool(true);
    const CNatTypedValue no = CNatTypedValue::FromBool(false);
    ExpectTexts(DbmsKind::Generic, {
                                       {u"b", Greater, yes, {}, u"0=1"},
                                       {u"b", Greater, no, {}, u"b<>{0}"},
                                       {u"b", LessOrEqual, no, UpperBound, u"b={0}"},
                                       {u"b", LessOrEqual, yes, {}, u""},
                                       {u"b", Less, yes, {}, u"(b<>{1} OR b IS NULL)"},
                                       {u"b", Less, no, {}, u"b IS NULL"},
                                   });
}

TEST(Condition, APrefixIsAPatternOrARange) {
    // The range ends before the prefix with its last character raised by one: "ab" gives "ac", and
    // "_" gives "`". The step from U+D7FF skips the surrogates to U+E000. U+10FFFF has no
    // successor, so it is dropped and the "a" before it becomes "b". Partial dates work alike:
    // 202312 runs up to 20240101, across the year's end. A full day is an equality on a date but a
    // range on a date with time.
    ExpectTexts(
        DbmsKind::Generic,
        {
            {u"s", Equal, Text(u"5%_"), Generic, u"s>={5%_} AND s<{5%`}"},
            {u"s", NotEqual, Text(u"ab"), Generic, u"(s<{ab} OR s>={ac})"},
            {u"s", Greater, Text(u"ab"), Generic, u"s>={ac}"},
            {u"s", LessOrEqual, Text(u"ab"), Generic, u"(s<{ac} OR s IS NULL)"},
            {u"w", Equal, Text(u"a\uD7FF"), Generic, u"w>={a\uD7FF} AND w<{a\uE000}"},
            {u"w", Equal, Text(u"a\uFFFF"), Generic, u"w>={a\uFFFF} AND w<{a\U00010000}"},
            {u"w", Equal, Text(u"a\U0001FFFF"), Generic, u"w>={a\U0001FFFF} AND w<{a\U00020000}"},
            {u"w", Equal, Text(u"a\U0010FFFF"), Generic, u"w>={a\U0010FFFF} AND w<{b}"},

            {u"s", Equal, Text(u""), Generic | EmptyIsNoPrefix, u"s=''"},
            {u"d", Equal, Text(u"2023"), Generic, u"d>={20230101} AND d<{20240101}"},
            {u"d", NotEqual, Text(u"202312"), Generic, u"(d<{20231201} OR d>={20240101})"},
            {u"d", Greater, Text(u"2023"), Generic, u"d>={20240101}"},
            {u"d", Equal, Text(u"20231231"), Generic, u"d={20231231}"},
            {u"d", Equal, Text(u""), {}, u"d IS NULL"},
            {u"at", Equal, Text(u"20231231"), Generic, u"at>={20231231000000000} AND at<{20240101000000000}"},
        });
    // In a pattern, % and _ from the value must be escaped, or they would match other texts; only
    // the last % is a wildcard.
    ExpectTexts(DbmsKind::SqlServer, {
                                         {u"s", Equal, Text(u"5%_"), Generic, uR"(s LIKE {5\%\_%})"},
                                         {u"s", NotEqual, Text(u"ab"), Generic, u"s NOT LIKE {ab%}"},
                                     });
    ExpectTexts(DbmsKind::Informix, {{u"s", Equal, Text(u"ab"), {}, u"s LIKE {ab}"}});
    ExpectTexts(DbmsKind::SqlServer, {{u"d", Equal, Text(u"00000000"), {}, u"d IS NULL"}});

    Conditions t(DbmsKind::Oracle);

    // Called without ExpectTexts, so empty texts count as values here although the kind is Oracle.
    // An empty prefix then matches any text.
    EXPECT_EQ(t.Sql(t.Leaf(u"down", Equal, Text(u""), Generic)), u"down LIKE '%%'");
    // No text comes after the highest character, so its prefix stays a pattern.
    Conditions generic;
    EXPECT_TRUE(
        generic.Sql(generic.Leaf(u"w", Equal, Text(u"\U0010FFFF"), Generic)).view().starts_with(u"w LIKE"));
    // Only the ending is compared, which leaves open how the column is written. As a prefix 1230
    // stays a pattern; without the flag, on the next line, it is filled up to a full time.
    EXPECT_TRUE(t.Sql(t.Leaf(u"time", Equal, Text(u"1230"), Generic)).view().ends_with(u" LIKE {1230%}"));
    EXPECT_TRUE(t.Sql(t.Leaf(u"time", Equal, Text(u"1230"))).view().ends_with(u"={123000000}"));
}

TEST(Condition, ConstantsFoldAndBracketsFollowPrecedence) {
    Conditions t;
    const Tree a = t.Leaf(u"id", Equal, Int(1));
    const Tree b = t.Leaf(u"n", Equal, Int(2));
    // Nulls sort first here, so this condition covers them too and writes no text; the next one
    // can never hold and writes 0=1.
    const Tree always = t.Leaf(u"s", LessOrEqual, Text(u"\uFFFF"));
    const Tree never = t.Leaf(u"n", Less, Null());
    const auto query = host::Query::Condition(u"n = 3 OR n = 4", *t.record.table);
    const Tree compiled = CNatCondition::piNewCompiledLeaf(query->Analysis(), *t.record.context);
    const CNatString inner = t.Sql(compiled);

    // An Or inside an And gets brackets, but not an And inside an Or. A constant that decides its
    // node replaces it, and one that does not is left out. Brackets remain around an Or even when
    // folding leaves it one operand, as in (n={2}).
    const std::pair<Tree, CNatString> kCases[] = {
        {Either(a, Both(a, b)), u"id={1} OR id={1} AND n={2}"},
        {Both(a, Either(a, b)), u"id={1} AND (id={1} OR n={2})"},
        {Both(Both(a, always), b), u"id={1} AND n={2}"},
        {Both(a, Either(never, Either(a, b))), u"id={1} AND (id={1} OR n={2})"},
        {Both(a, Either(b, never)), u"id={1} AND (n={2})"},
        {Both(a, Both(always, never)), u"0=1"},
        {Both(a, Either(never, Both(b, never))), u"0=1"},
        {Either(a, Both(always, always)), u""},
        {Both(a, CNatCondition::piNewNot(always)), u"0=1"},
        {Both(a, CNatCondition::piNewNot(never)), u"id={1}"},
        {Both(a, compiled), Concat(u"id={1} AND (", inner, u")")},
    };
    for (const auto& [tree, sql] : kCases) EXPECT_EQ(t.Sql(tree), sql);
    // Without an OR in the compiled text, the brackets expected around it would prove nothing.
    EXPECT_NE(inner.nFind(u" OR "), kNotFound);
}

TEST(Condition, TellsWhichColumnsCannotBeNull) {
    Conditions t;
    // Rendered only for the condition items it leaves in the dialect. Both branches of the Or
    // reject a null n, so its flag is false. The flag stays true for s, which the second branch
    // does not test, and for code, whose own comparison lets null in.
    t.Sql(Both(t.Leaf(u"code", Less, Int(1)),
               Either(Both(t.Leaf(u"n", Greater, Int(2)), t.Leaf(u"s", Equal, Text(u"x"))),
                      t.Leaf(u"n", Equal, Int(2)))));
    const ConditionItems& items = t.dialect->GetConditionItems();
    EXPECT_FALSE(items.bGetFlag(&t.record[u"n"]));
    EXPECT_TRUE(items.bGetFlag(&t.record[u"code"]));
    EXPECT_TRUE(items.bGetFlag(&t.record[u"s"]));
}

TEST(Condition, TurnsASearchIntoTheRowsAfterAndBeforeIt) {
    Conditions t(DbmsKind::SqlServer);
    const auto range = [&](Tree equality, ConditionOp op) {
        return t.Sql(equality->piTurnEqualsIntoRange(op));
    };
    EXPECT_EQ(range(t.Leaf(u"id", Equal, Int(1)), Greater), u"id>{1}");
    // "abc" is greater than "ab" yet still has the prefix, so such rows must be excluded
    // explicitly.
    EXPECT_EQ(range(t.Leaf(u"s", Equal, Text(u"ab"), Generic), Greater), u" NOT (s LIKE {ab%}) AND s>{ab}");
    // On a descending column the rows after come with lower values. Texts with the prefix are not
    // below "ab", so the exclusion is needed only for Less.
    EXPECT_EQ(range(t.Leaf(u"down", Equal, Text(u"ab"), Generic), Greater), u"down<{ab}");
    EXPECT_EQ(range(t.Leaf(u"down", Equal, Text(u"ab"), Generic), Less),
              u" NOT (down LIKE {ab%}) AND down>{ab}");

    // Where LIKE may not follow the order, the rows after a prefix are those after its range.
    Conditions generic;
    EXPECT_EQ(generic.Sql(generic.Leaf(u"s", Equal, Text(u"ab"), Generic)->piTurnEqualsIntoRange(Greater)),
              u"s>={ac}");
}

TEST(Condition, AValueThatDoesNotSuitItsColumnIsAnError) {
    Conditions t;
    // The value is no number as a whole, so rendering fails before any text is compared, and the
    // reason is left in the fixture's error.
    EXPECT_EQ(t.Sql(t.Leaf(u"n", Equal, Text(u"1 OR 1=1"))), u"<failed>");
    EXPECT_EQ(t.error.nGetLastErrorId(), Err::ConversionFailed);
}

}  // namespace
}  // namespace zdoldb
