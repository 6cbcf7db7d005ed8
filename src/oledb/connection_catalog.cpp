// What a connection does through its catalog.
#include "oledb/adox/schema_catalog.h"
#include "oledb/connection.h"

namespace zdoldb {

bool CNatOleDbConnection::bConnect(CNatErrorInfo* error) {
    return bOpen(error) || CAdoxSchemaCatalog(*this).bCreateDatabase(error);
}

// The first table that is neither a view nor the system's.
bool CNatOleDbConnection::bFindCatalogTableName(CNatString& name, CNatErrorInfo* error) {
    CAdoxSchemaCatalog catalog(*this);
    return bCatchErrors(this, error, [&] {
        const uint32_t count =
            catalog.bOpenSchemaCatalog(MissingDatabase::Fail, error) ? catalog.nGetTableCount() : 0;
        for (uint32_t index = 0; index < count; ++index) {
            const Ref<CAdoxTableEntry> table = catalog.piGetTableByIndex(index);
            if (!bIsTable(*table)) continue;
            name = table->pszGetName();
            return;
        }
        Failure(Err::DatabaseHasNoTable, pszGetDescriptionName()).At(Unit::OleDbConnection, Site{2}).Throw();
    });
}

}  // namespace zdoldb
