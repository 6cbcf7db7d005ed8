// The data types of ADO.
#pragma once

#include "core/text.h"
#include "platform/ado.h"

namespace zdoldb {

// The name of the enumerator, such as "adInteger".
TextView pszAdoTypeName(DataTypeEnum type);

// The type of a parameter that holds such a VARIANT; `adEmpty` when there is none.
DataTypeEnum nVarTypeToAdoType(VARTYPE type);

}  // namespace zdoldb
