// 8-bit items hold the characters of the connection's code page, the Western one here. A text with
// another character is refused, by a write and by a search, rather than stored or sought with a
// question mark in its place.
#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

const struct {
    TextView text;
    bool fits;
} kTexts[] = {
    {u"Crème brûlée", true}, {u"a\u20ACb", true}, {u"Жук", false}, {u"Ωé", false}, {u"\U0001F600", false},
};

class CodePages : public DatabaseTest {
protected:
    CodePages() {
        m_table.emplace(Db().Create(TableBuilder(u"t")
                                        .Column(u"id", ColumnType::Int32)
                                        .PrimaryKey()
                                        .Column(u"name", ColumnType::Text, 20)
                                        .DuplicateKey()
                                        .Column(u"memo", ColumnType::TextMemo)
                                        .Build()));
    }

    std::optional<Table> m_table;
};
ON_EACH_DATABASE(CodePages);

// The record has no room for an error, so an item that cannot take a text only answers so; a memo
// takes its value by a call that names it in its error.
TEST_P(CodePages, RefuseToWriteATextThatTheyCannotHold) {
    int32_t id = 0;
    for (const auto& [text, fits] : kTexts) {
        for (const TextView item : {u"name", u"memo"}) {
            SCOPED_TRACE(ToUtf8(text) + " in " + ToUtf8(item));
            const Rows before = Sql("SELECT id, name, memo FROM t ORDER BY id");
            ++id;
            if (fits) {
                m_table->Add({{u"id", id}, {item, text}});
                EXPECT_EQ(m_table->Get(item).AsText(), text);
                EXPECT_EQ(Sql("SELECT COUNT(*) FROM t WHERE " + ToUtf8(item) + " = ?", {ToUtf8(text)}),
                          (Rows{{"1"}}));
            } else if (item == u"name") {
                EXPECT_THROW(m_table->Add({{u"id", id}, {item, text}}), std::invalid_argument);
            } else {
                const Error refused = ErrorOf([&] { m_table->Add({{u"id", id}, {item, text}}); });
                EXPECT_EQ(refused.id, Err::ConversionFailed) << refused.fullText;
                EXPECT_EQ(refused.item, ToUtf8(item));
            }
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM t WHERE id = ?", {std::to_string(id)}),
                      (Rows{{fits ? "1" : "0"}}));
            if (!fits) {
                EXPECT_EQ(Sql("SELECT id, name, memo FROM t ORDER BY id"), before);
            }
        }
    }
}

// A question mark is what a character that did not fit would have become.
TEST_P(CodePages, RefuseToSearchOrFilterForATextThatTheyCannotHold) {
    Sql("INSERT INTO t (id, name) VALUES (1, '?\?\?'), (2, '?\?'), (3, '?')");
    Browse byName = m_table->By(u"name");
    for (const auto& [text, fits] : kTexts) {
        SCOPED_TRACE(ToUtf8(text));
        if (fits) {
            EXPECT_FALSE(byName.Find(text));
            continue;
        }
        for (const auto& seek : std::initializer_list<std::function<void()>>{
                 [&] { byName.Find(text); }, [&] { byName.Filter({text}, {text}); }}) {
            const Error refused = ErrorOf(seek);
            EXPECT_EQ(refused.id, Err::ConversionFailed) << refused.fullText;
            EXPECT_EQ(refused.item, "name");
        }
    }
    EXPECT_EQ(m_table->Count(ReadOption::KeepBrowse), 3);
}

}  // namespace
}  // namespace zdoldb::test
