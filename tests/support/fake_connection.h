// A connection without a database, for testing the SQL that each database kind is sent.
#pragma once

#include <optional>
#include <vector>

#include "host/connection_desc.h"
#include "sql/connection.h"
#include "sql/sql_text.h"
#include "tests/support/services.h"

namespace zdoldb {

// It quotes names as its kind does: [a] on SQL Server and Jet, `a` on MySQL, and "a" elsewhere. While
// one lives, the factories of values, dialects and results are bound to plain ones that need no provider.
//
//     const auto connection = MakeRef<FakeConnection>(DbmsKind::MySql);
//     const auto dialect = connection->piNewDialect();
//     dialect->AppendSqlText(u"SELECT TOP 3 a FROM t");
//     TranslatedText(*dialect);  // SELECT  a FROM t LIMIT 3
class FakeConnection : public CNatConnection {
public:
    explicit FakeConnection(DbmsKind kind = DbmsKind::Generic, host::ConnectionParameters parameters = {},
                            CodePage sqlCodePage = CodePage::Wide);
    ~FakeConnection() override;

    Ref<CNatSqlText> piNewDialect();

    using CNatConnection::ParseServerVersion;
    using CNatConnection::SetIdentifierQuotes;

    bool bOpen(CNatErrorInfo* error) override;
    bool bIsConnected() const override { return m_open; }
    bool bClose(CNatErrorInfo* error) override;
    // As Jet's own providers do.
    bool bCanSortMemos() override {
        return nGetDbmsKind() == DbmsKind::Jet || CNatConnection::bCanSortMemos();
    }
    bool bNullsSortFirst() const override { return nGetDbmsKind() != DbmsKind::Oracle; }

    // Otherwise an open fails with Err::ConnectFailed.
    bool canOpen = true;

    // Every text that was run, with its values as literals.
    std::vector<CNatString> sent;

    // A text that starts with this fails with Err::CommandFailed.
    std::optional<CNatString> refused;

    // What every text that starts with SELECT gives.
    std::vector<CNatString> columnNames;
    std::vector<std::vector<CNatTypedValue>> rows;

private:
    void BuildTypeMap(CNatTypeNameMap&) const override {}

    bool m_open = false;
};

// The dialect's text for the database, with "? " for each value that is not inlined, or "<failed>".
CNatString TranslatedText(CNatSqlText& dialect, ValueFamilies inlined = kAllValueFamilies,
                          CNatErrorInfo* error = nullptr);

}  // namespace zdoldb
