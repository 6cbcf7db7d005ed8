// The driver manager's headers. unixODBC's have types of their own under some of Windows' names, so
// they are included only here, and only by sources.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/ado.h"
#include "platform/utf8.h"

#ifdef _WIN32
#define UNICODE  // picks the UTF-16 forms of the functions
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#undef UNICODE
#else
#define LPCWSTR ODBC_LPCWSTR
#define LPWSTR ODBC_LPWSTR
#define ULONG ODBC_ULONG
#define WCHAR ODBC_WCHAR

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#undef BOOL
#undef LPCWSTR
#undef LPWSTR
#undef ULONG
#undef WCHAR
#endif

namespace zdoldb::odbc {

#ifdef _WIN32
// Windows' driver manager and Wine's take texts in UTF-16; Wine's lacks some of the 8-bit forms.
using DriverChar = SQLWCHAR;
using SetupChar = WCHAR;
#else
// unixODBC gives a UTF-16 text to a driver without those forms in the locale's code page, which need not
// be UTF-8, so texts cross in UTF-8.
using DriverChar = SQLCHAR;
using SetupChar = char;
#endif

// A text on its way to the driver manager, or to its configuration with `SetupChar`.
template <class Char>
class BasicDriverText {
public:
    static_assert(sizeof(Char) == sizeof(char) || sizeof(Char) == sizeof(char16_t));
    static constexpr bool kIsUtf8 = sizeof(Char) == sizeof(char);

    explicit BasicDriverText(std::string_view utf8) {
        if constexpr (kIsUtf8) {
            m_text.assign(utf8.begin(), utf8.end());
        } else {
            const std::u16string units = FromUtf8(utf8);
            m_text.assign(units.begin(), units.end());
        }
    }

    // ODBC takes the texts that it only reads through pointers that are not const.
    Char* get() { return m_text.data(); }

    // No argument at all matches everything in a catalog function, where an empty one would match nothing.
    Char* pOrAny() { return m_text.empty() ? nullptr : get(); }

    SQLINTEGER length() const { return static_cast<SQLINTEGER>(m_text.size()); }

private:
    std::basic_string<Char> m_text;
};
using DriverText = BasicDriverText<DriverChar>;
using SetupText = BasicDriverText<SetupChar>;

template <class Char>
std::string TextFromDriver(std::basic_string_view<Char> text) {
    if constexpr (BasicDriverText<Char>::kIsUtf8) {
        return {text.begin(), text.end()};
    } else {
        return ToUtf8(std::u16string(text.begin(), text.end()));
    }
}

// A text that the driver manager has written, up to its terminator or the end of its buffer.
template <class Char, size_t kUnits>
std::string TextFromDriver(const std::array<Char, kUnits>& text) {
    const std::basic_string_view<Char> units(text.data(), kUnits);
    return TextFromDriver(units.substr(0, units.find(Char{})));
}

// An attribute that is a number is passed in place of a pointer.
inline SQLPOINTER pNumberAttribute(SQLULEN number) { return reinterpret_cast<SQLPOINTER>(number); }

}  // namespace zdoldb::odbc
