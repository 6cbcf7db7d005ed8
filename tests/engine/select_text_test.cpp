// The SELECTs of browses, searches, filters and counts, as each kind of database is sent them.
#include <gmock/gmock.h>

#include <limits>
#include <string>

#include "tests/engine/test_file.h"
#include "tests/support/query_tables.h"
#include "tests/support/values.h"

namespace zdoldb {
namespace {

using enum DbmsKind;
using testing::ElementsAre;

// The expected texts name columns by position: id is 1, name 2, code 3, rank 4, born 5, price 6,
// note 7. A key call applies to the column before it. code is unique but may be null, so it cannot
// settle an order alone. rank descends in its own key but not in the composite ones.
HostRef<ITableDesc> Keyed() {
    // clang-format off
    return TableBuilder(u"t")
        .Column(u"id", ColumnType::Int32).PrimaryKey()
        .Column(u"name", ColumnType::Text, 4).NotNull().DuplicateKey()
        .Column(u"code", ColumnType::Int32).UniqueKey()
        .Column(u"rank", ColumnType::Int32).NotNull().DuplicateKey().Descending()
        .Column(u"born", ColumnType::Date)
        .Column(u"price", ColumnType::Double)
        .Column(u"note", ColumnType::TextMemo)
        .CompositeKey(u"rank_name", {u"rank", u"name"})
        .CompositeKey(u"name_rank", {u"name", u"rank"})
        .CompositeKey(u"mixed", {u"name", {u"code", SortOrder::Descending}})
        .Build();
    // clang-format on
}

// Without a key, both columns are needed to settle the order.
HostRef<ITableDesc> Keyless() {
    return TableBuilder(u"t").Column(u"a", ColumnType::Int32).Column(u"b", ColumnType::Int32).Build();
}

// From the word on; empty when the text does not have it.
CNatString From(TextView word, const CNatString& sql) { return sql.MidFrom(sql.nFind(word)); }

// Between WHERE and ORDER BY.
CNatString ConditionOf(const CNatString& sql) {
    const CNatString where = From(u"WHERE ", sql).MidFrom(TextView(u"WHERE ").size());
    return where.Left(where.nFind(u" ORDER BY"));
}

// A composite key in raw form: the bytes of its parts in key order, 4 for name and 4 little-endian
// ones for a number. It may be cut short.
CNatTypedValue RawKey(std::string_view bytes) { return CNatTypedValue::FromBytes(BytesOf(bytes)); }

TEST(SelectText, SortsUntilTheOrderIsTotal) {
    // id is appended to break ties and takes the direction of the leading column: mixed ends in 1,
    // not 1 DESC, although code descends just before it. Last turns each direction round. The memo
    // note is not sorted by here, which leaves id alone, and a forward-only read gets no
    // tie-breaker.
    const struct {
        TextView browse;
        Direction direction;
        ReadOptions options;
        TextView order;
    } kCases[] = {
        {u"id", Direction::First, {}, u"ORDER BY 1"},
        {u"name", Direction::Last, {}, u"ORDER BY 2 DESC, 1 DESC"},
        {u"code", Direction::First, {}, u"ORDER BY 3 , 1"},
        {u"rank", Direction::First, {}, u"ORDER BY 4 DESC, 1 DESC"},
        {u"mixed", Direction::First, {}, u"ORDER BY 2 , 3 DESC, 1"},
        {u"mixed", Direction::Last, {}, u"ORDER BY 2 DESC, 3 , 1 DESC"},
        {u"note", Direction::First, {}, u"ORDER BY 1"},
        {u"name", Direction::First, ReadOption::ForwardOnly, u"ORDER BY 2"},
        {u"name", Direction::First, ReadOption::QueryOrder, u""},
        {u"", Direction::First, {}, u""},
    };
    for (const auto& [browse, direction, options, order] : kCases) {
        TestFile file(Generic, Keyed());
        ASSERT_TRUE(file->bRead({.browse = browse, .direction = direction, .options = options}, nullptr));
        EXPECT_EQ(From(u"ORDER", file.Sent().at(0)), order) << ToUtf8(browse);
    }
}

TEST(SelectText, FollowsTheDatabase) {
    host::ConnectionParameters locking;
    // The hint is set for the connection and has to follow the table name in the read and in the
    // count alike.
    locking.extendedInfo = u"ZD RECORD LOCK=WITH (NOLOCK)";
    TestFile server(SqlServer, Keyless(), locking);
    server->bRead({.browse = u"b", .options = ReadOption::Distinct}, nullptr);
    int64_t count = 0;
    // The count is taken from the first column of the returned row, hence 7.
    server.connection->rows = {{Int(7), Int(0)}};
    EXPECT_TRUE(server->bCountRecords(count, CountFlag::Stored, {}, nullptr));
    EXPECT_EQ(count, 7);
    EXPECT_THAT(server.Sent(), ElementsAre(u"SELECT DISTINCT [a],[b] FROM [t] WITH (NOLOCK) ORDER BY 2 , 1",
                                           u"SELECT COUNT(*) AS ZDRAZORODADU_NBENR FROM [t] WITH (NOLOCK)"));
}

TEST(SelectText, JetSortsByAMemo) {
    TestFile file(Jet, Keyed());
    file->bRead({.browse = u"note"}, nullptr);
    // On this database the memo itself, column 7, is sorted by, and id breaks ties.
    EXPECT_EQ(From(u"ORDER", file.Sent().at(0)), u"ORDER BY 7 , 1");
}

TEST(SelectText, LimitsABlockWhereTheNextOneCanBeFound) {
    // In LIMIT 490, 256 the first number is the rows to skip, so the block begins at row 491 and
    // the 500th row is its tenth; in the block of 20 it is the seventh. Without a key the text
    // reads from the start to the row wanted, LIMIT 500. price, which has no key, and a connection
    // with kNoCacheSize get no limit.
    const struct {
        DbmsKind kind;
        HostRef<ITableDesc> (*table)();
        TextView browse;
        int64_t block;
        int64_t ordinal;
        TextView limit;
    } kCases[] = {
        {MySql, Keyed, u"name", 256, 1, u"LIMIT 256"},
        {MySql, Keyed, u"name", 256, 500, u"LIMIT 490, 256"},
        {MySql, Keyed, u"name", 20, 500, u"LIMIT 493, 20"},
        {MySql, Keyed, u"price", 20, 1, u""},
        {MySql, Keyless, u"a", 20, 500, u"LIMIT 500"},
        {MySql, Keyed, u"name", kNoCacheSize, 500, u""},
        {Kind6, Keyed, u"name", 256, 500, u"LIMIT 490, 256"},
        {SqlServer, Keyed, u"name", 20, 500, u""},
    };
    for (const auto& [kind, table, browse, block, ordinal, limit] : kCases) {
        host::ConnectionParameters parameters;
        parameters.cacheSize = block;
        TestFile file(kind, table(), parameters);
        file->bRead({.browse = browse, .count = ordinal}, nullptr);
        EXPECT_EQ(From(u"LIMIT", file.Sent().at(0)), limit) << ToUtf8(browse) << block;
    }
}

TEST(SelectText, WritesBounds) {
    using namespace std::string_view_literals;
    // A closing U+FFFF makes an upper bound cover all that begins with the text: 202312 becomes a
    // date before 2024-01-01, and ab a name below ac.
    const auto padded = [](TextView text) {
        return CNatTypedValue::FromText(text + u'\xFFFF', TypeCode::WideText);
    };
    // Inclusive bounds at both ends of the integer range exclude no number, so the condition
    // disappears. Exclusive ones do exclude the end values and are written out.
    const CNatTypedValue least = Int(std::numeric_limits<int32_t>::min());
    const CNatTypedValue greatest = Int(std::numeric_limits<int32_t>::max());
    // Holds no value, which stands for no bound on that side.
    const CNatTypedValue open;

    // On the descending rank the lower bound is the greater number, so 9 to 5 becomes >=5 AND <=9.
    // A composite bound compares its second part only where the first is equal. In name_rank the
    // bytes FF 0 0 0 are 255, but a lone FF means the greatest rank, 2147483647. In mixed, code
    // descends, so the rows from 3 on are the smaller codes and then the nulls.
    const struct {
        TextView key;
        CNatTypedValue lower;
        CNatTypedValue upper;
        bool inclusive;
        TextView condition;
    } kCases[] = {
        {u"id", Int(5), Int(9), true, uR"("id">=5 AND "id"<=9)"},
        {u"id", Int(5), Int(5), true, uR"("id"=5)"},
        {u"id", Int(5), Int(5), false, uR"("id">5 AND "id"<5)"},
        {u"id", least, greatest, true, u""},
        {u"id", least, greatest, false, uR"("id">-2147483648 AND "id"<2147483647)"},
        {u"id", greatest, open, true, uR"("id">=2147483647)"},
        {u"id", open, CNatTypedValue::From(int8_t{127}), true, uR"("id"<=127)"},
        {u"rank", Int(9), Int(5), true, uR"("rank">=5 AND "rank"<=9)"},
        {u"name", Text(u""), padded(u""), true, uR"(("name">='' OR "name" IS NULL))"},
        {u"name", open, padded(u"ab"), true, uR"("name"<'ab' OR "name">='ab' AND "name"<'ac')"},
        {u"born", open, padded(u"202312"), true, uR"("born"<'2024-01-01')"},
        {u"name_rank", RawKey("ab\0\0\0"sv), RawKey("ab\0\0\xFF"sv), true,
         uR"("name">='ab' AND "name"<='ab')"},
        {u"name_rank", open, RawKey("ab\0\0\xFF\0\0\0"sv), true,
         uR"("name"<'ab' OR "name"='ab' AND ("rank"<=255 OR "rank" IS NULL))"},
        {u"name_rank", RawKey("ab\0\0\xFF"sv), open, false,
         uR"("name">'ab' OR "name"='ab' AND "rank">2147483647)"},
        {u"rank_name", open, RawKey("\2\0\0\0a\xFF\xFF\xFF"sv), true,
         uR"("rank"<2 OR "rank"=2 AND (("name"<'a' OR "name" IS NULL) OR "name">='a' AND "name"<'b' ))"},
        {u"mixed", RawKey("ab\0\0\3\0\0\0"sv), open, true,
         uR"("name">'ab' OR "name"='ab' AND ("code"<=3 OR "code" IS NULL))"},
    };
    for (const auto& [key, lower, upper, inclusive, condition] : kCases) {
        TestFile file(Generic, Keyed());
        // A null pointer leaves that side open, and one flag decides for both bounds whether they
        // are inclusive.
        const FilterRequest filter{{lower.hasValue() ? &lower : nullptr, inclusive},
                                   {upper.hasValue() ? &upper : nullptr, inclusive}};
        // The filter reaches the database as part of the next read, whose text is the one checked.
        ASSERT_TRUE(file->bSetFilter(key, filter, nullptr) && file->bRead({.browse = key}, nullptr));
        EXPECT_EQ(ConditionOf(file.Sent().at(0)), condition);
    }
}

TEST(SelectText, ASearchThatMissesGoesOnBeyondItsValue) {
    using namespace std::string_view_literals;
    // The second text goes on from the searched value in reading order: upwards for First,
    // downwards for Last, and downwards for First on the descending rank. Nulls sort lowest in the
    // Generic cases and highest on Oracle, which decides where IS NULL is added. A raw key that
    // ends after name is searched with rank 0.
    const struct {
        DbmsKind kind;
        TextView key;
        CNatTypedValue value;
        KeyMatch match;
        Direction end;
        TextView equal;
        TextView beyond;
    } kCases[] = {
        {Generic, u"name", Text(u"a"), KeyMatch::Prefix, Direction::First, uR"("name">='a' AND "name"<'b')",
         uR"("name">='b')"},
        {MySql, u"name", Text(u"a"), KeyMatch::Prefix, Direction::First, u"`name` LIKE 'a%'",
         u"NOT (`name` LIKE 'a%' ) AND `name`>'a'"},
        {Generic, u"code", Int(0), KeyMatch::Whole, Direction::Last, uR"("code"=0)",
         uR"(("code"<0 OR "code" IS NULL))"},
        {Oracle, u"code", Int(0), KeyMatch::Whole, Direction::First, u"code=0", u"(code>0 OR code IS NULL)"},
        {Generic, u"rank", Int(3), KeyMatch::Whole, Direction::First, uR"("rank"=3)",
         uR"(("rank"<3 OR "rank" IS NULL))"},
        {Generic, u"name_rank", RawKey("ab"sv), KeyMatch::Whole, Direction::First,
         uR"("name"='ab' AND "rank"=0)", uR"("name">'ab' OR "name"='ab' AND "rank">0)"},
    };
    for (const auto& [kind, key, value, match, end, equal, beyond] : kCases) {
        TestFile file(kind, Keyed());
        ASSERT_TRUE(file->bSearchOnItem({key, value, match, end}, nullptr));
        const std::vector<CNatString> sent = file.Sent();
        // The connection has no row to give, so the search for the equal value misses and a second
        // SELECT follows.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(ConditionOf(sent[0]), equal);
        EXPECT_EQ(ConditionOf(sent[1]), beyond);
    }
}

TEST(SelectText, ASeekEndsAtAUniqueKeyThatHasAValue) {
    // No other row shares a unique code that has a value, so "code">4 is enough. Nulls may repeat
    // and sort first, so a null is followed by the remaining nulls in order of id and by the rows
    // that have a code.
    const struct {
        CNatTypedValue code;
        TextView after;
    } kCases[] = {
        {Int(4), uR"("code">4)"},
        {Null(), uR"("code" IS NOT NULL OR "code" IS NULL AND "id">1)"},
    };
    for (const auto& [code, after] : kCases) {
        TestFile file(Generic, Keyed());
        file.ReadRow(u"code", {Int(1), Text(u"a"), code});
        // With the browse ended, Next has to find its place again from the values of the row last
        // read.
        file->ForEachStatementEndBrowse(TransactionEnd::Commit);
        ASSERT_TRUE(file->bRead({.browse = u"code", .direction = Direction::Next}, nullptr));
        EXPECT_EQ(ConditionOf(file.Sent().at(0)), after);
    }
}

// Opens a query on the file with a result of two columns, id and name. A failed assertion leaves
// only this helper, not the test that called it.
void Open(TestFile& file, const host::Query& query, QueryModes modes = {}) {
    QueryOutcome outcome;
    file.connection->columnNames = {u"id", u"name"};
    ASSERT_TRUE(file->bExecuteQuery({u"q", &query.Analysis(), modes}, outcome, nullptr));
    ASSERT_TRUE(outcome.found);
}

TEST(SelectText, SortsAQuery) {
    // An empty browse keeps the query's own order, completed by column 1, and Last reverses it.
    // Another browse replaces that order, unless the query has a LIMIT: there the order decides
    // which rows are in the result, so it stays as written. The alias credit_limit must not be
    // taken for such a LIMIT.
    const struct {
        TextView query;
        TextView browse;
        Direction direction;
        TextView tail;
    } kCases[] = {
        {u"SELECT id, name FROM t", u"", Direction::First, u"FROM `t` ORDER BY 1"},
        {u"SELECT id, name FROM t ORDER BY name DESC", u"", Direction::Last,
         u"FROM `t` ORDER BY `t`.`name` ASC, 1 DESC"},
        {u"SELECT id, name FROM t ORDER BY id", u"name", Direction::First, u"FROM `t` ORDER BY 2 , 1"},
        {u"SELECT id, name FROM t ORDER BY name LIMIT 3", u"id", Direction::Last,
         u"FROM `t` ORDER BY `t`.`name`, 1 LIMIT 3"},
        {u"SELECT id AS credit_limit, name FROM t", u"name", Direction::First, u"FROM `t` ORDER BY 2 , 1"},
    };
    for (const auto& [query, browse, direction, tail] : kCases) {
        TestFile file(MySql);
        Open(file, *AnalyseSample(query));
        // A read by name comes first, so that an empty browse is seen to return to the query's
        // order and not to keep the last one. Sent is then emptied of its text.
        file->bRead({.browse = u"name"}, nullptr);
        file.Sent();
        ASSERT_TRUE(file->bRead({.browse = browse, .direction = direction}, nullptr));
        EXPECT_EQ(From(u"FROM", file.Sent().at(0)), tail);
    }
}

TEST(SelectText, CountsAQueryAsASubqueryWhereTheDatabaseCan) {
    // The order of the query does not affect a count and is dropped. The filter stands either
    // outside the subquery, on the bare column name, or inside it, on the column of the table.
    // MySQL counts the query directly, without a subquery.
    const std::pair<DbmsKind, TextView> kCases[] = {
        {SqlServer, u"FROM (SELECT [t].[id], [t].[name] FROM [t] ) ZD_SUBQUERY WHERE [id]>=5"},
        {Oracle, u"FROM (SELECT t.id, t.name FROM t WHERE t.id>=5 )"},
        {MySql, u"FROM `t` WHERE `t`.`id`>=5"},
        {Kind4, uR"(FROM (SELECT "t"."id", "t"."name" FROM "t" ) ZD_SUBQUERY WHERE "id">=5)"},
        {Db2, uR"(FROM (SELECT "t"."id", "t"."name" FROM "t" ) ZD_SUBQUERY WHERE "id">=5)"},
        {Kind13, uR"(FROM (SELECT "t"."id", "t"."name" FROM "t" WHERE "t"."id">=5 ))"},
    };
    for (const auto& [kind, tail] : kCases) {
        TestFile file(kind);
        Open(file, *AnalyseSample(u"SELECT id, name FROM t ORDER BY name"));
        const CNatTypedValue five = Int(5);
        file->bSetFilter(u"id", {.lower = {&five}}, nullptr);
        file.Sent();
        file.connection->rows = {{Int(1), Text(u"a")}};
        int64_t count = 0;
        ASSERT_TRUE(file->bCountRecords(count, CountFlag::Stored, ReadOption::KeepBrowse, nullptr));
        EXPECT_EQ(count, 1);
        EXPECT_EQ(From(u"FROM", file.Sent().at(0)), tail);
    }
}

TEST(SelectText, SearchesARawTextAsASubquery) {
    TestFile file(SqlServer);
    Open(file, *host::Query::Raw(u"SELECT id, name FROM t"), QueryMode::RawText);
    // The result of the opening run is given up and its text taken out of Sent, so the first text
    // below is that of the search.
    file->ReleaseDeferredResult();
    file.Sent();
    ASSERT_TRUE(file->bSearchOnItem({u"name", Text(u"x")}, nullptr));
    // A raw text is not analysed, so the condition cannot be put into it; the text is wrapped
    // whole and searched from outside.
    EXPECT_EQ(file.Sent().at(0), u"SELECT * FROM (SELECT id, name FROM t) ZD_SUBQUERY WHERE [name]='x'");
}

TEST(SelectText, RefusesARawTextThatTheConnectionCannotSpell) {
    TestFile file(Generic);
    // The Western code page has no U+4E2D, so the text cannot be spelled on this connection, and
    // the query must be refused before anything is sent.
    const Ref<FakeConnection> western =
        MakeRef<FakeConnection>(Generic, host::ConnectionParameters(), CodePage::Western);
    const Ref<CNatDataFile> query = MakeRef<CNatDataFile>(nullptr, *western);
    QueryOutcome outcome;
    CNatErrorInfo error;
    EXPECT_FALSE(query->bExecuteQuery(
        {u"q", &host::Query::Raw(u"SELECT '\x4E2D'")->Analysis(), QueryMode::RawText}, outcome, &error));
    EXPECT_EQ(error.nGetLastErrorId(), Err::QueryNotInCodePage);
    EXPECT_TRUE(western->sent.empty());
}

}  // namespace
}  // namespace zdoldb
