/*
 * Writes a text value under a test key of the current user and checks that ReadRegistryText
 * reports a missing key differently from a missing or oversized value.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace zdoldb {
namespace {

TEST(Registry, TellsAMissingKeyFromAMissingOrOversizedValue) {
    using enum RegistryText::Status;
    const std::u16string key = uR"(Software\zdoldb test)";
    const auto read = [&](std::u16string_view name, size_t maxBytes) {
        return ReadRegistryText(RegistryRoot::CurrentUser, key, name, maxBytes);
    };
    constexpr char16_t kText[] = u"é driver";
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_CURRENT_USER, pszToPlatform(key.c_str()), L"name", REG_SZ, kText, sizeof kText),
        ERROR_SUCCESS);

    // The limit counts bytes and includes the closing zero: nine units make 18 bytes, so 18 is
    // enough and 17 gives NoValue.
    EXPECT_TRUE(read(u"name", sizeof kText).text == kText);
    EXPECT_EQ(read(u"name", sizeof kText - 1).status, NoValue);
    EXPECT_EQ(read(u"other", sizeof kText).status, NoValue);

    // Removes the test key, which also sets up the NoKey case.
    RegDeleteKeyW(HKEY_CURRENT_USER, pszToPlatform(key.c_str()));
    EXPECT_EQ(read(u"name", sizeof kText).status, NoKey);
}

}  // namespace
}  // namespace zdoldb
