// ADOX, the catalog of a database, on both platforms. `posix/adox_api.h` lists the members that both
// have, and what they promise.
#pragma once

#include "platform/ado.h"

#ifdef _WIN32
#include "platform/windows/adox_api.h"
#else
#include "platform/posix/adox_api.h"
#endif

namespace zdoldb::adox {

constexpr ComClass<Catalog> kCatalogClass = {ado::FamilyId(0x602), ado::FamilyId(0x603)};
constexpr ComClass<Table> kTableClass = {ado::FamilyId(0x609), ado::FamilyId(0x610)};
constexpr ComClass<Column> kColumnClass = {ado::FamilyId(0x61B), ado::FamilyId(0x61C)};
constexpr ComClass<Index> kIndexClass = {ado::FamilyId(0x61E), ado::FamilyId(0x61F)};

}  // namespace zdoldb::adox
