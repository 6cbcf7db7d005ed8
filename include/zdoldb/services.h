// The services that the runtime lends to the library when it starts it. They live as long as the
// library is loaded, are not counted, and do not begin with the common header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zdoldb/base.h"
#include "zdoldb/flags.h"
#include "zdoldb/types.h"

namespace zdoldb {

class CXError;
struct IHostDecimal;
struct IHostCopiedObject;

// The library asks the runtime's own "Execution" entry for each service with this code.
inline constexpr uint32_t kRequestService = 3053;

// The services whose answer the library keeps. It asks for others only for their effect.
enum class Service : uint32_t {
    MessageLanguage = 2,           // a Windows primary language id
    Objects = 9,                   // an IHostObjectService
    Locale = 12,                   // an IHostLocaleService
    Allocator = 13,                // an IHostAllocator
    MessageLanguageVariable = 18,  // the address of a u32 that holds the language from then on, or null
};

// ---- Strings ----

enum class HostStringFlag : uint32_t {
    Marked = 0x1,         // set by the runtime; every append clears it
    PlainPassword = 0x2,  // the unscrambled copy of a password
};
ZDOLDB_FLAGS(HostStringFlags, HostStringFlag)

// A host string is a pointer to its text, which this header precedes and two zero bytes follow.
// Null is the empty string.
struct HostStringHeader {
    static constexpr uint32_t kUpToTerminator = 0xFFFFFFFF;

    HostStringFlags flags;
    uint32_t references;  // changed atomically
    uint32_t capacity;    // in bytes, without the two that terminate the text
    uint32_t length;      // in bytes, or kUpToTerminator for a UTF-16 text
};
static_assert(sizeof(HostStringHeader) == 16 && offsetof(HostStringHeader, references) == 4);

struct IHostAllocator {
    // 0: never called by the library.
    virtual void Reserved0() {}
    // 1 (our choice): sets `text` to a new, empty string of that capacity with one reference.
    virtual Status nAllocate(void** text, uint32_t bytes) = 0;
    // 2 (our choice): gives an unshared string at least that capacity and keeps its contents. The
    // string may move. After a failure it is as it was.
    virtual Status nReallocate(void** text, uint32_t bytes) = 0;
    // 3: takes back a string whose last reference is gone.
    virtual Status nFree(void* text) = 0;

protected:
    ~IHostAllocator() = default;
};

// ---- Locale and text ----

enum class HostLocale : uint32_t { UserDefault = 1024, French = 1036 };

// What a comparison passes over, and what a mapping takes out. A mapping ignores case by making
// upper case.
enum class TextFolding : uint32_t {
    Case = 0x1,
    Accents = 0x2,
    LocaleOfText = 0x10000000,  // for the library's `nMapStringHost` alone; the runtime never sees it
};
ZDOLDB_FLAGS(TextFoldings, TextFolding)

// In place of a length: the text ends at its terminator.
inline constexpr int32_t kTerminatedText = -1;

// Compares single characters. Its position is our choice.
struct IHostComparer {
    // 0: below, at or above 0.
    virtual int32_t nCompareChars(HostLocale locale, uint32_t foldings, char16_t a, char16_t b) = 0;

protected:
    ~IHostComparer() = default;
};

// Every position but 3 is our choice.
struct IHostLocaleService {
    // What `nGetLanguage` answers when the program has chosen none.
    static constexpr uint32_t kInvariantLanguage = 127;

    // 0: the program's language, as the Windows character set in which it writes 8-bit text.
    virtual uint32_t nGetLanguage() = 0;
    // 1: below, at or above 0. A length may be kTerminatedText.
    virtual int32_t nCompareText(HostLocale locale, uint32_t foldings, const char16_t* a, int32_t lengthA,
                                 const char16_t* b, int32_t lengthB) = 0;
    // 2: answers the length of the mapped text, and writes as much of it as fits, without terminator.
    // Texts that compare equal under some foldings map to the same text under them.
    virtual int32_t nMapString(HostLocale locale, uint32_t foldings, const char16_t* text, int32_t length,
                               char16_t* out, int32_t outLength) = 0;
    // 3: the code page that an 8-bit text is written in.
    virtual uint32_t nGetCodePageOfText(const char* text, int32_t length) = 0;
    // 4: the locale that suits a text.
    virtual HostLocale nGetLocaleOfText(const char16_t* text, int32_t length) = 0;
    // 5: one character, mapped.
    virtual char16_t nMapChar(uint32_t foldings, char16_t unit) = 0;
    // 6: the service's comparer, which lives as long as the service.
    virtual IHostComparer* piGetComparer() = 0;

protected:
    ~IHostLocaleService() = default;
};

// ---- Objects ----

// The library never calls a reserved position.
struct IHostObjectService {
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    // 7 (our choice): describes in `error` why a value of one type did not convert to another.
    virtual void FillError(CXError* error, Status status, uint32_t sourceType, uint32_t targetType) = 0;
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    // 13: a new object for a value of TypeCode::Type160, or null. The library passes 0 and 0.
    virtual IHostCopiedObject* piCreateObject(uint32_t, uint32_t) = 0;
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    // 22: a new decimal that holds zero, or null. A precision of 0 leaves its shape open.
    virtual IHostDecimal* piCreateDecimal(uint32_t flags, uint32_t precision, uint32_t scale) = 0;
    // 23: destroys a decimal.
    virtual void ReleaseDecimal(IHostDecimal* decimal) = 0;

protected:
    ~IHostObjectService() = default;
};

}  // namespace zdoldb
