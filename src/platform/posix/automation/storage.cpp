// BSTRs, arrays, and the VARIANTs that own them.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "platform/automation.h"

namespace {

// What precedes the units of a BSTR. Its size keeps them aligned as an allocation is.
struct BstrHeader {
    uint32_t unused;
    uint32_t byteLength;
};

BstrHeader* pHeaderOf(BSTR text) { return reinterpret_cast<BstrHeader*>(text) - 1; }

std::byte* pNewZeros(size_t count) { return new (std::nothrow) std::byte[count](); }

bool bIsKnownType(VARTYPE type) {
    constexpr VARTYPE kUnassigned = 15;
    return type == zdoldb::kVtByteArray || (type & VT_BYREF) || (type <= VT_UINT && type != kUnassigned);
}

bool bHoldsObject(const VARIANT& variant) {
    return (variant.vt == VT_UNKNOWN || variant.vt == VT_DISPATCH) && variant.punkVal;
}

// Turns a bytewise copy into one that owns what it holds. False when memory runs out.
bool bTakeOwnCopy(VARIANT& copy) {
    if (bHoldsObject(copy)) copy.punkVal->AddRef();
    if (copy.vt == VT_BSTR && copy.bstrVal) {
        copy.bstrVal = SysAllocStringLen(copy.bstrVal, SysStringLen(copy.bstrVal));
        return copy.bstrVal != nullptr;
    }
    if (copy.vt == zdoldb::kVtByteArray && copy.parray) {
        SAFEARRAY* source = copy.parray;
        copy.parray = SafeArrayCreate(VT_UI1, 1, source->rgsabound);
        if (!copy.parray) return false;
        std::memcpy(copy.parray->pvData, source->pvData, source->rgsabound[0].cElements);
    }
    return true;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
    return text ? SysAllocStringLen(text, static_cast<UINT>(std::char_traits<OLECHAR>::length(text)))
                : nullptr;
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    const size_t bytes = size_t{length} * sizeof(OLECHAR);
    if (bytes > std::numeric_limits<uint32_t>::max()) return nullptr;
    void* memory = ::operator new(sizeof(BstrHeader) + bytes + sizeof(OLECHAR), std::nothrow);
    if (!memory) return nullptr;

    const BSTR units = reinterpret_cast<BSTR>(new (memory) BstrHeader{0, static_cast<uint32_t>(bytes)} + 1);
    if (text) std::memcpy(units, text, bytes);
    units[length] = u'\0';
    return units;
}

void SysFreeString(BSTR text) {
    if (text) ::operator delete(pHeaderOf(text));
}

UINT SysStringLen(BSTR text) { return text ? pHeaderOf(text)->byteLength / sizeof(OLECHAR) : 0; }

SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds) {
    if (type != VT_UI1 || dimensions != 1 || !bounds) return nullptr;
    std::byte* data = pNewZeros(bounds->cElements);
    if (!data) return nullptr;
    auto* array = new (std::nothrow) SAFEARRAY{1, 0, sizeof(BYTE), 0, data, {*bounds}};
    if (!array) delete[] data;
    return array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (!array) return S_OK;
    if (array->cLocks != 0) return DISP_E_ARRAYISLOCKED;
    delete[] static_cast<std::byte*>(array->pvData);
    delete array;
    return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (array->cLocks != 0) return DISP_E_ARRAYISLOCKED;
    std::byte* data = pNewZeros(bound->cElements);
    if (!data) return E_OUTOFMEMORY;

    std::memcpy(data, array->pvData, std::min(bound->cElements, array->rgsabound[0].cElements));
    delete[] static_cast<std::byte*>(std::exchange(array->pvData, data));
    array->rgsabound[0] = *bound;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (!array || !data) return E_INVALIDARG;
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    if (!array) return E_INVALIDARG;
    if (array->cLocks == 0) return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT VariantClear(VARIANT* variant) {
    if (!bIsKnownType(variant->vt)) return DISP_E_BADVARTYPE;
    if (variant->vt == zdoldb::kVtByteArray) {
        if (const HRESULT result = SafeArrayDestroy(variant->parray); FAILED(result)) return result;
    }
    if (variant->vt == VT_BSTR) SysFreeString(variant->bstrVal);
    if (bHoldsObject(*variant)) variant->punkVal->Release();
    variant->vt = VT_EMPTY;
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
    if (!bIsKnownType(source->vt)) return DISP_E_BADVARTYPE;
    if (target == source) return S_OK;
    if (const HRESULT result = VariantClear(target); FAILED(result)) return result;

    VARIANT copy = *source;
    if (!bTakeOwnCopy(copy)) return E_OUTOFMEMORY;
    *target = copy;
    return S_OK;
}
