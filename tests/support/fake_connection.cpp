/*
 * Plays a database in memory, so that tests can read the SQL they cause and choose what comes
 * back. While a `FakeConnection` lives, the global factories hand out the fake dialect and result.
 * A result that is run has the dialect translate its text, records it in the connection's `sent`,
 * and then fails or opens as the connection's public fields say. Rows and columns are read from
 * those same fields at each call, so the connection must outlive its results.
 */
#include "tests/support/fake_connection.h"

#include <utility>

#include "sql/factory.h"
#include "sql/sql_result.h"
#include "values/factory.h"

namespace zdoldb {
namespace {

constexpr uint32_t kTextSize = 21;

class FakeDialect : public CNatSqlText {
public:
    using CNatSqlText::CNatSqlText;

private:
    bool bWriteParameterLiteral(CNatSqlParameter& parameter, ValueFamilies inlined,
                                CNatErrorInfo* error) override {
        // A value whose family is to be inlined is written by the base class. Any other is added
        // as a bind item, with "? " as its text.
        if (bParameterAsLiteral(parameter.Value(), inlined)) {
            return CNatSqlText::bWriteParameterLiteral(parameter, inlined, error);
        }
        nAddBindItem(parameter, u"? ");
        return true;
    }
};

class FakeResult : public CNatSqlResult {
public:
    explicit FakeResult(FakeConnection& connection) : CNatSqlResult(connection), m_database(connection) {}

    bool bMoveNext(CNatErrorInfo*) override {
        // Rows count from 0. With two rows, the move from row 1 makes `next` 2, which is past the
        // end, and leaves no row. That is not an error, so the answer is still true.
        const int64_t next = nGetCurrentRow() + 1;
        bIsOpen() && next < std::ssize(m_database.rows) ? SetCurrentRow(next) : SetNoRow();
        return true;
    }

    bool bReadColumnValue(CNatValue& value, uint32_t index, CNatErrorInfo* error) override {
        // Without a current row the value stays as it was and the call succeeds. A row with too
        // few values makes `at` throw.
        return !bHasRow() || value.bAssignTypedValue(m_database.rows.at(nGetCurrentRow()).at(index), error);
    }

private:
    bool bRun(CNatSqlText& dialect, CNatErrorInfo* error) override {
        // All families are inlined, so the recorded text shows values and no markers. A failed
        // translation records nothing.
        const char16_t* translated = dialect.pszGetTranslatedSql(kAllValueFamilies, error);
        if (!translated) return false;

        const TextView sql = m_database.sent.emplace_back(translated);
        // The text is already in `sent`, so refused statements can be checked there too. An empty
        // `refused` would match every text.
        if (m_database.refused && sql.starts_with(*m_database.refused)) {
            return Failure(Err::CommandFailed).bReport(error);
        }
        // The comparison is exact: only a text that begins with upper-case SELECT opens a result.
        if (sql.starts_with(u"SELECT")) SetOpen(static_cast<uint32_t>(m_database.columnNames.size()));
        return true;
    }

    bool bClose(CNatErrorInfo*) override { return true; }

    bool bLoadColumns(std::vector<CNatResultColumn>& columns, CNatErrorInfo*) override {
        for (size_t i = 0; i < columns.size(); ++i) {
            // Each column is described as text of the same size, whatever types the values in
            // `rows` have.
            columns[i] = {
                .name = m_database.columnNames[i], .itemSize = kTextSize, .itemType = ColumnType::Text};
        }
        return true;
    }

    FakeConnection& m_database;
};

class FakeFactories final : public IValueFactory, public ISqlFactory {
public:
    void Bind() {
        // Only the first user saves the former factories. A second one would save this object as
        // the former factory, and the last `Unbind` would then leave it in place.
        if (m_users++ > 0) return;
        m_formerValueFactory = std::exchange(gpValueFactory, this);
        m_formerSqlFactory = std::exchange(gpSqlFactory, this);
    }

    void Unbind() {
        if (--m_users > 0) return;
        gpValueFactory = m_formerValueFactory;
        gpSqlFactory = m_formerSqlFactory;
    }

    Ref<CNatValue> piCreateValueObject(CNatValueContext* context) override {
        return MakeRef<CNatValue>(context);
    }

    Ref<CNatSqlText> piCreateSqlDialect(CNatConnection& connection) override {
        return MakeRef<FakeDialect>(connection);
    }

    Ref<CNatSqlResult> piCreateResult(CNatConnection& connection) override {
        // The cast to a reference throws `std::bad_cast` for a connection of another class.
        return MakeRef<FakeResult>(dynamic_cast<FakeConnection&>(connection));
    }

private:
    int m_users = 0;
    IValueFactory* m_formerValueFactory = nullptr;
    ISqlFactory* m_formerSqlFactory = nullptr;
};

FakeFactories gFactories;

IdentifierQuotes QuotesOf(DbmsKind kind) {
    if (bIsOneOf(kind, DbmsKind::SqlServer, DbmsKind::Jet)) return {u"[", u"]"};
    return kind == DbmsKind::MySql ? IdentifierQuotes{u"`", u"`"} : IdentifierQuotes{u"\"", u"\""};
}

}  // namespace

FakeConnection::FakeConnection(DbmsKind kind, host::ConnectionParameters parameters, CodePage sqlCodePage)
    : CNatConnection(u"fake", *host::MakeConnectionDesc(std::move(parameters)), sqlCodePage) {
    SetDbmsKind(kind);
    SetIdentifierQuotes(QuotesOf(kind));
    if (kind == DbmsKind::Jet) SetLikeTexts({u"%", u"[", u"]", u"_", u"[", u"]"});
    // Comes last because a constructor that throws runs no destructor, and the count of users
    // would then stay too high.
    gFactories.Bind();
}

FakeConnection::~FakeConnection() { gFactories.Unbind(); }

Ref<CNatSqlText> FakeConnection::piNewDialect() { return gFactories.piCreateSqlDialect(*this); }

bool FakeConnection::bOpen(CNatErrorInfo* error) {
    // Once open, the connection stays open even if `canOpen` is cleared. The flag counts again
    // after `bClose`.
    m_open = m_open || canOpen;
    return m_open || Failure(Err::ConnectFailed, pszGetSource(), u"fake").In(this).bReport(error);
}

bool FakeConnection::bClose(CNatErrorInfo*) {
    m_open = false;
    return true;
}

CNatString TranslatedText(CNatSqlText& dialect, ValueFamilies inlined, CNatErrorInfo* error) {
    const char16_t* sql = dialect.pszGetTranslatedSql(inlined, error);
    return sql ? sql : u"<failed>";
}

}  // namespace zdoldb
