// What a connection does through the database's catalog.
#include "oledb/connection.h"

namespace zdoldb {

bool CNatOleDbConnection::bConnect(CNatErrorInfo* error) { return Open(error); }

bool CNatOleDbConnection::FindCatalogTableName(CNatString&, CNatErrorInfo* error) {
    return Failure(Err::DatabaseHasNoTable, pszGetDescriptionName())
        .At(Unit::OleDbConnection, Site{2})
        .In(this)
        .bReport(error);
}

}  // namespace zdoldb
