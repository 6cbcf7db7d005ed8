// What the library uses of OLE DB itself: its result codes, and the root enumerator, whose rowset
// lists the installed providers.
#pragma once

#include "platform/com.h"

#ifdef _WIN32
#include <oledb.h>
#include <oledberr.h>
#else
#include "platform/posix/oledb_api.h"
#endif

namespace zdoldb::oledb {

constexpr IID InterfaceId(uint32_t first) {
    return {first, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
}

constexpr IID kRowsetId = InterfaceId(0x0C733A7C);
constexpr IID kAccessorId = InterfaceId(0x0C733A8C);

constexpr ComClass<ISourcesRowset> kEnumeratorClass = {
    {0xC8B522D0, 0x5CF3, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}}, InterfaceId(0x0C733A1E)};

// The ordinals of the columns of the sources rowset.
enum class SourceColumn : DBORDINAL { Name = 1, ParseName, Description, Type, IsParent, ClassId };

}  // namespace zdoldb::oledb
