#include "core/info_items.h"

#include <algorithm>

namespace zdoldb {
namespace {

struct ItemDef {
    InfoItem item;
    InfoKind kind;
    const char16_t* line;  // the format of its line in a dump
};

using enum InfoKind;

constexpr ItemDef kItemDefs[] = {
    {EIT_SRCFILE, Text, u"EIT_SRCFILE : <%s>"},
    {EIT_DSTFILE, Text, u"EIT_DSTFILE : <%s>"},
    {EIT_USERNAME, Text, u"EIT_USERNAME : <%s>"},
    {EIT_HELPFILE, Text, u"EIT_HELPFILE : <%s>"},
    {EIT_PATHZDD, Text, u"EIT_PATHZDD : <%s>"},
    {EIT_LOGICALTABLENAME, Text, u"EIT_LOGICALTABLENAME : <%s>"},
    {EIT_ITEMNAME, Text, u"EIT_ITEMNAME : <%s>"},
    {EIT_PATHFIC, Text, u"EIT_PATHFIC : <%s>"},
    {EIT_PATHNDX, Text, u"EIT_PATHNDX : <%s>"},
    {EIT_PATHMMO, Text, u"EIT_PATHMMO : <%s>"},
    {EIT_LINKNAME, Text, u"EIT_LINKNAME : <%s>"},
    {EIT_RECNUM, Number64, u"EIT_RECNUM : <%d>"},
    {EIT_ODBCCODE, Text, u"EIT_ODBCCODE : <%s>"},
    {EIT_ODBCDESCRIPTION, Text, u"EIT_ODBCDESCRIPTION : <%s>"},
    {EIT_BASECODE, Number32, u"EIT_BASECODE : <%d>"},
    {EIT_NATIVECODE, Number32, u"EIT_NATIVECODE : <%d>"},
    {EIT_ADOCODE, Number32, u"EIT_ADOCODE : <%d>"},
    {EIT_BASEMESSAGE, Text, u"EIT_BASEMESSAGE : <%s>"},
    {EIT_NATIVEMESSAGE, Text, u"EIT_NATIVEMESSAGE : <%s>"},
    {EIT_ADOMESSAGE, Text, u"EIT_ADOMESSAGE : <%s>"},
    {EIT_DATAACCESS, CountedObject, u"EIT_DATAACCESS : <%016X>"},
    {EIT_INFOCLIENT, Text, u"EIT_INFOCLIENT : <%s>"},
    {EIT_INFOSERVEUR, Text, u"EIT_INFOSERVEUR : <%s>"},
    {EIT_PILEZL, Text, u"EIT_PILEZL :\r\n%s"},
    {EIT_DATEHEURE, Text, u"EIT_DATEHEURE : %s"},
    {EIT_LOCKINFO, Text, u"EIT_LOCKINFO : %s"},
    {EIT_CORRIGE_ETAT, Text, u"EIT_CORRIGE_ETAT : %s"},
    {EIT_INFOCS, Text, u"EIT_INFOCS : <%s>"},
    {EIT_POINTER, Pointer, u""},
    {EIT_XINFO, Number32, u"EIT_XINFO : <%d>"},
    {EIT_COMPOSANT, Text, u"EIT_COMPOSANT : %s"},
    {EIT_SERVEURCS, Text, u"EIT_SERVEURCS : <%s>"},
    {EIT_PILEC, Text, u"EIT_PILEC :\r\n%s"},
    {EIT_QLOCKTIME, Number64, u"EIT_QLOCKTIME : <%d>"},
    {EIT_QCNXID, Number32, u"EIT_QCNXID : <%d>"},
    {EIT_EXCEPTIONDOTNET, Interface, u"EIT_EXCEPTIONDOTNET"},
    {EIT_POSITION_ERREUR, Text, u"EIT_POSITION_ERREUR : <%s>"},
    {EIT_EXCEPTION_CLASS_NAME, Text, u"EIT_EXCEPTION_CLASS_NAME : <%s>"},
    {EIT_TYPE_ZDFILE, Number32, u"EIT_TYPE_ZDFILE : <%d>"},
    {EIT_IDCODE, Number32, u"EIT_IDCODE : <%d>"},
    {EIT_EXCEPTIONJAVA, Interface, u"EIT_EXCEPTIONJAVA"},
    {EIT_CODEHTTP, Number32, u"EIT_CODEHTTP : <%d>"},
    {EIT_THREAD, Text, u"EIT_THREAD : <%s>"},
    {EIT_PATHFIC_LIST, Text, u"EIT_PATHFIC_LIST : <%s>"},
    {EIT_MOD_INTERNAL, Text, u"EIT_MOD_INTERNAL : <%s>"},
};

const ItemDef* pFindItemDef(InfoItem item) {
    const auto def = std::ranges::find(kItemDefs, item, &ItemDef::item);
    return def == std::end(kItemDefs) ? nullptr : def;
}

}  // namespace

InfoKind nInfoKindOf(InfoItem item) {
    const ItemDef* def = pFindItemDef(item);
    return def ? def->kind : None;
}

CNatString DumpLineOf(const InfoEntry& entry) {
    const ItemDef* def = pFindItemDef(entry.item);
    if (!def) return {};
    switch (def->kind) {
        case Text: return TextOf(entry.text).empty() ? CNatString() : FormatText(def->line, entry.text);
        case Number32: return FormatText(def->line, static_cast<int32_t>(entry.number));
        case Number64: return FormatText(def->line, entry.number);
        default: return FormatText(def->line, reinterpret_cast<uintptr_t>(entry.object));
    }
}

bool bIsBulky(InfoItem item) { return item == EIT_PILEZL || item == EIT_DATEHEURE || item == EIT_COMPOSANT; }

}  // namespace zdoldb
