// Describing a table: its columns, its keys, and whether it exists.
#include "tests/e2e/fixture.h"
#include "tests/support/descriptions.h"

namespace zdoldb::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class Describing : public DatabaseTest {};
ON_EACH_ROUTE(Describing);

TEST_P(Describing, GivesEachColumnItsTypeAndSize) {
    using enum ColumnType;
    // Each row pairs a declaration with the shape and provider type expected of it. `VARCHAR(50)`
    // takes 102 bytes, 50 two-byte units and 2 more, and `VARBINARY(100)` takes 102 as 100 and 2.
    // `DECIMAL(40,2)` is expected as a `Double`, though its provider type stays `adNumeric`.
    const struct {
        const char* declaration;
        ColumnShape shape;
        TextView providerType;
    } kCases[] = {
        {"TINYINT", {Int8, 1}, u"adTinyInt"},
        {"TINYINT UNSIGNED", {UInt8, 1}, u"adUnsignedTinyInt"},
        {"SMALLINT", {Int16, 2}, u"adSmallInt"},
        {"SMALLINT UNSIGNED", {UInt16, 2}, u"adUnsignedSmallInt"},
        {"INT", {Int32, 4}, u"adInteger"},
        {"INT UNSIGNED", {UInt32, 4}, u"adUnsignedInt"},
        {"BIGINT", {Int64, 8}, u"adBigInt"},
        {"BIGINT UNSIGNED", {UInt64, 8}, u"adUnsignedBigInt"},
        {"BIT", {Boolean, 1}, u"adBoolean"},
        {"DOUBLE", {Double, 8}, u"adDouble"},
        {"DECIMAL(10,2)", {Decimal, 5, 8, 2}, u"adNumeric"},
        {"DECIMAL(40,2)", {Double, 8}, u"adNumeric"},
        {"DATE", {Date, 9}, u"adDBDate"},
        {"DATETIME(3)", {DateTime, 8, 0, 3}, u"adDBTimeStamp"},
        {"VARCHAR(50)", {UnicodeText, 102}, u"adVarWChar"},
        {"LONGTEXT", {UnicodeMemo, 8}, u"adLongVarWChar"},
        {"VARBINARY(100)", {CountedBinary, 102}, u"adVarBinary"},
        {"LONGBLOB", {BinaryMemo, 8}, u"adLongVarBinary"},
    };
    std::string columns;
    for (int number = 0; const auto& c : kCases)
        columns += ", c" + std::to_string(number++) + ' ' + c.declaration;
    // Each column adds a leading ", ", so `substr(1)` drops the first comma and leaves "( c0
    // TINYINT, c1 TINYINT UNSIGNED, ...".
    Sql("CREATE TABLE t (" + columns.substr(1) + ")");

    const HostRef<ITableDesc> table = Db().Describe(u"t");
    ASSERT_EQ(table->nGetItemCount(), std::size(kCases));
    // Fatal, because the loop below asks for an item by number for each case.
    uint32_t offset = 0;
    for (uint32_t number = 0; const auto& c : kCases) {
        SCOPED_TRACE(c.declaration);
        // `number` is still this item's own here; the next line raises it while building the
        // expected name.
        const auto item = HostRef<IItemDesc>::Adopt(table->piGetItem(number));
        EXPECT_EQ(FormatText(u"c%u", number++), item->pszGetName());
        EXPECT_EQ(ColumnShape::Of(*item), c.shape);
        EXPECT_EQ(CNatString(item->pszGetProviderTypeName()), c.providerType);
        // `exchange` yields the offset so far and then moves it on by this column's size. The
        // first columns lie at 0, 1, 2, 4 and 6: the 4-byte `INT` at 6 shows that the record is
        // packed without alignment.
        EXPECT_EQ(item->nGetOffset(0), static_cast<int32_t>(std::exchange(offset, offset + c.shape.size)));
    }
    // The running offset has become the sum of all sizes, 289 bytes for these cases.
    EXPECT_EQ(table->nGetRecordSize(), offset);
    EXPECT_EQ(table->nGetMemoCount(), 2u);
    EXPECT_THAT(KeysOf(*table), IsEmpty());
}

// A key on one column goes by the column's name, whatever the index is called; a key on several
// keeps the index's name and lists its columns in index order, hence "b_a(b,a)".
TEST_P(Describing, MakesAKeyOfEachIndex) {
    Sql("CREATE TABLE t (note INTEGER, id " + Database().AutomaticKey() +
        ", code VARCHAR(8) NOT NULL, city VARCHAR(20), a INTEGER, b SMALLINT)");
    // `id` already has its primary key, so this second index on it must add no key to the list.
    Sql("CREATE INDEX again ON t (id)");
    Sql("CREATE INDEX by_city ON t (city)");
    // Two indexes cover `code`, and the unique one must win although it is created later: one key,
    // "code unique", is expected.
    Sql("CREATE INDEX loose_code ON t (code)");
    Sql("CREATE UNIQUE INDEX by_code ON t (code)");
    Sql("CREATE UNIQUE INDEX b_a ON t (b, a)");
    Sql("CREATE INDEX city_a ON t (city, a)");

    const HostRef<ITableDesc> table = Db().Describe(u"t");
    EXPECT_THAT(KeysOf(*table), UnorderedElementsAre("id primary", "code unique", "city duplicates",
                                                     "b_a(b,a) unique", "city_a(city,a) duplicates"));
    EXPECT_EQ(CNatString(table->pszGetTableType()), u"TABLE");

    const auto id = HostRef<IItemDesc>::Adopt(table->piGetIdentifyingItem());
    EXPECT_EQ(id, piItemOf(*table, u"id"));
    EXPECT_EQ(id->nGetTypeCode(), ColumnType::AutoId32);
    EXPECT_FALSE(id->bAllowsDuplicates());
    EXPECT_FALSE(piItemOf(*table, u"code")->bAllowsDuplicates());
    EXPECT_TRUE(piItemOf(*table, u"city")->bAllowsDuplicates());

    // A composite key is an item of its own, outside the record.
    const HostRef<IItemDesc> pair = piItemOf(*table, u"b_a");
    // `b` is a SMALLINT and `a` an INTEGER, so the pair takes 2 + 4 = 6 bytes.
    EXPECT_EQ(pair->nGetElementSize(), sizeof(int16_t) + sizeof(int32_t));
    EXPECT_GE(pair->nGetOffset(0), static_cast<int32_t>(table->nGetRecordSize()));
}

// The list must hold one key only, so neither `a` nor `b` may appear with a key of its own. The
// key reads as "unique" and not "primary", and the name before the parenthesis is left open.
TEST_P(Describing, NoColumnOfACompositePrimaryKeyIsUniqueByItself) {
    Sql("CREATE TABLE t (a INTEGER NOT NULL, b INTEGER NOT NULL, PRIMARY KEY (b, a))");
    EXPECT_THAT(KeysOf(*Db().Describe(u"t")), ElementsAre(testing::EndsWith("(b,a) unique")));
}

TEST_P(Describing, AnIndexMayHaveTheNameOfAColumn) {
    Sql("CREATE TABLE t (a INTEGER, b INTEGER)");
    // The index on two columns would give its key the name `a`, which the column already has. The
    // key is expected to give way as `a2`, so that a lookup of `a` still finds the column.
    Sql("CREATE UNIQUE INDEX a ON t (a, b)");

    const HostRef<ITableDesc> table = Db().Describe(u"t");
    EXPECT_THAT(KeysOf(*table), ElementsAre("a2(a,b) unique"));
    EXPECT_EQ(piItemOf(*table, u"a")->nGetTypeCode(), ColumnType::Int32);
}

TEST_P(Describing, DescribesAViewAndAwkwardNames) {
    // Inside a quoted SQL name a double quote is written twice. `Describe` and `piItemOf` below
    // take the bare names, with single quotes marks and no quoting around them.
    Sql(R"(CREATE TABLE "l'été ""à"" `Köln`" ("my id" INTEGER PRIMARY KEY, "a""b" INTEGER))");
    Sql(R"(CREATE VIEW v AS SELECT "my id" FROM "l'été ""à"" `Köln`")");

    const HostRef<ITableDesc> table = Db().Describe(u"l'été \"à\" `Köln`");
    EXPECT_THAT(KeysOf(*table), ElementsAre("my id primary"));
    EXPECT_TRUE(piItemOf(*table, u"a\"b"));

    const HostRef<ITableDesc> view = Db().Describe(u"v");
    EXPECT_EQ(CNatString(view->pszGetTableType()), u"VIEW");
    EXPECT_EQ(view->nGetItemCount(), 1u);
}

TEST_P(Describing, AMissingTableIsAnAnswerToExistsAndAFailureToDescribe) {
    Sql("CREATE TABLE t (a INTEGER)");
    EXPECT_TRUE(Db().Exists(u"t"));
    EXPECT_FALSE(Db().Exists(u"nowhere"));
    // The whole text counts as one name, so the table `t` at its start does not make the answer
    // true.
    EXPECT_FALSE(Db().Exists(u"t; DROP TABLE t"));

    const Error error = ErrorOf([&] { Db().Describe(u"nowhere"); });
    EXPECT_EQ(error.id, Err::RecordsetOpenFailed);
    EXPECT_EQ(error.table, "nowhere");
}

// `Db()` hands out the same connection throughout while `Sql` changes the table around the
// library, so a description remembered from an earlier call would fail here.
TEST_P(Describing, SeesAChangeOfTheTable) {
    Sql("CREATE TABLE t (a INTEGER)");
    EXPECT_EQ(Db().Describe(u"t")->nGetItemCount(), 1u);

    Sql("ALTER TABLE t ADD COLUMN b INTEGER");
    Sql("CREATE UNIQUE INDEX by_b ON t (b)");
    EXPECT_THAT(KeysOf(*Db().Describe(u"t")), ElementsAre("b unique"));

    Sql("DROP TABLE t");
    EXPECT_FALSE(Db().Exists(u"t"));
}

TEST_P(Describing, AQueryRunAgainInItsContextHasItsOwnColumns) {
    Sql("CREATE TABLE t (a INTEGER, b INTEGER, c INTEGER)");
    Sql("INSERT INTO t VALUES (1, 2, 3)");
    // Both queries below are opened with this one context and under the same name `q`, so only
    // their texts tell them apart.
    host::TableContext context(Db().description()->pGetIdentity()->context);
    const auto select = [&](TextView text) {
        ITable* opened = nullptr;
        host::Call(Db().component(), &IComponent::bOpenTable, &opened, &context, u"q", Db().description(),
                   &Db().Analyse(text)->Analysis(), 0u, nullptr, nullptr);
        // `Adopt` takes over the reference that `bOpenTable` left in `opened`.
        return Table(HostRef<ITable>::Adopt(opened), Db().description(), context);
    };
    const Table first = select(u"SELECT a FROM t");
    EXPECT_EQ(first.Description().nGetItemCount(), 1u);

    // `first` is still open at this point, with one column; the second query must not inherit
    // that.
    Table second = select(u"SELECT b, c FROM t");
    EXPECT_EQ(second.Description().nGetItemCount(), 2u);
    // No browse has been started: the value comes from the record the query stands on when opened,
    // the row (1, 2, 3).
    EXPECT_EQ(second.Get(u"c").ToString(), "3");
}

}  // namespace
}  // namespace zdoldb::test
