#include "engine/file/query_run.h"

#include "tests/engine/test_file.h"

namespace zdoldb {
namespace {

// A text that is not analysed runs as it is: a condition cannot be put into it, it tells nothing against
// a write, and it is built once, so that a prepared text is the one that runs.
TEST(QueryRun, RunsAnUnanalysedTextAsWritten) {
    TestFile file(DbmsKind::Generic);
    CNatQueryRun query;
    EXPECT_FALSE(query.bIsBased());
    EXPECT_TRUE(query.bRowsCanBeSelected());
    EXPECT_EQ(query.pDescriptionForRuntime(), nullptr);

    query.Begin(nullptr, u"SELECT a FROM t", QueryMode::PrepareOnly | QueryMode::HasJoin,
                gpEngineFactory->piCreateTableDesc(*file.connection));
    EXPECT_TRUE(query.bRunsAsWritten());
    EXPECT_FALSE(query.bIsPreparedRunOf(nullptr));
    EXPECT_FALSE(query.nGetModes().has(QueryMode::HasJoin));
    EXPECT_FALSE(query.bRowsCanBeSelected());
    EXPECT_TRUE(query.bRowsCanBeWritten());

    const Ref<CNatBrowse> statement = MakeRef<CNatBrowse>(*file);
    CNatSqlText* text = query.pGetStatementText(*statement, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pszGetOriginalText().view(), TextView(u"SELECT a FROM t"));
    EXPECT_EQ(query.pGetStatementText(*statement, nullptr), text);

    CNatTableDesc* description = query.pDescriptionForRuntime();
    EXPECT_NE(description, query.pItems());
    EXPECT_EQ(query.pDescriptionForRuntime(), description);
}

}  // namespace
}  // namespace zdoldb
