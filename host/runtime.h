// The stand-in runtime: it starts the library as the product's runtime does, and stops it again.
#pragma once

#include <optional>

#include "host/services/services.h"
#include "platform/modules.h"
#include "zdoldb/exports.h"

namespace zdoldb::host {

inline constexpr const char* kLibraryName = "zd280oldb64";

// The library's nine entries.
struct LibraryEntries {
    entry::CheckVersion* CheckVersion = nullptr;
    entry::bDLLCompatible* bDLLCompatible = nullptr;
    entry::bExternalInitLibrary* bExternalInitLibrary = nullptr;
    entry::ExternalTermLibrary* ExternalTermLibrary = nullptr;
    entry::bInitZLConvFromVM* bInitZLConvFromVM = nullptr;
    entry::bInitZLCalcFromVM* bInitZLCalcFromVM = nullptr;
    entry::Execution* Execution = nullptr;
    entry::piQueryInterface* piQueryInterface = nullptr;
    entry::CommandeComposante* CommandeComposante = nullptr;

    // Takes each by its name. One that the module does not export stays null.
    static LibraryEntries FindIn(ModuleHandle library);
};

// Keeps the library started for as long as it lives; several may live at once. Release what the
// library handed out first. A library that cannot be started is a `std::runtime_error`.
class Runtime {
public:
    // Loads the built library by name: from beside the program, else from the system's places.
    Runtime();

    // Drives a library whose code is linked into the program.
    explicit Runtime(const LibraryEntries& entries);

    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const LibraryEntries& library() const { return m_library; }

private:
    void Start();

    std::optional<LoadedLibrary> m_loaded;
    LibraryEntries m_library;
};

}  // namespace zdoldb::host
