/*
 * Writes a VARIANT as a text chosen by its type tag `vt`. Integers, currency, decimals and strings
 * go through Automation's own conversion to text. Reals, dates and bytes are written here, which
 * keeps the user's locale and a rounding to fewer digits out of them.
 */
#include "tests/support/show_variant.h"

#include <charconv>
#include <cstdio>

#include "platform/utf8.h"

namespace zdoldb::test {
namespace {

std::string ShownDate(DATE date) {
    const SYSTEMTIME time = SplitVariantDate(date).value();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.wYear, time.wMonth, time.wDay,
                  time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    return text;
}

// `to_chars` gives the shortest text that reads back as the same float or double. It writes no
// closing zero, so the string ends at the pointer it returns.
std::string ShownReal(auto real) {
    char text[32];
    return {text, std::to_chars(text, std::end(text), real).ptr};
}

}  // namespace

std::string Show(const VARIANT& value) {
    const auto shown = [&](std::string type) {
        Variant text;
        VariantChangeType(&text, const_cast<VARIANT*>(&value), 0, VT_BSTR);  // which only reads it
        return type + ":" + ToUtf8(text.text());
    };
    switch (value.vt) {
        case VT_NULL: return "NULL";
        case VT_BOOL: return value.boolVal ? "true" : "false";
        case VT_I1: return shown("I1");
        case VT_UI1: return shown("UI1");
        case VT_I2: return shown("I2");
        case VT_UI2: return shown("UI2");
        case VT_I4: return shown("I4");
        case VT_UI4: return shown("UI4");
        case VT_I8: return shown("I8");
        case VT_CY: return shown("CY");
        case VT_DECIMAL: return shown("DECIMAL");
        case VT_BSTR: return shown("BSTR");
        case VT_R4: return "R4:" + ShownReal(value.fltVal);
        case VT_R8: return "R8:" + ShownReal(value.dblVal);
        case VT_DATE: return "DATE:" + ShownDate(value.date);
        case kVtByteArray: {
            // The lock must outlast the copy into the string, which reads the array's own memory.
            const SafeArrayLock array(value.parray);
            return "BYTES:" +
                   std::string(reinterpret_cast<const char*>(array.bytes().data()), array.bytes().size());
        }
        default: return "type " + std::to_string(value.vt);
    }
}

}  // namespace zdoldb::test
