// ADO on both platforms: the system's own on Windows, ours on ODBC elsewhere.
//
// `posix/ado_api.h` lists the members that both have, and what they promise. Declare their
// out-values with the types written there, since only those are the same on both.
#pragma once

#include "platform/oledb.h"

#ifdef _WIN32
#include "platform/windows/ado_api.h"
#else
#include "platform/posix/ado_api.h"
#endif

namespace zdoldb::ado {

// The ids of ADO and ADOX differ in their first word only.
constexpr GUID FamilyId(uint32_t first) {
    return {first, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};
}

constexpr ComClass<Connection> kConnectionClass = {FamilyId(0x514), FamilyId(0x550)};
constexpr ComClass<Recordset> kRecordsetClass = {FamilyId(0x535), FamilyId(0x556)};
constexpr ComClass<Command> kCommandClass = {
    FamilyId(0x507), {0xB08400BD, 0xF9D1, 0x4D02, {0xB8, 0x56, 0x71, 0xD5, 0xDB, 0xA1, 0x23, 0xE9}}};

}  // namespace zdoldb::ado
