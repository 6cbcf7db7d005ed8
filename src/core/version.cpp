#include "core/version.h"

namespace zdoldb {
namespace {

constexpr TextView kTagMarker = u"VersionVI: ";
constexpr size_t kEditionPosition = 2;

}  // namespace

// The tag is found in the built file by its marker, and may be rewritten there. So it is writable
// data with a name, which the compiler cannot fold into its readers.
[[gnu::used]] char16_t gszVersionTag[] = u"VersionVI: 01F280075p";

const char16_t* pszGetVersionTag() { return gszVersionTag + kTagMarker.size(); }

char16_t nGetEditionLetter() { return pszGetVersionTag()[kEditionPosition]; }

}  // namespace zdoldb
