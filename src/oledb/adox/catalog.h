// An ADOX Catalog: the tables and views of a connection's database.
#pragma once

#include <cstdint>

#include "core/ref.h"
#include "core/text.h"
#include "oledb/ado/connection.h"
#include "oledb/adox/catalog_entry.h"
#include "oledb/adox/table_entry.h"
#include "platform/adox.h"

namespace zdoldb {

// What to do about a database that the provider cannot open.
enum class MissingDatabase { Fail, Create };

// It is made for one task, and outlives the entries that it hands out. Failures are thrown.
class CAdoxCatalog : public AdoCaller {
public:
    // Touches no provider yet.
    explicit CAdoxCatalog(CAdoConnection& connection) : m_connection(&connection) {}
    CAdoxCatalog(const CAdoxCatalog&) = delete;
    CAdoxCatalog& operator=(const CAdoxCatalog&) = delete;
    virtual ~CAdoxCatalog() = default;

    CAdoConnection* pGetConnection() const final { return m_connection.get(); }
    const ComPtr<adox::Catalog>& GetAdoxCatalog() const { return m_catalog; }

    // Opens the connection and binds the catalog to it. All that reads or changes tables needs that.
    void EnsureCatalog(MissingDatabase missing);

    // Leaves the connection open on the new database.
    void CreateDatabaseThroughCatalog();

    // ---- Reading. Positions count from 0, and the views are among the tables too. ----

    uint32_t nGetTableCount() const;
    Ref<CAdoxTableEntry> piGetTableByIndex(uint32_t index) const;
    Ref<CAdoxTableEntry> piGetTableByName(TextView name) const;

    // As `piGetTableByName`, but a table that is not there is `Err::TableNotFound`.
    Ref<CAdoxTableEntry> piRequireTable(TextView name) const;
    bool bCatalogTableExists(TextView name) const;

    uint32_t nGetViewCount() const;
    Ref<CAdoxViewEntry> piGetViewByIndex(uint32_t index) const;

    CNatString GetCatalogObjectOwner(TextView name, ObjectTypeEnum type) const;

    // ---- Changing ----

    // The column that a new table comes with, for the text of an error.
    struct FirstColumn {
        TextView name;
        ColumnType type;
        DataTypeEnum adoType;
    };

    // Creates the table in the database. A column type that is refused is `Err::ColumnTypeRefused`.
    void AppendCatalogTable(const CAdoxTableEntry& table, const FirstColumn& column);

    // Answers whether there was such a table.
    bool bDeleteCatalogTable(TextView name);

private:
    AdoOrigin Origin() const final { return {Unit::AdoxCatalog}; }
    Failure FailureOf(Err id) const final { return Failure(id, m_connection->pszGetDataSource()); }

    void BindCatalog();
    Ref<CAdoxTableEntry> piGetTable(const Variant& index, Site site) const;

    // For use inside a guarded call.
    ComPtr<adox::Tables> piGetTables() const;
    ComPtr<adox::Views> piGetViews() const;

    Ref<CAdoConnection> m_connection;
    ComPtr<adox::Catalog> m_catalog;
};

// Whether a provider says by this result that it has no table of the name.
bool bIsMissingTable(HRESULT result);

}  // namespace zdoldb
