// A table description that reads itself from the database.
#pragma once

#include "engine/description/table_desc.h"
#include "oledb/connection.h"

namespace zdoldb {

class CAdoColumnInfo;
class CAdoRecordset;

// The columns are the fields of an empty result. The keys are the table's indexes; a table whose indexes
// cannot be read still opens.
class CNatOleDbTableDesc final : public CNatTableDesc {
public:
    explicit CNatOleDbTableDesc(CNatConnection& connection) : CNatTableDesc(&connection) {}

    // Finds out whether the table exists, and then reads its columns into `description`, unless that is
    // null. A missing table is no failure, though `error` keeps what the provider said about it.
    static bool bOpenDescriptionRecordset(bool& found, CNatOleDbTableDesc* description, TextView name,
                                          CNatOleDbConnection& connection, CNatErrorInfo* error);

private:
    enum class FromCatalog { Keys, ColumnsAndKeys };

    bool bReadNamedTable(Describe what, CNatErrorInfo* error) override;

    static bool bOpenDescriptionThroughCatalog(bool& found, CNatOleDbTableDesc* description, TextView name,
                                               CNatOleDbConnection& connection, CNatErrorInfo* error);
    bool bFillFromRecordset(const CAdoRecordset& recordset, CNatErrorInfo* error);
    bool bReadIndexesAndKeys(FromCatalog what, CNatErrorInfo* error);
    void ReadCatalogTable(FromCatalog what);
    void AddColumnItem(const CAdoColumnInfo& column);

    CNatOleDbConnection& Connection() const { return CNatOleDbConnection::Of(*pGetConnection()); }

    bool m_hasKeys = false;
};

}  // namespace zdoldb
