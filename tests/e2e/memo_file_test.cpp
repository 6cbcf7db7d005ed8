// A memo that takes its value from a file, and gives it back to one.
#include "tests/e2e/fixture.h"
#include "tests/support/temp_folder.h"

namespace zdoldb::test {
namespace {

class MemoFiles : public DatabaseTest {
protected:
    Table CreateMemos() {
        return Db().Create(TableBuilder(u"t")
                               .Column(u"id", ColumnType::Int32)
                               .PrimaryKey()
                               .Column(u"text", ColumnType::TextMemo)
                               .Column(u"wide", ColumnType::UnicodeMemo)
                               .Column(u"bytes", ColumnType::BinaryMemo)
                               .Build());
    }

    const TempFolder m_folder;
};
ON_EACH_DATABASE(MemoFiles);

// An 8-bit memo holds the file's bytes, a Unicode memo reads the file as UTF-16, a binary memo as bytes.
// What is saved loads again as it was.
TEST_P(MemoFiles, TakeTheFileAsTheirKindReadsItAndSaveItAgain) {
    const struct {
        TextView memo;
        std::string file;
        std::string stored;
    } kCases[] = {
        {u"text", "hello", "hello"},
        {u"wide", std::string("h\0i\0", 4), "hi"},
        {u"bytes", "\1\2", "0102"},
    };
    Table table = CreateMemos();
    int32_t id = 0;
    for (const auto& [memo, file, stored] : kCases) {
        SCOPED_TRACE(ToUtf8(memo));
        table.SetFromFile(memo, m_folder.Write(u"in", file));
        table.Add({{u"id", ++id}});
        const std::string column = ToUtf8(memo);
        const std::string read = "SELECT " + column + " FROM t WHERE id = " + std::to_string(id);
        EXPECT_EQ(Sql(read), (Rows{{stored}}));

        table.SaveToFile(memo, m_folder.PathOf(u"out"));
        table.SetFromFile(memo, m_folder.PathOf(u"out"));
        table.Add({{u"id", ++id}});
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM t WHERE id IN (?, ?) AND " + column + " = (" + read + ")",
                      {std::to_string(id - 1), std::to_string(id)}),
                  (Rows{{"2"}}));
    }
}

// A file that cannot be read leaves the memo and the record as they were. A memo is refused a file
// without a name as one that cannot be opened.
TEST_P(MemoFiles, RefuseAFileThatIsMissingOrHasNoName) {
    Table table = CreateMemos();
    table.Add({{u"id", 1}, {u"text", u"kept"}, {u"wide", u"kept"}, {u"bytes", host::Bytes{std::byte{7}}}});
    const Rows before = Sql("SELECT text, wide, bytes FROM t");
    const CNatString kPaths[] = {m_folder.PathOf(u"missing"), CNatString(u"")};
    for (const TextView memo : {u"text", u"wide", u"bytes"}) {
        for (const CNatString& path : kPaths) {
            SCOPED_TRACE(ToUtf8(memo) + " from '" + ToUtf8(path) + "'");
            ASSERT_TRUE(table.By(u"id").First());
            const Error refused = ErrorOf([&] {
                table.SetFromFile(memo, path);
                table.Modify();
            });
            if (path.empty()) {
                EXPECT_EQ(refused.id, Err::CannotOpen) << refused.fullText;
            }
            EXPECT_EQ(Sql("SELECT text, wide, bytes FROM t"), before);
        }
    }

    // The runtime may give no path at all.
    constexpr uint32_t kFirstMemo = 0;
    EXPECT_EQ(ErrorOf([&] { table.Call(&ITable::bSetItemText, kFirstMemo, nullptr); }).id, Err::CannotOpen);
}

}  // namespace
}  // namespace zdoldb::test
