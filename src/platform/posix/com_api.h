// The types and functions of COM that the library uses. Every class lives in the library itself.
#pragma once

#include "platform/posix/automation_api.h"

constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154);
constexpr HRESULT RPC_E_CHANGED_MODE = HRESULT(0x80010106);
constexpr HRESULT XACT_E_NOTRANSACTION = HRESULT(0x8004D00E);

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_ALL = 0x17;

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* id) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* path) = 0;
    virtual HRESULT GetHelpContext(DWORD* context) = 0;
};

// A thread needs no preparing and an object no running: both only succeed.
inline HRESULT CoInitialize(void* /*reserved*/) { return S_OK; }
inline HRESULT OleRun(IUnknown* /*object*/) { return S_OK; }

HRESULT CoCreateInstance(REFCLSID kind, IUnknown* outer, DWORD context, REFIID id, void** object);

// Each thread has one place for error information. Getting it empties the place, and answers S_FALSE
// when it was empty.
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

namespace zdoldb {

// Makes an object of one class and answers its interface `id`. It does not throw.
using ComFactory = HRESULT (*)(REFIID id, void** object);

// Has `factory` make the objects of a known class from now on, and answers the factory that did.
// With a null factory the class is not registered.
ComFactory pReplaceComFactory(REFCLSID kind, ComFactory factory);

}  // namespace zdoldb
