/*
 * Checks CNatSqlResult against a fake connection that holds two rows of three columns. After
 * bExecute a row is reached with bMoveNext, and only then can its values be read. Failures go into
 * the error object passed to the call, so tests compare both the return value and the last error.
 */
#include "sql/sql_result.h"

#include <gmock/gmock.h>

#include "host/parameter_list.h"
#include "sql/factory.h"
#include "tests/support/fake_connection.h"
#include "tests/support/temp_folder.h"

namespace zdoldb {
namespace {

using testing::ElementsAre;
using Value = CNatTypedValue;

class SqlResult : public testing::Test {
protected:
    SqlResult() {
        // The second column has no name, so the result has to make one up.
        m_connection->columnNames = {u"id", u"", u"name"};
        m_connection->rows = {{Value::From(1), Value::Null(TypeCode::Int32), Value::FromText(u"Ann")},
                              {Value::From(2), Value::From(7), Value::FromText(u"Bob")}};
    }

    CNatString RowText(int64_t limit = 0) {
        // Starts with old text, so that a failed read has to clear it to give an empty string.
        Value row = Value::FromText(u"stale");
        m_result->bGetRowText(row, u";", limit, &m_error);
        return row.text();
    }

    // Must stay ahead of m_result, which is created from it.
    Ref<FakeConnection> m_connection = MakeRef<FakeConnection>();
    Ref<CNatSqlResult> m_result = gpSqlFactory->piCreateResult(*m_connection);
    CNatErrorInfo m_error;
};

TEST_F(SqlResult, HandsOutRowsAndNames) {
    ASSERT_TRUE(m_result->bExecute(u"SELECT *", nullptr, &m_error));
    Value value;
    EXPECT_TRUE(m_result->bGetColumnText(value, 1, &m_error));
    EXPECT_EQ(value.text(), u"Expr1001");

    ASSERT_TRUE(m_result->bMoveNext(&m_error));
    EXPECT_EQ(RowText(), u"1;;Ann");
    EXPECT_TRUE(m_result->bGetColumnValueText(value, 1, &m_error));
    EXPECT_TRUE(value.isNull());

    ASSERT_TRUE(m_result->bMoveNext(&m_error));
    // A limit of 2 stops after two columns, while the default of 0 reads them all.
    EXPECT_EQ(RowText(2), u"2;7");
    CNatString list = u"before,";
    EXPECT_TRUE(m_result->bAppendRowText(list, {}, 1, &m_error));
    EXPECT_EQ(list, u"before,2");
    EXPECT_FALSE(m_error.bHasError());

    // Moving past the last row succeeds too; it is the next read that fails.
    ASSERT_TRUE(m_result->bMoveNext(&m_error));
    EXPECT_FALSE(m_result->bGetColumnValueText(value, 0, &m_error));
    EXPECT_EQ(m_error.nGetLastErrorId(), Err::NoCurrentRecord);
    EXPECT_EQ(RowText(), u"");
    EXPECT_EQ(m_error.nGetLastErrorId(), Err::NoCurrentRecord);
}

TEST_F(SqlResult, RefusesAColumnItDoesNotHave) {
    ASSERT_TRUE(m_result->bExecute(u"SELECT *", nullptr, nullptr) && m_result->bMoveNext(nullptr));
    for (const auto read : {&CNatSqlResult::bGetColumnText, &CNatSqlResult::bGetColumnValueText,
                            &CNatSqlResult::bGetColumnValueBytes}) {
        // Valid indexes are 0 to 2, so 3 is the first one too large.
        for (const auto& [index, id] :
             {std::pair{3, Err::ColumnIndexTooLarge}, {-1, Err::ColumnIndexNegative}}) {
            Value value;
            CNatErrorInfo error;
            EXPECT_FALSE((*m_result.*read)(value, index, &error));
            EXPECT_EQ(error.nGetLastErrorId(), id);
        }
    }

    ASSERT_TRUE(m_result->bExecute(u"DELETE FROM t", nullptr, nullptr));
    EXPECT_FALSE(m_result->pGetColumnDescriptor(0, nullptr));
}

TEST_F(SqlResult, PutsValuesInPlaceOfTheirHolders) {
    const TempFolder folder;
    const Value path = Value::FromText(folder.Write(u"value", "ab"));
    host::ParameterList parameters;
    // Start and length count characters of the statement: `{name}` covers 2 to 7, and the question
    // marks stand at 9 and 11.
    parameters.Add(Value::FromText(u"O'B"), 2, 6);
    parameters.Add(path, 9, 1, ParameterFlag::FromFile);
    // The same file is written as text here, but as the bytes X'6162' without this flag.
    parameters.Add(path, 11, 1, ParameterFlag::FromFile | ParameterFlag::FileIsText);

    EXPECT_TRUE(m_result->bExecute(u"f({name},?,?)", parameters.get(), &m_error));
    EXPECT_THAT(m_connection->sent, ElementsAre(u"f('O''B' ,X'6162' ,'ab' )"));
}

TEST_F(SqlResult, RunsNothingWhenAHolderIsOutOfPlace) {
    // The statement has five characters. Start 0 lies before the previous holder at 2, 4 plus 2
    // runs past the end, and UINT32_MAX plus 2 would wrap round to 1 in 32 bits.
    for (const auto& [start, length] : {std::pair{0u, 1u}, {4u, 2u}, {UINT32_MAX, 2u}}) {
        host::ParameterList parameters;
        parameters.Add(Value::From(1), 2, 1);
        parameters.Add(Value::From(2), start, length);
        CNatErrorInfo error;
        EXPECT_FALSE(m_result->bExecute(u"f(?,?", parameters.get(), &error));
        EXPECT_EQ(error.nGetLastErrorId(), Err::InvalidValue);
    }
    // The first holder is valid each time, yet nothing may be sent.
    EXPECT_TRUE(m_connection->sent.empty());
}

TEST_F(SqlResult, QueriesASingleValue) {
    Value value;
    EXPECT_TRUE(m_connection->bQuerySingleValue(u"SELECT *", 2, value, &m_error));
    EXPECT_EQ(value.text(), u"Ann");

    // Having no row is not an error: the call succeeds and leaves the earlier value in place.
    m_connection->rows.clear();
    EXPECT_TRUE(m_result->bQuerySingleValue(u"SELECT *", 2, value, &m_error));
    EXPECT_EQ(value.text(), u"Ann");
    EXPECT_FALSE(m_result->bIsOpen());
}

TEST_F(SqlResult, ReportsTheStartOfALongText) {
    // An error has to exist first, since the statement is attached to it as extra text.
    Failure(Err::CommandFailed).bReport(&m_error);
    m_result->ReportSqlText(CNatString(6000, u'§'), &m_error);
    EXPECT_EQ(std::ranges::count(TextOf(m_error.error().pszGetExtraText()), u'§'), 5000);
}

}  // namespace
}  // namespace zdoldb
