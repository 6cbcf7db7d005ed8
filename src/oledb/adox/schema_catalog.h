// The catalog as the OLE DB classes use it.
#pragma once

#include "oledb/adox/catalog.h"
#include "oledb/connection.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

enum class DropResult { Dropped, NoSuchTable, NotOffered, Failed };

// These operations report their failures instead of throwing them. All but the first two need the
// catalog open.
class CAdoxSchemaCatalog final : public CAdoxCatalog {
public:
    explicit CAdoxSchemaCatalog(CNatOleDbConnection& owner)
        : CAdoxCatalog(owner.AdoConnection()), m_owner(owner) {}

    bool bOpenSchemaCatalog(MissingDatabase missing, CNatErrorInfo* error);
    bool bCreateDatabase(CNatErrorInfo* error);

    bool bTableExistsInCatalog(bool& exists, TextView name, CNatErrorInfo* error) const;

    // The last two results come with an error.
    DropResult nDropCatalogTable(TextView name, CNatErrorInfo* error);

    // Every column is made nullable, and every key an index; an index that the provider refuses is left
    // out. A failure takes back what was created, and never touches a table that was there before.
    bool bCreateCatalogTable(const ITableDesc& description, CNatErrorInfo* error);

private:
    void AddCatalogTableColumns(CAdoxTableEntry& table, const ITableDesc& description);
    void AddCatalogTableIndexes(CAdoxTableEntry& table, const ITableDesc& description);

    CNatOleDbConnection& m_owner;
};

}  // namespace zdoldb
