// The list of a database's tables and views.
#pragma once

#include "component/listing/oracle_lister.h"
#include "oledb/connection.h"

namespace zdoldb {

// Oracle is listed from its data dictionary, without procedures, and any other database from its catalog.
class CNatOleDbTableLister final : public CNatOracleLister {
public:
    explicit CNatOleDbTableLister(CNatOleDbConnection& connection) : CNatOracleLister(connection) {}

    bool bListTables(CNatTypedValue& list, ListFlags flags, CNatErrorInfo* error) const;

private:
    // Tables, then system tables, then views. After a failure the list holds what was read before it.
    bool bListTablesThroughAdox(CNatTypedValue& list, ListFlags flags, CNatErrorInfo* error) const;
};

}  // namespace zdoldb
