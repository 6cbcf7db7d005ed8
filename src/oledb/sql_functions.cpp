/*
 * Answers which tables a connection has and which types its provider knows, by passing each
 * question on to the OLE DB connection behind the general one, with the caller's list and error.
 */
#include "oledb/sql_functions.h"

#include "oledb/connection.h"
#include "oledb/table_lister.h"

namespace zdoldb {

bool CNatOleDbSqlFunctions::bListTablesOnConnection(CNatTypedValue& list, CNatConnection& connection,
                                                    TextView, ListFlags flags, CNatErrorInfo* error) {
    return CNatOleDbTableLister(CNatOleDbConnection::Of(connection)).bListTables(list, flags, error);
}

bool CNatOleDbSqlFunctions::bListProviderTypes(CNatTypedValue& list, CNatConnection& connection,
                                               CNatErrorInfo* error) {
    return CNatOleDbConnection::Of(connection).bGetProviderTypes(list, error);
}

}  // namespace zdoldb
