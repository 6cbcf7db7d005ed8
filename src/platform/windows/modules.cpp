/*
 * Finds the program's own module, and loads libraries that are freed with their owner.
 */
#include "platform/modules.h"

#include <string>

#include "platform/utf8.h"
#include "platform/win32.h"

namespace zdoldb {

// This handle adds no reference, so it must not be freed.
ModuleHandle GetProgramModule() { return GetModuleHandleW(nullptr); }

void* pFindEntryAddress(ModuleHandle module, const char* name) {
    return module ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name)) : nullptr;
}

// A failed load leaves a null handle, for which pFindEntryAddress answers null.
LoadedLibrary::LoadedLibrary(const char* name)
    : m_handle(LoadLibraryW(pszToPlatform((FromUtf8(name) + u".dll").c_str()))) {}

LoadedLibrary::~LoadedLibrary() {
    if (m_handle) FreeLibrary(static_cast<HMODULE>(m_handle));
}

}  // namespace zdoldb
