/*
 * Checks the text that each dialect writes for an analysed query. AnalyseSample parses a sample,
 * SnapshotOf wraps the analysis, and a Writer passes the snapshot to a dialect made by its own
 * fake connection, then reads the translated text back. Tests of order, statement kind and filters
 * drive the dialect directly, and there its settings and the query description have to be in place
 * before the step that uses them. The last test looks at the snapshot alone.
 */
#include <gtest/gtest.h>

#include "sql/query/desc_snapshot.h"
#include "tests/support/fake_connection.h"
#include "tests/support/query_tables.h"

namespace zdoldb {
namespace {

using enum DbmsKind;
using host::Query;

// Some callers pass a temporary query handle and use the snapshot after it is gone, so they rely
// on the snapshot and not on the caller to keep what it needs.
Ref<CNatDescSnapshot> SnapshotOf(const HostRef<Query>& query) {
    return MakeRef<CNatDescSnapshot>(query->Analysis(), query.get());
}

// A dialect on a connection of its own.
struct Writer {
    explicit Writer(DbmsKind kind, host::ConnectionParameters parameters = {})
        : connection(MakeRef<FakeConnection>(kind, std::move(parameters))),
          dialect(connection->piNewDialect()) {}

    // A failure becomes the text `<failed>`, which can't be mistaken for a statement, and the
    // reason stays in error for the caller to read.
    CNatString Rewritten(const HostRef<Query>& query, const QueryRewrite& how = {}) {
        if (!dialect->bTranslateQuery(*SnapshotOf(query), how, &error)) return u"<failed>";
        return TranslatedText(*dialect);
    }

    // Must be declared before dialect: members are initialised in order of declaration, and the
    // dialect is made by the connection.
    Ref<FakeConnection> connection;
    Ref<CNatSqlText> dialect;
    CNatErrorInfo error;
};

struct RewriteCase {
    DbmsKind kind;
    // Parameters in braces are written out as values: `{n}` gives 7 and `{who}` gives `'O''B'`.
    // The sample table `item` is written under the name `T_ITEM`.
    TextView query;
    TextView expected;
};

void ExpectRewritten(std::span<const RewriteCase> cases, const QueryRewrite& how = {}) {
    for (const RewriteCase& c : cases) {
        // A new Writer for each case keeps the text, parameters and errors of one statement out of
        // the next.
        EXPECT_EQ(Writer(c.kind).Rewritten(AnalyseSample(c.query), how), CNatString(c.expected))
            << ToUtf8(c.query);
    }
}

// In Oracle a computed alias used in arithmetic or a comparison becomes its bracketed expression:
// with `a+b AS s`, `s*2` is `(t.a+t.b)*2`, since without brackets b alone would be doubled. A
// nested ORDER BY goes, unless a LIMIT needs it to pick its rows. Values take the form of the
// column they meet: '202403' against `born` becomes '2024-03-01'. Comparisons with an empty date
// follow the place of nulls in the sort order: `born<''` is `0=1` in SqlServer, where nulls come
// first, but `IS NOT NULL` in Oracle, where they come last.
TEST(QueryRewrite, WritesEachDatabasesOwnText) {
    // clang-format off
    const RewriteCase kCases[] = {
        // Names
        {SqlServer, u"SELECT * FROM u", u"SELECT [u].[id],[u].[long name] FROM [u]"},
        {SqlServer, u"SELECT DISTINCT * FROM u", u"SELECT DISTINCT * FROM [u]"},
        {MySql, u"select x.ID, [long name] AS \"a \"\"b\" from u x;", u"select `x`.`id`, `x`.`long name` AS `a \"b` from `u` `x`"},
        {Generic, u"SELECT a ASSET FROM t -- all", u"SELECT \"t\".\"a\" ASSET FROM \"t\""},
        {SqlServer, u"SELECT id FROM item WHERE item.id > id", u"SELECT [T_ITEM].[id] FROM [T_ITEM] WHERE [T_ITEM].[id] > [T_ITEM].[id]"},
        {Oracle, u"SELECT x.id FROM t AS x, u as y WHERE x.id = y.id(+)", u"SELECT x.id FROM t x, u y WHERE x.id = y.id(+)"},
        {Jet, u"SELECT t.a FROM t LEFT JOIN u AS y ON y.ID = a", u"SELECT [t].[a] FROM [t] LEFT JOIN [u] AS [y] ON [y].[id] = [t].[a]"},

        // Computed items
        {Oracle, u"SELECT a+b AS s, s*2 FROM t WHERE s>1 ORDER BY s DESC, a", u"SELECT t.a+t.b AS s, (t.a+t.b)*2 FROM t WHERE (t.a+t.b)>1 ORDER BY  1  DESC, t.a"},
        {Oracle, u"SELECT a*2 AS a FROM t", u"SELECT t.a*2 AS a FROM t"},
        {Oracle, u"SELECT UPPER(name) n, COUNT(*) c FROM t GROUP BY n, b HAVING c > 1", u"SELECT UPPER(t.name) n, COUNT(*) c FROM t GROUP BY UPPER(t.name), t.b HAVING (COUNT(*)) > 1"},
        {MySql, u"SELECT a AS x FROM t GROUP BY x HAVING x > 1 AND A < 5", u"SELECT `t`.`a` AS `x` FROM `t` GROUP BY `t`.`a` HAVING `x` > 1 AND `t`.`a` < 5"},

        // Nested queries and row limits
        {Oracle, u"SELECT a FROM t WHERE a IN (SELECT id FROM u ORDER BY id) AND b=1", u"SELECT t.a FROM t WHERE t.a IN (SELECT u.id FROM u ) AND t.b=1"},
        {Oracle, u"SELECT a FROM t x WHERE EXISTS (SELECT * FROM u WHERE id=a)", u"SELECT x.a FROM t x WHERE EXISTS (SELECT * FROM u WHERE u.id=x.a)"},
        {MySql, u"SELECT k FROM (SELECT id AS k FROM u ORDER BY k DESC LIMIT 2) s", u"SELECT `s`.`k` FROM (SELECT `u`.`id` AS `k` FROM `u` ORDER BY `u`.`id` DESC LIMIT 2) `s`"},
        {MySql, u"SELECT TOP 3 a FROM t", u"SELECT  `t`.`a` FROM `t` LIMIT 3"},
        {SqlServer, u"SELECT a FROM t LIMIT 3", u"SELECT TOP 3  [t].[a] FROM [t]"},
        {MySql, u"SELECT a FROM t LIMIT {n}", u"SELECT `t`.`a` FROM `t` LIMIT 7"},

        // Values
        {SqlServer, u"SELECT id FROM t WHERE name IN ({who}, utf8'x')", u"SELECT [t].[id] FROM [t] WHERE [t].[name] IN (N'O''B' , N'x' )"},
        {Oracle, u"SELECT id FROM t WHERE a > 1.5 AND b <> 300 AND b = -1", u"SELECT t.id FROM t WHERE t.a > 1.5 AND t.b <> 300 AND t.b = -1"},
        {Oracle, u"SELECT id FROM t WHERE CASE name WHEN 1 THEN 2 ELSE 3 END = 2", u"SELECT t.id FROM t WHERE CASE t.name WHEN N'1' THEN 2 ELSE 3 END = 2"},
        {SqlServer, u"SELECT id FROM t WHERE name LIKE 'a[#%''''%' ESCAPE '#'", u"SELECT [t].[id] FROM [t] WHERE [t].[name] LIKE N'a[[]#%''''%' ESCAPE '#'"},
        {MySql, uR"(SELECT id FROM t WHERE name LIKE 'a\%' ESCAPE '\' OR a=1)", uR"(SELECT `t`.`id` FROM `t` WHERE `t`.`name` LIKE 'a\\%' OR `t`.`a`=1)"},

        // Dates and times
        {MySql, u"SELECT id FROM t WHERE born = '202403'", u"SELECT `t`.`id` FROM `t` WHERE `t`.`born` = '2024-03-01'"},
        {MySql, u"SELECT id FROM t WHERE stamp <> '20240302'", u"SELECT `t`.`id` FROM `t` WHERE `t`.`stamp` <> '2024-03-02 00:00:00.000'"},
        {Oracle, u"SELECT id FROM t WHERE born LIKE '2024%' OR born + 1 > stamp", u"SELECT t.id FROM t WHERE TO_CHAR(t.born,'YYYYMMDD') LIKE '2024%' OR t.born + 1 > t.stamp"},
        {Kind6, u"SELECT at FROM t WHERE at = '1230' OR at IS NULL", u"SELECT \"t\".\"at\" FROM \"t\" WHERE TO_CHAR(\"t\".\"at\",'HH24MISSMS') = '123000000' OR \"t\".\"at\" IS NULL"},
        {SqlServer, u"SELECT id FROM t WHERE born='' OR born<'' OR born>''", u"SELECT [t].[id] FROM [t] WHERE [t].[born] IS NULL  OR  0=1  OR [t].[born] IS NOT NULL "},
        {Oracle, u"SELECT id FROM t WHERE born<'' OR born<=NULL OR stamp>=''", u"SELECT t.id FROM t WHERE t.born IS NOT NULL  OR  1=1  OR t.stamp IS NULL "},

        // Statements that write
        {MySql, u"UPDATE t SET born='20240302', t.a=a+{n} WHERE id=1", u"UPDATE `t` SET `born`='2024-03-02' , `t`.`a`=`t`.`a`+7 WHERE `t`.`id`=1"},
        {Kind6, u"UPDATE t SET t.a=NULL", u"UPDATE \"t\" SET \"a\"=NULL"},
        {MySql, u"INSERT INTO t (born, name) VALUES ('20240302', 5), (NULL, {who})", u"INSERT INTO `t` (`born`, `name`) VALUES ('2024-03-02' , '5' ), (NULL , 'O''B' )"},
        {MySql, u"INSERT INTO u VALUES (1, 2)", u"INSERT INTO `u` VALUES (1 , '2' )"},
        {MySql, u"INSERT INTO item (id) SELECT id FROM u", u"INSERT INTO `T_ITEM` (`id`) SELECT `u`.`id` FROM `u`"},
        {MySql, u"DELETE FROM item WHERE id=1", u"DELETE FROM `T_ITEM` WHERE `T_ITEM`.`id`=1"},
    };
    // clang-format on
    ExpectRewritten(kCases);
}

// Oracle has no RIGHT, so it is built from SUBSTR with a negative start. LEAST limits that start
// to the length of the text: for 'abc' and 5 it is -3 and the whole text comes back, while -5
// would give null. GREATEST turns a negative count into 0, and for the literal -2 that 0 is
// written directly. Kind13 needs no such limit and repeats the count, in brackets after the minus
// so that `a+7` is negated as a whole.
TEST(QueryRewrite, WritesEachDatabasesOwnFunctions) {
    // clang-format off
    const RewriteCase kCalls[] = {
        {SqlServer, u"LENGTH(name)", u"LEN(name)"},
        {Kind4, u"LENGTH(name)", u"CHAR_LENGTH(name)"},
        {MySql, u"LENGTH(LTRIM(name))", u"LENGTH(LTRIM(name))"},
        {Db2, u"upper(MID(name,a,b))", u"UCASE(SYSIBM.SUBSTR(name,a,b))"},
        {Oracle, u"LEFT(name,a)", u"SUBSTR(name,1,a)"},
        {Oracle, u"RIGHT(name,a)", u"SUBSTR(name,-LEAST(LENGTH(name),a), GREATEST(0 ,a))"},
        {Oracle, u"RIGHT(name, -2)", u"SUBSTR(name,-LEAST(LENGTH(name),-2),0 )"},
        {Kind13, u"RIGHT(name,3)", u"SUBSTR(name,-(3) ,3)"},
        {MySql, u"RIGHT(name,3)", u"RIGHT(name,3)"},
        {Kind13, u"RIGHT(name,a+{n})", u"SUBSTR(name,-(a+7 ) ,a+7 )"},
        {Oracle, u"SUBSTRING(name FROM a FOR b)", u"SUBSTR(name, a, b)"},
        {Oracle, u"SUBSTRING(name FROM a), SUBSTR(name FROM a FOR b)", u"SUBSTR(name, a), SUBSTR(name, a, b)"},
        {Oracle, u"TRIM(name, 'x')", u"TRIM(N'x' FROM name)"},
        {Oracle, u"POSITION({who} IN name)", u"INSTR(name , N'O''B' )"},
        {Oracle, u"CONCAT(name,a , b,id)", u"CONCAT(name,a )||(b||id)"},
        {Oracle, u"HEX(a)", u"TO_CHAR(a,'FMXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX')"},
        {Informix, u"HEX(a)", u"SUBSTR(HEX(a),3)"},
        {Informix, u"IFNULL(LTRIM(name),RTRIM(name))", u"NVL(TRIM(LEADING FROM name),TRIM(TRAILING FROM name))"},
    };
    // clang-format on
    for (const RewriteCase& c : kCalls) {
        Writer writer(c.kind);
        writer.connection->bOpen(nullptr);
        // With empty quotes the plain names come out bare, so the expected texts need none of each
        // database's own quotes.
        writer.connection->SetIdentifierQuotes({});
        CNatString text = writer.Rewritten(AnalyseSample(Concat(u"SELECT ", c.query, u" FROM t")));
        // Removes the qualifier wherever it stands, so a new case must not contain `t.` for
        // another reason.
        text.ReplaceAll(u"t.", u"");
        EXPECT_EQ(text, Concat(u"SELECT ", c.expected, u" FROM t"));
    }
}

// The filter has to reach every row condition. AND binds tighter than OR, so `a=1 OR b=2` is
// bracketed first; otherwise rows with a=1 would pass unfiltered. The filter also goes in front of
// a comment that precedes GROUP BY, because behind `--` it would be part of the comment. A comment
// at the very end is dropped. ORDER BY disappears even when a LIMIT follows, while the LIMIT
// itself stays.
TEST(QueryRewrite, PutsAFilterBeforeEveryLaterClauseAndDropsOnlyTheOrder) {
    // clang-format off
    const RewriteCase kCases[] = {
        {Oracle, u"SELECT a FROM t WHERE a=1 OR b=2 ORDER BY a", u"SELECT t.a FROM t WHERE ( t.a=1 OR t.b=2 ) AND (x>9 ) "},
        {Oracle, u"SELECT a FROM t -- c\nGROUP BY a HAVING a>1", u"SELECT t.a FROM t WHERE x>9  -- c\nGROUP BY t.a HAVING t.a>1"},
        {Oracle, u"SELECT a FROM t LIMIT 5", u"SELECT t.a FROM t WHERE x>9  LIMIT 5"},
        {Oracle, u"SELECT a FROM t ORDER BY a LIMIT 5 -- c", u"SELECT t.a FROM t WHERE x>9   LIMIT 5"},
        {Oracle, u"SELECT a FROM t -- c", u"SELECT t.a FROM t WHERE x>9 "},
    };
    // clang-format on
    for (const RewriteCase& c : kCases) {
        Writer writer(c.kind);
        // Made by the same connection, so the filter is written in the dialect of the query that
        // receives it.
        const auto filter = writer.connection->piNewDialect();
        filter->AppendSqlText(u"x>");
        filter->pAddValueParameter(CNatTypedValue::From(int32_t{9}), {}, nullptr);
        // Takes a plain pointer to the filter, which therefore has to live until the rewriting is
        // done.
        EXPECT_EQ(
            writer.Rewritten(AnalyseSample(c.query), {.keepOrderBy = false, .extraCondition = filter.get()}),
            CNatString(c.expected));
    }
}

// Reversing flips each direction, and an entry without one counts as ascending. Entries after the
// unique key `id` are left out in both directions, as they can't change an order that is already
// settled: `code, id DESC, name` ends at `id`. A position such as 4 stays a position, and the
// LIMIT is not part of the clause.
TEST(QueryRewrite, ReversesTheOrderUpToAUniqueKey) {
    const struct {
        TextView order;
        TextView asWritten;
        TextView reversed;
    } kCases[] = {
        {u"name, a DESC", u"t.name, t.a DESC", u"t.name DESC, t.a ASC"},
        {u"b+1 ASC, 4 LIMIT 2", u"t.b+1 ASC,  4 ", u"t.b+1 DESC,  4  DESC"},
        {u"code, id DESC, name", u"t.code, t.id DESC", u"t.code DESC, t.id ASC"},
    };
    for (const auto& c : kCases) {
        const auto query = AnalyseSample(Concat(u"SELECT id, name, a, -a, code FROM t ORDER BY ", c.order));
        for (QueryOrder order : {QueryOrder::AsWritten, QueryOrder::Reversed}) {
            Writer writer(Oracle);
            // Has to come before bAppendOrderBy, which takes the entries from this description.
            // The snapshot's temporary handle ends with this statement, so the dialect is relied
            // on to hold the snapshot itself.
            writer.dialect->SetQueryDescription(SnapshotOf(query).get());
            ASSERT_TRUE(writer.dialect->bAppendOrderBy(order, nullptr));
            EXPECT_EQ(writer.dialect->pszGetOriginalText(),
                      Concat(u"\r\nORDER BY ", order == QueryOrder::AsWritten ? c.asWritten : c.reversed));
        }
    }
}

TEST(QueryRewrite, LocksEveryTableOfASelect) {
    // The hint is written as given, after the table's alias if there is one. The DELETE below
    // shows that other statements go without it.
    const host::ConnectionParameters locking{.extendedInfo = u"ZD RECORD LOCK=WITH (UPDLOCK)"};
    EXPECT_EQ(Writer(SqlServer, locking).Rewritten(AnalyseSample(u"SELECT a FROM t x, u")),
              u"SELECT [x].[a] FROM [t] [x] WITH (UPDLOCK), [u] WITH (UPDLOCK)");
    EXPECT_EQ(Writer(SqlServer, locking).Rewritten(AnalyseSample(u"DELETE FROM u")), u"DELETE FROM [u]");
}

// Raw text keeps its spelling apart from parameters and the final ORDER BY. `'{n}'` is a string
// and `{d '2024-01-31'}` a date escape, so neither is replaced. The ORDER BY goes only from the
// outer SELECT: the one in brackets stays, and so do the one in the UPDATE and the one before a
// LIMIT, where it decides which rows are returned.
TEST(QueryRewrite, ChangesOnlyParametersAndOrderInTreeMode) {
    const RewriteCase kRawTexts[] = {
        {MySql, u"SELECT TOP 1 {d '2024-01-31'}, '{n}' FROM T;",
         u"SELECT TOP 1 {d '2024-01-31'}, '{n}' FROM T;"},
        {MySql, u"SELECT {who}, (SELECT 1 ORDER BY 1) order by {n}",
         u"SELECT 'O''B' , (SELECT 1 ORDER BY 1) "},
        {MySql, u"SELECT a FROM T ORDER BY a LIMIT {n}", u"SELECT a FROM T ORDER BY a LIMIT 7"},
        {MySql, u"UPDATE T SET a={n} ORDER BY a", u"UPDATE T SET a=7 ORDER BY a"},
    };
    for (const RewriteCase& c : kRawTexts) {
        EXPECT_EQ(Writer(c.kind).Rewritten(Query::Raw(c.query, SampleValues()),
                                           {.treeMode = true, .keepOrderBy = false}),
                  CNatString(c.expected));
    }

    // Without parameters an analysed query returns unchanged. With them its items are written in
    // full and `ORDER BY 2` becomes the second item, `t`.`a`, while the FROM clause keeps its own
    // text.
    const RewriteCase kAnalysed[] = {
        {MySql, u"SELECT a FROM t WHERE b=1", u"SELECT a FROM t WHERE b=1"},
        {MySql, u"SELECT {n}, a FROM t WHERE b={n} ORDER BY 2 LIMIT {n}",
         u"SELECT 7 , `t`.`a` FROM t WHERE `t`.`b`=7 ORDER BY `t`.`a` LIMIT 7"},
    };
    ExpectRewritten(kAnalysed, {.treeMode = true});
}

// Values must follow the order of the written text, not that of the query. `s` is replaced by
// `a*{n}`, so 7 is bound twice although the query has it once. POSITION('p' IN 'q') becomes INSTR
// with its arguments swapped, so q comes before p. The LIKE pattern is written as a literal but is
// still listed, which makes five values for four markers.
TEST(QueryRewrite, BindsValuesInTheOrderOfTheirMarkers) {
    Writer writer(Oracle);
    writer.Rewritten(
        AnalyseSample(u"SELECT a*{n} AS s FROM t WHERE s>POSITION('p' IN 'q') AND name LIKE 'x%'"));
    // The first pass wrote the values into the text; it is cleared so that the same statement can
    // be written again with markers.
    writer.dialect->ClearTranslatedText();
    EXPECT_EQ(TranslatedText(*writer.dialect, {}),
              u"SELECT t.a*?  AS s FROM t WHERE (t.a*? )>INSTR(?  , ? ) AND t.name LIKE N'x%'");

    CNatString values;
    for (const auto& parameter : writer.dialect->Parameters()) {
        values.AppendSeparated(u" ", *parameter->Value().typed().ToText());
    }
    EXPECT_EQ(values, u"7 7 q p x%");
}

// An unsupported function is found even inside a nested query. `s+1 AS s` can refer only to itself
// and is circular, unlike `a*2 AS a`, where `a` is a column of the table. The third query closes
// the circle through two aliases.
TEST(QueryRewrite, RefusesWhatNoDatabaseCanRun) {
    const struct {
        TextView query;
        Err error;
    } kCases[] = {
        {u"SELECT id FROM t WHERE a IN (SELECT id FROM t WHERE MATCH(name, 'x'))",
         Err::ExpressionNotSupported},
        {u"SELECT s+1 AS s FROM t", Err::CircularItem},
        {u"SELECT y+1 AS x, x+1 AS y FROM t", Err::CircularItem},
    };
    for (const auto& c : kCases) {
        Writer writer(Generic);
        EXPECT_EQ(writer.Rewritten(AnalyseSample(c.query)), u"<failed>");
        EXPECT_EQ(writer.error.nGetErrorId(), nValueOf(c.error)) << ToUtf8(c.query);
    }

    Writer unreachable(Generic);
    // Translating needs an open connection even though no statement is sent.
    unreachable.connection->canOpen = false;
    EXPECT_EQ(unreachable.Rewritten(AnalyseSample(u"SELECT id FROM t")), u"<failed>");
}

// A kind that was set beforehand wins: with Insert already in place, a SELECT leaves it alone, as
// when rows are inserted from a query. Otherwise the kind comes from the query. In raw text `SET
// NAMES utf8` is recognised, but `SET @a = 1` leaves None.
TEST(QueryRewrite, TakesTheStatementKindOfTheQuery) {
    using enum StatementKind;
    const struct {
        TextView query;
        bool raw;
        StatementKind before, after;
    } kCases[] = {
        {u"UPDATE t SET a=1", false, None, Update}, {u"INSERT INTO u VALUES (1, 'x')", false, None, Insert},
        {u"DELETE FROM t", false, None, Delete},    {u"SELECT a FROM t", false, Insert, Insert},
        {u" SET NAMES utf8 ;", true, None, Set},    {u"SET @a = 1", true, None, None},
    };
    for (const auto& c : kCases) {
        Writer writer(MySql);
        writer.dialect->SetStatementKind(c.before);
        writer.dialect->SetTreeMode(c.raw);
        const auto query = c.raw ? Query::Raw(c.query) : AnalyseSample(c.query);
        // The kind is taken over here, so the earlier kind and the tree mode must be set first.
        writer.dialect->SetQueryDescription(SnapshotOf(query).get());
        EXPECT_EQ(writer.dialect->nGetStatementKind(), c.after) << ToUtf8(c.query);
    }
}

// The record of a query's result, as far as a filter needs it.
struct ResultRecord final : ISqlColumns {
    // A filter reaches its items through the snapshot, so the column functions can answer with
    // nothing.
    size_t nGetColumnCount() const override { return 0; }
    ISqlColumn* pGetColumn(size_t) const override { return nullptr; }
    ISqlColumn* piFindColumnForItem(const IItemDesc&) const override { return nullptr; }
    CNatDescSnapshot* pGetQuerySnapshot() const override { return query.get(); }

    Ref<CNatDescSnapshot> query;
};

// The same condition is written three ways. Without a record its items belong to the table `t`.
// With one, InsideQuery replaces the result's names by what they select: `a` is an alias of
// `code`, so `a>2` becomes `x`.`code`>2 and not the table's own `a`. OutsideQuery uses the bare
// names of the result, as a query around this one would see them.
TEST(QueryRewrite, NamesTheItemsOfAFilterFromInsideOrOutside) {
    const auto record = MakeRef<ResultRecord>();
    record->query = SnapshotOf(AnalyseSample(u"SELECT x.id, code AS a, a+{n} AS b FROM t x"));
    const auto filter = SnapshotOf(Query::Condition(u"id=1 AND a>2 AND b<5 -- c", *FindSampleTable(u"t")));

    const auto written = [&](ItemScope scope) {
        Writer writer(MySql);
        writer.dialect->SetItemScope(scope);
        EXPECT_TRUE(writer.dialect->bAppendDescribedCondition(*filter, nullptr));
        return TranslatedText(*writer.dialect);
    };
    EXPECT_EQ(written(ItemScope::InsideQuery), u" `t`.`id`=1 AND `t`.`a`>2 AND `t`.`b`<5");
    // Attached after the first check, which needs the filter without a record. From here on only
    // the scope differs.
    filter->SetHeldObject(record.get());
    EXPECT_EQ(written(ItemScope::InsideQuery), u" `x`.`id`=1 AND `x`.`code`>2 AND (`x`.`a`+7 )<5");
    EXPECT_EQ(written(ItemScope::OutsideQuery), u" `id`=1 AND `a`>2 AND `b`<5");
}

// A column of the record of a query, as far as a filter names it.
struct ResultColumn final : ISqlColumn {
    explicit ResultColumn(HostRef<IItemDesc> described) : item(std::move(described)) {}

    // Requires a column that was made with an item, since the handle is dereferenced unchecked.
    IItemDesc& Item() const override { return *item; }
    ColumnType nCheckItemLink() const override { return ColumnType::None; }
    const CNatString* pszGetQualifiedName(CNatErrorInfo*) override { return nullptr; }
    bool bTakesPartInRead(MemoUses) const override { return true; }
    CNatValue* pGetNatValue() const override { return nullptr; }

    HostRef<IItemDesc> item;
};

TEST(QueryRewrite, NamesAComputedItemOfAFilterOrSaysWhyNot) {
    const auto query = SnapshotOf(AnalyseSample(u"SELECT MATCH(name, 'x') AS a, b * 2 AS code FROM t"));
    const HostRef<ITableDesc> table = FindSampleTable(u"t");
    const struct {
        TextView item;
        TextView expected;
        Err error;
    } kCases[] = {
        {u"code", u"(`t`.`b` * 2)", Err::None},
        {u"a", u"", Err::ExpressionNotSupported},
    };
    for (const auto& c : kCases) {
        Writer writer(MySql);
        // Passes a bare pointer without a length; this works because the names in the table are
        // literals that end in a null.
        const auto column =
            MakeRef<ResultColumn>(HostRef<IItemDesc>::Adopt(table->piFindItem(c.item.data())));
        CNatString text;
        EXPECT_EQ(
            writer.dialect->bBuildItemReference(text, *column, query.get(), NodeKind::Greater, &writer.error),
            c.error == Err::None);
        // On failure the text must still be empty, so that no half-written expression is left for
        // the caller.
        EXPECT_EQ(text, CNatString(c.expected));
        EXPECT_EQ(writer.error.nGetErrorId(), nValueOf(c.error));
    }
}

// The query's own order wins if it names a selected entry. Next comes the unique key `id`, then
// `code`, then `name`, ahead of an `a` that is selected first. Ordering by the unselected `b`
// therefore falls back to `id`. With two tables `id` no longer counts as unique, because a join
// can repeat it, and the first entry is chosen.
TEST(DescSnapshot, ChoosesTheEntryToSortBy) {
    const struct {
        TextView query;
        TextView chosen;
        bool identified;
    } kCases[] = {
        {u"SELECT a, name, code, id FROM t", u"id", true}, {u"SELECT a, name, code FROM t", u"code", false},
        {u"SELECT a, name FROM t", u"name", false},        {u"SELECT id, a FROM t ORDER BY a", u"a", true},
        {u"SELECT id, a FROM t ORDER BY b", u"id", true},  {u"SELECT a, t.id FROM t, u", u"a", false},
    };
    for (const auto& c : kCases) {
        const auto snapshot = SnapshotOf(AnalyseSample(c.query));
        EXPECT_EQ(CNatString(snapshot->pGetChosenEntry()->pszGetName()), CNatString(c.chosen));
        const ISelectEntry* id = snapshot->pFindList2EntryByName(u"ID");
        // The pointer is null when `id` is not selected, and that counts as not identified.
        EXPECT_EQ(id && snapshot->bIsUniqueKeyEntry(*id), c.identified) << ToUtf8(c.query);
    }
}

}  // namespace
}  // namespace zdoldb
