// The OLE DB providers that are installed.
#pragma once

#include "values/typed_value.h"

namespace zdoldb {

// A record for each provider: its description and its id. The file formats that Jet reads come last, as
// providers of their own. Without a root enumerator the list is empty.
void ListOleDbProviders(CNatTypedValue& list);

}  // namespace zdoldb
