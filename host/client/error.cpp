#include "host/client/error.h"

#include "core/error.h"
#include "platform/utf8.h"

namespace zdoldb::host {
namespace {

// The message says what failed, and the system text gives the database's own words for why.
std::string MessageOf(IErrorInfo* info) {
    CNatString message = info ? info->pGetError()->pszGetMessage() : u"";
    if (message.empty()) return "The library gave no reason.";

    const TextView cause = info->pGetError()->pszGetSystemText();
    return ToUtf8(cause.empty() ? message : message.AppendSeparated(u"\n", cause));
}

}  // namespace

Error::Error(IErrorInfo* info) : std::runtime_error(MessageOf(info)) {
    if (!info) return;
    id = static_cast<Err>(info->nGetErrorId());
    code = info->nGetCode();
    level = info->nGetLevel();
    table = ToUtf8(TextOf(info->pszGetTableName()));
    item = ToUtf8(TextOf(info->pszGetItemName()));
    fullText = ToUtf8(TextOf(info->pszGetFullText()));
}

}  // namespace zdoldb::host
