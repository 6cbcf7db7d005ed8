/*
 * Loads the library, finds its version resource and compares the four-part file version there with
 * kModuleVersion.
 */
#include <gtest/gtest.h>

#include "core/version.h"
#include "host/runtime.h"
#include "platform/win32.h"
#include "tests/support/printers.h"

namespace zdoldb {
namespace {

TEST(Library, CarriesItsVersionAsAResource) {
    // Has to outlive every read below, because the resource's bytes belong to the loaded module.
    const LoadedLibrary library(host::kLibraryName);
    const auto module = static_cast<HMODULE>(library.handle());
    const HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), RT_VERSION);
    ASSERT_NE(resource, nullptr);

    // The fixed part follows the resource's header and its name.
    constexpr size_t kFixedPartOffset = 40;
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    const auto& info = *reinterpret_cast<const VS_FIXEDFILEINFO*>(bytes + kFixedPartOffset);
    // Each 32-bit half holds two parts, the earlier one in its high word.
    EXPECT_EQ(FormatText(u"%u.%u.%u.%u", HIWORD(info.dwFileVersionMS), LOWORD(info.dwFileVersionMS),
                         HIWORD(info.dwFileVersionLS), LOWORD(info.dwFileVersionLS)),
              kModuleVersion);
}

}  // namespace
}  // namespace zdoldb
