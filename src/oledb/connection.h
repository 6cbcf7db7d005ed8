// A connection through an OLE DB provider.
#pragma once

#include <optional>

#include "core/ref.h"
#include "oledb/ado/connection.h"
#include "sql/connection.h"
#include "zdoldb/table_options.h"

namespace zdoldb {

// The provider settles the database kind at once, and each open the quotes. Transactions go through ADO.
class CNatOleDbConnection final : public CNatConnection {
public:
    CNatOleDbConnection(TextView poolKey, IConnectionDesc& description);
    ~CNatOleDbConnection() override;

    // The component makes no other kind of connection.
    static CNatOleDbConnection& Of(CNatConnection& connection) {
        return static_cast<CNatOleDbConnection&>(connection);
    }

    CAdoConnection& AdoConnection() const { return *m_ado; }
    const ProviderIdentity& Provider() const { return m_ado->Provider(); }

    bool bOpen(CNatErrorInfo* error) override;
    bool bIsConnected() const override { return m_ado->bIsConnectionOpen(); }
    bool bClose(CNatErrorInfo* error) override;

    // After it has created the database, `error` still holds why the first open failed.
    bool bConnect(CNatErrorInfo* error) override;

    // Adds the data-access version and what has been learnt about the provider.
    void AddInfoToError(CXError& error) const override;

    // The kinds that the library knows settle it. A database of any other may tell, or is taken to sort
    // NULL first.
    bool bNullsSortFirst() const override;
    bool bTransactionEndClosesCursors() const override { return true; }
    bool bLikeFollowsOrder() override;
    bool bCanSortMemos() override;
    TextView pszGetListedColumnsQuery() override;
    uint32_t nGetMaxSortItems() const override;

    // Opens the table, or without a name the database's first one, so that the report shows what its
    // recordset supports. A failure makes `report` NULL.
    bool bReportTableCapabilities(CNatTypedValue& report, TextView table, CursorOptions options,
                                  CNatErrorInfo* error) override;

    // Sets `list` to the text of `CAdoConnection::LoadProviderTypes`.
    bool bGetProviderTypes(CNatTypedValue& list, CNatErrorInfo* error) const;

    std::optional<CNatString> GetNativeTypeName(uint32_t type) const override;

    // With ODBC escapes. A database that takes a time as a date-time gets it on 1 January of its year.
    bool bDateTimeToSqlLiteral(CNatTextBuffer& literal, const CNatTypedValue& value, ColumnType column,
                               CNatErrorInfo* error) const override;

private:
    void BuildTypeMap(CNatTypeNameMap& names) const override;
    bool bBeginTransaction(CNatErrorInfo* error) override;
    bool bCommitTransaction(CNatErrorInfo* error) override;
    bool bRollbackTransaction(CNatErrorInfo* error) override;

    Ref<CAdoConnection> piCreateAdoConnection() const;
    bool bFindCatalogTableName(CNatString& name, CNatErrorInfo* error);
    bool bProbeTable(TextView table, CursorOptions options, CNatErrorInfo* error);
    bool bSelectFindsARow(TextView text);
    bool bProbeCodePointOrder();
    bool bProbeMemoOrder();
    bool bProbeColumnTypes();

    Ref<CAdoConnection> m_ado;
    // Asked of a database of no known kind, at the first need.
    std::optional<bool> m_ordersByCodePoints;
    std::optional<bool> m_sortsMemos;
    std::optional<bool> m_namesColumnTypes;
};

LockTypeEnum nLockTypeForLockMode(LockMode mode);

}  // namespace zdoldb
