// Programs and libraries in the process, and the entries that they export by name.
#pragma once

// Marks a function that its program or library exports.
#ifdef _WIN32
#define ZDOLDB_EXPORT extern "C" __declspec(dllexport)
#else
#define ZDOLDB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace zdoldb {

using ModuleHandle = void*;

// The program that the process runs.
ModuleHandle GetProgramModule();

// Null when `module` is null or exports no such name.
void* pFindEntryAddress(ModuleHandle module, const char* name);

template <class Function>
Function* pFindEntry(ModuleHandle module, const char* name) {
    return reinterpret_cast<Function*>(pFindEntryAddress(module, name));
}

// A library, loaded for as long as this object lives.
class LoadedLibrary {
public:
    // `name` lacks what the platform adds to it: "lib" and ".so", or ".dll".
    explicit LoadedLibrary(const char* name);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // Null when the library could not be loaded.
    ModuleHandle handle() const { return m_handle; }

private:
    ModuleHandle m_handle;
};

}  // namespace zdoldb
