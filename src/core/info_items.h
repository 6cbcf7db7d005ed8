// The typed facts that an error can carry beside its texts.
#pragma once

#include <cstdint>

#include "core/text.h"

namespace zdoldb {

// An item holds a text unless its comment says otherwise.
enum InfoItem : uint32_t {
    EIT_SRCFILE = 1,
    EIT_DSTFILE = 2,
    EIT_USERNAME = 3,
    EIT_HELPFILE = 4,
    EIT_PATHZDD = 5,
    EIT_LOGICALTABLENAME = 6,
    EIT_ITEMNAME = 7,
    EIT_PATHFIC = 8,
    EIT_PATHNDX = 9,
    EIT_PATHMMO = 10,
    EIT_LINKNAME = 11,
    EIT_RECNUM = 12,  // 64 bits
    EIT_ODBCCODE = 13,
    EIT_ODBCDESCRIPTION = 14,
    EIT_BASECODE = 15,    // 32 bits: the database's own error number
    EIT_NATIVECODE = 16,  // 32 bits: the id under which the error was raised
    EIT_ADOCODE = 17,     // 32 bits: an HRESULT
    EIT_BASEMESSAGE = 18,
    EIT_NATIVEMESSAGE = 19,
    EIT_ADOMESSAGE = 20,
    EIT_DATAACCESS = 21,  // a CZDUnknown
    EIT_INFOCLIENT = 22,
    EIT_INFOSERVEUR = 23,
    EIT_PILEZL = 24,
    EIT_DATEHEURE = 25,
    EIT_LOCKINFO = 26,
    EIT_CORRIGE_ETAT = 27,
    EIT_INFOCS = 28,
    EIT_POINTER = 29,  // a borrowed pointer
    EIT_XINFO = 30,    // 32 bits
    EIT_COMPOSANT = 31,
    EIT_SERVEURCS = 32,
    EIT_PILEC = 33,
    EIT_QLOCKTIME = 36,        // 64 bits
    EIT_QCNXID = 37,           // 32 bits
    EIT_EXCEPTIONDOTNET = 38,  // a COM interface
    EIT_POSITION_ERREUR = 39,
    EIT_EXCEPTION_CLASS_NAME = 40,
    EIT_TYPE_ZDFILE = 41,    // 32 bits
    EIT_IDCODE = 42,         // 32 bits
    EIT_EXCEPTIONJAVA = 43,  // a COM interface
    EIT_CODEHTTP = 44,       // 32 bits
    EIT_THREAD = 45,
    EIT_PATHFIC_LIST = 46,
    EIT_MOD_INTERNAL = 47,
};

enum class InfoKind { None, Text, Number32, Number64, CountedObject, Interface, Pointer };

// An item as an error stores it.
struct InfoEntry {
    InfoItem item;
    union {
        char16_t* text;
        int64_t number;
        void* object;
    };
};
static_assert(sizeof(InfoEntry) == 16);

InfoKind nInfoKindOf(InfoItem item);

// The item's line in the dump of an error; empty when it has none.
CNatString DumpLineOf(const InfoEntry& entry);

// Whether a compact dump leaves the item out.
bool bIsBulky(InfoItem item);

}  // namespace zdoldb
