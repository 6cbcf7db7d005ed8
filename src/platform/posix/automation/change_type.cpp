// VariantChangeType. Every number passes through a DECIMAL, unless it is a real that stays one or
// becomes a text.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "platform/automation.h"

namespace {

using zdoldb::Bstr;
using zdoldb::MakeDecimal;
using zdoldb::Variant;

// The digits that the text of a real shows.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

bool bIsReal(VARTYPE type) { return type == VT_R4 || type == VT_R8; }

DECIMAL SignedDecimal(int64_t number) {
    const auto bits = static_cast<uint64_t>(number);
    return MakeDecimal(number < 0 ? -bits : bits, number < 0);
}

std::u16string RealText(const VARIANT& real) {
    std::array<char, 32> text;
    const bool single = real.vt == VT_R4;
    char* end = std::to_chars(text.begin(), text.end(), single ? real.fltVal : real.dblVal,
                              std::chars_format::general, single ? kFloatDigits : kDoubleDigits)
                    .ptr;
    std::replace(text.begin(), end, 'e', 'E');
    return {text.begin(), end};
}

HRESULT ReadDecimal(const VARIANT& source, DECIMAL& number) {
    switch (source.vt) {
        case VT_EMPTY: number = SignedDecimal(0); break;
        case VT_I1: number = SignedDecimal(static_cast<int8_t>(source.cVal)); break;
        case VT_BOOL:
        case VT_I2: number = SignedDecimal(source.iVal); break;
        case VT_INT:
        case VT_I4: number = SignedDecimal(source.lVal); break;
        case VT_I8: number = SignedDecimal(source.llVal); break;
        case VT_UI1: number = MakeDecimal(source.bVal, false); break;
        case VT_UI2: number = MakeDecimal(source.uiVal, false); break;
        case VT_UINT:
        case VT_UI4: number = MakeDecimal(source.ulVal, false); break;
        case VT_UI8: number = MakeDecimal(source.ullVal, false); break;
        case VT_DECIMAL: number = source.decVal; break;
        case VT_CY: return VarDecFromCy(source.cyVal, &number);
        case VT_BSTR: return VarDecFromStr(source.bstrVal, 0, 0, &number);
        case VT_R4:
        case VT_R8: return VarDecFromStr(RealText(source).c_str(), 0, 0, &number);
        default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

HRESULT ReadReal(const VARIANT& source, double& real) {
    if (bIsReal(source.vt)) {
        real = source.vt == VT_R4 ? source.fltVal : source.dblVal;
        return S_OK;
    }
    DECIMAL number{};
    Bstr text;
    HRESULT result = ReadDecimal(source, number);
    if (SUCCEEDED(result)) result = VarBstrFromDec(&number, 0, 0, text.put());
    const std::string digits(text.view().begin(), text.view().end());
    std::from_chars(digits.data(), digits.data() + digits.size(), real);
    return result;
}

template <class Integer>
HRESULT WriteInteger(DECIMAL number, Integer& out) {
    if (const HRESULT result = VarDecRound(&number, 0, &number); FAILED(result)) return result;
    const __int128 value = number.sign == DECIMAL_NEG ? -__int128{number.Lo64} : __int128{number.Lo64};
    using Limits = std::numeric_limits<Integer>;
    if (number.Hi32 != 0 || value < Limits::min() || value > Limits::max()) return DISP_E_OVERFLOW;
    out = static_cast<Integer>(value);
    return S_OK;
}

HRESULT WriteDecimal(const DECIMAL& number, VARTYPE type, VARIANT& out) {
    switch (type) {
        case VT_I1: return WriteInteger(number, reinterpret_cast<int8_t&>(out.cVal));
        case VT_I2: return WriteInteger(number, out.iVal);
        case VT_INT:
        case VT_I4: return WriteInteger(number, out.lVal);
        case VT_I8: return WriteInteger(number, out.llVal);
        case VT_UI1: return WriteInteger(number, out.bVal);
        case VT_UI2: return WriteInteger(number, out.uiVal);
        case VT_UINT:
        case VT_UI4: return WriteInteger(number, out.ulVal);
        case VT_UI8: return WriteInteger(number, out.ullVal);
        case VT_CY: return VarCyFromDec(&number, &out.cyVal);
        case VT_BSTR: return VarBstrFromDec(&number, 0, 0, &out.bstrVal);
        case VT_DECIMAL: out.decVal = number; return S_OK;
        default: return DISP_E_TYPEMISMATCH;
    }
}

HRESULT WriteReal(double real, VARTYPE type, VARIANT& out) {
    if (type == VT_BOOL) {
        out.boolVal = real != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (type == VT_R8) {
        out.dblVal = real;
    } else if (std::fabs(real) > std::numeric_limits<float>::max()) {
        return DISP_E_OVERFLOW;
    } else {
        out.fltVal = static_cast<float>(real);
    }
    return S_OK;
}

// Fills `out`, all but its type.
HRESULT Convert(const VARIANT& source, VARTYPE type, VARIANT& out) {
    if (type == VT_BSTR && (source.vt == VT_EMPTY || bIsReal(source.vt))) {
        out.bstrVal = Bstr(bIsReal(source.vt) ? RealText(source) : u"").Detach();
        return S_OK;
    }
    if (type == VT_BOOL || bIsReal(type)) {
        double real = 0;
        const HRESULT result = ReadReal(source, real);
        return FAILED(result) ? result : WriteReal(real, type, out);
    }
    DECIMAL number{};
    const HRESULT result = ReadDecimal(source, number);
    return FAILED(result) ? result : WriteDecimal(number, type, out);
}

}  // namespace

HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT, VARTYPE type) try {
    if (source->vt == type) return VariantCopy(target, source);

    Variant converted;
    if (const HRESULT result = Convert(*source, type, converted); FAILED(result)) return result;
    converted.vt = type;
    if (const HRESULT result = VariantClear(target); FAILED(result)) return result;
    *target = converted.Detach();
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}
