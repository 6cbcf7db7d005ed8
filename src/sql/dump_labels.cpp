#include "sql/dump_labels.h"

#include <algorithm>
#include <iterator>

#include "core/messages.h"

namespace zdoldb {
namespace {

struct BuiltInLabel {
    Msg label;
    TextView text;
};

constexpr BuiltInLabel kBuiltInLabels[] = {
    {Msg::LabelQueryText, u"Texte de la requête :"},
    {Msg::LabelParameterCount, u"Nombre de paramètres :"},
    {Msg::LabelParameter, u"Paramètre :"},
    {Msg::LabelHostType, u"Type Z-Langage"},
    {Msg::LabelAdoType, u"Type ADO"},
    {Msg::LabelValue, u"Valeur"},
    {Msg::LabelValueNotShown, u"Echec de la conversion de la valeur en texte."},
    {Msg::LabelBindings, u"Informations de bind des paramètres :"},
    {Msg::LabelConnection, u"Connexion parameters : "},
    {Msg::LabelDataSource, u"DataSource : "},
    {Msg::LabelProvider, u"Provider : "},
    {Msg::LabelUser, u"Utilisateur : "},
    {Msg::LabelDatabase, u"Database : "},
    {Msg::LabelConnectionTimeout, u"Connexion Timeout : "},
    {Msg::LabelCommandTimeout, u"Command Timeout : "},
    {Msg::LabelLockTimeout, u"Lock Timeout : "},
    {Msg::LabelCursorLocation, u"Cursor Position : "},
    {Msg::LabelUnicodeSupport, u"Unicode actived : "},
    {Msg::LabelRecordLock, u"Lock Tag : "},
    {Msg::LabelLockMode, u"Lock mode : "},
    {Msg::LabelCompatibleDates, u"QB5 compatible Date Format : "},
    {Msg::LabelCharset, u"Charset : "},
    {Msg::LabelHostCodePage, u"ZL Page Code : "},
    {Msg::LabelConnectionCodePage, u"Connexion Page Code: "},
    {Msg::LabelClientLibrary, u"Native Library : "},
};

}  // namespace

CNatString DumpLabel(Msg label) {
    CNatString text;
    if (!bLoadMessageText(label, text)) {
        const auto builtIn = std::ranges::find(kBuiltInLabels, label, &BuiltInLabel::label);
        if (builtIn != std::end(kBuiltInLabels)) text = builtIn->text;
    }
    return text += u' ';
}

}  // namespace zdoldb
