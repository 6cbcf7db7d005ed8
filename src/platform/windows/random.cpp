/*
 * Fills a buffer with random bytes from Windows, and gives the process id. bFillSystemRandom asks
 * the Bcrypt library first and turns to CryptoAPI only when that fails, so true means that one of
 * the two reported success. Both look up their functions at run time, so a function that is not
 * found makes only that way fail.
 */
#include "platform/random.h"

#include "platform/modules.h"
#include "platform/win32.h"

// These need the base types.
#include <bcrypt.h>
#include <wincrypt.h>

namespace zdoldb {
namespace {

bool bFillFromBcrypt(std::span<uint8_t> out) {
    const LoadedLibrary library("Bcrypt");
    const auto generate = pFindEntry<decltype(BCryptGenRandom)>(library.handle(), "BCryptGenRandom");
    if (!generate) return false;
    const auto size = static_cast<ULONG>(out.size());
    // The flag goes with a null provider. Where the call fails, the same function is tried once
    // more with a provider opened by name.
    if (BCRYPT_SUCCESS(generate(nullptr, out.data(), size, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) return true;

    const auto open =
        pFindEntry<decltype(BCryptOpenAlgorithmProvider)>(library.handle(), "BCryptOpenAlgorithmProvider");
    const auto close =
        pFindEntry<decltype(BCryptCloseAlgorithmProvider)>(library.handle(), "BCryptCloseAlgorithmProvider");
    BCRYPT_ALG_HANDLE provider = nullptr;
    // `close` must be there before anything is opened, or the provider could not be given back.
    if (!open || !close || !BCRYPT_SUCCESS(open(&provider, BCRYPT_RNG_ALGORITHM, nullptr, 0))) return false;
    const bool filled = BCRYPT_SUCCESS(generate(provider, out.data(), size, 0));
    close(provider, 0);
    return filled;
}

bool bFillFromCryptoApi(std::span<uint8_t> out) {
    const LoadedLibrary library("Advapi32");
    const auto acquire = pFindEntry<decltype(CryptAcquireContextW)>(library.handle(), "CryptAcquireContextW");
    const auto generate = pFindEntry<decltype(CryptGenRandom)>(library.handle(), "CryptGenRandom");
    const auto release = pFindEntry<decltype(CryptReleaseContext)>(library.handle(), "CryptReleaseContext");
    if (!acquire || !generate || !release) return false;

    HCRYPTPROV provider = 0;
    // CRYPT_VERIFYCONTEXT asks for a context without a stored key container, which random bytes do
    // not need.
    if (!acquire(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return false;
    const bool filled = generate(provider, static_cast<DWORD>(out.size()), out.data());
    // The release stands first, so that it runs even when the filling failed.
    return release(provider, 0) && filled;
}

}  // namespace

bool bFillSystemRandom(std::span<uint8_t> out) { return bFillFromBcrypt(out) || bFillFromCryptoApi(out); }

uint32_t nCurrentProcessId() { return GetCurrentProcessId(); }

}  // namespace zdoldb
