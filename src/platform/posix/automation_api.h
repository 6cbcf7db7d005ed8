// The types and functions of OLE Automation that the library uses, with their layout and their
// behaviour on Windows. None of the functions throws.
#pragma once

#include "platform/win32.h"

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID id, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// Nothing here calls a member by name, so this only tells an Automation object from any other.
struct IDispatch : IUnknown {
protected:
    ~IDispatch() = default;
};

constexpr HRESULT DISP_E_PARAMNOTFOUND = HRESULT(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = HRESULT(0x80020005);
constexpr HRESULT DISP_E_BADVARTYPE = HRESULT(0x80020008);
constexpr HRESULT DISP_E_OVERFLOW = HRESULT(0x8002000A);
constexpr HRESULT DISP_E_ARRAYISLOCKED = HRESULT(0x8002000D);

// A text that is preceded by its length in bytes and followed by a terminator. Null is empty.
using OLECHAR = WCHAR;
using BSTR = OLECHAR*;

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);  // a null text leaves the units unset
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

// Days since 1899-12-30. Before that day the integer part is negative, and the absolute value of
// the fraction is still the time since midnight.
using DATE = double;

// Rounds to the second. Fails outside the years 100 to 9999.
INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* time);

// Drops the milliseconds, takes a year below 100 as one of 1950 to 2049, and carries a field that
// is too large into the next (30 February is in March). Fails for a month above 12 or a day above 31.
INT SystemTimeToVariantTime(SYSTEMTIME* time, DATE* date);

// An amount times 10,000.
struct CY {
    LONGLONG int64;
};

// A 96-bit magnitude divided by 10 to the power `scale`, which is at most 28.
struct DECIMAL {
    USHORT wReserved;  // in a VARIANT this is `vt`, so store the type after the number
    BYTE scale;
    BYTE sign;
    ULONG Hi32;
    union {
        struct {
            ULONG Lo32;
            ULONG Mid32;
        };
        ULONGLONG Lo64;
    };
};

constexpr BYTE DECIMAL_NEG = 0x80;

constexpr HRESULT VARCMP_LT = 0;
constexpr HRESULT VARCMP_EQ = 1;
constexpr HRESULT VARCMP_GT = 2;

// Rounding is to the nearest, and to the even digit from halfway. Texts have a point and no
// grouping whatever the locale, and the flags are not read.
HRESULT VarDecRound(const DECIMAL* in, int decimals, DECIMAL* out);
HRESULT VarDecCmp(const DECIMAL* left, const DECIMAL* right);
HRESULT VarCyFromDec(const DECIMAL* in, CY* out);
HRESULT VarDecFromCy(CY in, DECIMAL* out);
HRESULT VarDecFromStr(const OLECHAR* text, LCID locale, ULONG flags, DECIMAL* out);
HRESULT VarBstrFromDec(const DECIMAL* in, LCID locale, ULONG flags, BSTR* out);

using VARTYPE = USHORT;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R4 = 4;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_CY = 6;
constexpr VARTYPE VT_DATE = 7;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_DECIMAL = 14;
constexpr VARTYPE VT_I1 = 16;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_UI2 = 18;
constexpr VARTYPE VT_UI4 = 19;
constexpr VARTYPE VT_I8 = 20;
constexpr VARTYPE VT_UI8 = 21;
constexpr VARTYPE VT_INT = 22;
constexpr VARTYPE VT_UINT = 23;
constexpr VARTYPE VT_SAFEARRAY = 27;
constexpr VARTYPE VT_CARRAY = 28;
constexpr VARTYPE VT_USERDEFINED = 29;
constexpr VARTYPE VT_LPSTR = 30;
constexpr VARTYPE VT_LPWSTR = 31;
constexpr VARTYPE VT_FILETIME = 64;
constexpr VARTYPE VT_BLOB = 65;
constexpr VARTYPE VT_BLOB_OBJECT = 70;
constexpr VARTYPE VT_VECTOR = 0x1000;
constexpr VARTYPE VT_ARRAY = 0x2000;
constexpr VARTYPE VT_BYREF = 0x4000;

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};

// Only arrays of VT_UI1 in one dimension are made. New elements are zero.
SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* bound);
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

using VARIANT_BOOL = SHORT;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
    union {
        struct {
            VARTYPE vt;
            WORD wReserved[3];
            union {
                CHAR cVal;
                BYTE bVal;
                SHORT iVal;
                USHORT uiVal;
                LONG lVal;
                ULONG ulVal;
                INT intVal;
                UINT uintVal;
                LONGLONG llVal;
                ULONGLONG ullVal;
                FLOAT fltVal;
                DOUBLE dblVal;
                VARIANT_BOOL boolVal;
                SCODE scode;
                CY cyVal;
                DATE date;
                BSTR bstrVal;
                IUnknown* punkVal;
                IDispatch* pdispVal;
                SAFEARRAY* parray;
                void* record[2];
            };
        };
        DECIMAL decVal;
    };
};

inline void VariantInit(VARIANT* variant) { variant->vt = VT_EMPTY; }
HRESULT VariantClear(VARIANT* variant);
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);

// Converts among VT_BOOL, the integers, the reals, VT_CY, VT_DECIMAL and VT_BSTR, and from VT_EMPTY.
// The target may be the source, and is left as it was by a failure. The flags are not read.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags, VARTYPE type);
