// The SQL functions on OLE DB connections.
#pragma once

#include "component/sql_functions.h"

namespace zdoldb {

class CNatOleDbSqlFunctions final : public CNatSqlFunctions {
public:
    // A catalog cannot be given a condition, so `condition` is not used.
    bool bListTablesOnConnection(CNatTypedValue& list, CNatConnection& connection, TextView condition,
                                 ListFlags flags, CNatErrorInfo* error) override;

private:
    bool bListProviderTypes(CNatTypedValue& list, CNatConnection& connection, CNatErrorInfo* error) override;
};

}  // namespace zdoldb
