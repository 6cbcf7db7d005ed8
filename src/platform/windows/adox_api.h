// The toolchain's ADOX interfaces, under the names that both platforms share.
#pragma once

#include "platform/windows/ado_api.h"

// The header gives these names only at its end, too late for its own collections, whose items would
// be of classes that it never defines.
#define ADOColumn _ADOColumn
#define ADOIndex _ADOIndex
#define ADOKey _ADOKey
#define ADOTable _ADOTable
#include <adoctint.h>

namespace zdoldb::adox {

using Catalog = ::_ADOCatalog;
using Column = ::_ADOColumn;
using Columns = ::ADOColumns;
using Index = ::_ADOIndex;
using Indexes = ::ADOIndexes;
using Key = ::_ADOKey;
using Keys = ::ADOKeys;
using Table = ::_ADOTable;
using Tables = ::ADOTables;
using View = ::ADOView;
using Views = ::ADOViews;

}  // namespace zdoldb::adox
