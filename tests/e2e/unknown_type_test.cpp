// Values of types that the driver does not know, and describes as texts of a size that it guesses.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

// `count` words of nine letters: 40 of them make a text of some 400 characters.
std::string Words(char first, int count) {
    std::string words;
    for (int i = 0; i < count; ++i) words += (i ? " " : "") + std::string(8, first) + char('a' + i % 26);
    return words;
}

class UnknownTypes : public DatabaseTest {
protected:
    UnknownTypes() {
        Sql("CREATE TABLE doc (id INTEGER PRIMARY KEY, tags TEXT[], body TSVECTOR)");
        Sql("CREATE INDEX doc_body ON doc (body)");
        const std::pair<int, std::string> kRows[] = {
            {1, Words('m', 40)}, {2, Words('b', 3)}, {3, Words('m', 39)}, {4, Words('x', 50)}};
        for (const auto& [id, words] : kRows) {
            Sql("INSERT INTO doc VALUES (?, string_to_array(?, ' '), to_tsvector('simple', ?))",
                {std::to_string(id), words, words});
        }
    }
};
INSTANTIATE_TEST_SUITE_P(, UnknownTypes, testing::Values(Route::PostgreSql),
                         testing::PrintToStringParamName());

TEST_P(UnknownTypes, AreReadWhole) {
    Table table = Db().Open(u"doc");
    const Rows stored = Sql("SELECT id, tags::text, body::text FROM doc ORDER BY id");
    EXPECT_EQ(ReadAll(table, table.By(u"id")), stored);
}

TEST_P(UnknownTypes, AreWalkedWithCommitsInTheDatabasesOrder) {
    Table table = Db().Open(u"doc");
    std::string ids;
    for (const Row& row : Sql("SELECT id FROM doc ORDER BY body")) ids += (ids.empty() ? "" : " ") + row[0];
    const Browse byBody = table.By(u"body");
    EXPECT_EQ(Forwards(table, byBody, u"id", Committing(Db())), ids);
    EXPECT_EQ(Backwards(table, byBody, u"id", Committing(Db())), std::string(ids.rbegin(), ids.rend()));
}

}  // namespace
}  // namespace zdoldb::test
