// The foreign keys of a database, read from its catalog.
#pragma once

#include "core/text.h"
#include "oledb/ado/connection.h"
#include "zdoldb/listings.h"

namespace zdoldb {

// The list of the keys that `table` has and of those that refer to it, in the catalog's order. The name
// "*" asks for all keys. Failures are thrown.
CNatString ListCatalogForeignKeys(CAdoConnection& connection, TextView table, ListFlags flags);

}  // namespace zdoldb
