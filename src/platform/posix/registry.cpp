#include "platform/registry.h"

#include "platform/posix/own_ado.h"
#include "platform/utf8.h"

namespace zdoldb {
namespace {

// The version of ADO whose members `ado_api.h` follows.
constexpr std::u16string_view kOwnVersion = u"6.1";

}  // namespace

// A user's data source hides the system's of the same name, so both roots answer alike.
RegistryText ReadRegistryText(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                              size_t maxBytes) {
    std::u16string text;
    if (key == kOdbcDataSourcesKey) {
        text = FromUtf8(OwnAdoDataSourceDriver(ToUtf8(name)));
    } else if (key == kDataAccessKey && root == RegistryRoot::LocalMachine) {
        if (name == kDataAccessVersionValue) text = kOwnVersion;
    } else {
        return {RegistryText::Status::NoKey, {}};
    }
    if (text.empty() || (text.size() + 1) * sizeof(char16_t) > maxBytes)
        return {RegistryText::Status::NoValue, {}};
    return {RegistryText::Status::Found, std::move(text)};
}

}  // namespace zdoldb
