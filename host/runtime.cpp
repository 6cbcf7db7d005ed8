/*
 * Starts the library through its exported entries and stops it again when the owning object dies.
 * The entries come from a module loaded by name, or from the caller when the code is linked in.
 * Start then checks the versions, initializes the library and binds it to the program's module, in
 * that order, and a refused step becomes a `std::runtime_error`.
 */
#include "host/runtime.h"

#include <stdexcept>
#include <string>

#include "zdoldb/virtual_machine.h"

namespace zdoldb::host {
namespace {

void Require(bool condition, const char* complaint) {
    if (!condition) throw std::runtime_error(std::string(kLibraryName) + ' ' + complaint);
}

// Deduces `Function` from the field it fills, so each entry is looked up with the type the field
// declares.
template <class Function>
void Find(Function*& entry, ModuleHandle library, const char* name) {
    entry = pFindEntry<Function>(library, name);
}

}  // namespace

LibraryEntries LibraryEntries::FindIn(ModuleHandle library) {
    LibraryEntries entries;
    Find(entries.CheckVersion, library, "CheckVersion");
    Find(entries.bDLLCompatible, library, "bDLLCompatible");
    Find(entries.bExternalInitLibrary, library, "bExternalInitLibrary");
    Find(entries.ExternalTermLibrary, library, "ExternalTermLibrary");
    Find(entries.bInitZLConvFromVM, library, "bInitZLConvFromVM");
    Find(entries.bInitZLCalcFromVM, library, "bInitZLCalcFromVM");
    Find(entries.Execution, library, "Execution");
    Find(entries.piQueryInterface, library, "piQueryInterface");
    Find(entries.CommandeComposante, library, "CommandeComposante");
    return entries;
}

Runtime::Runtime()
    : m_loaded(std::in_place, kLibraryName), m_library(LibraryEntries::FindIn(m_loaded->handle())) {
    Require(m_loaded->handle(), "cannot be loaded");

    // The runtime's values and descriptions are its own copy of the library's classes.
    BindLinkedCode();
    Start();
}

Runtime::Runtime(const LibraryEntries& entries) : m_library(entries) { Start(); }

Runtime::~Runtime() {
    // The stop notification goes out while the library is still initialized. `m_loaded` is
    // destroyed only after this body, so both calls happen before the module is let go.
    m_library.Execution(nValueOf(Notification::Stop), 0);
    m_library.ExternalTermLibrary();
}

void Runtime::Start() {
    uint32_t required = 0;
    Require(m_library.CheckVersion && m_library.CheckVersion() == kProductVersion,
            "belongs to another release");
    Require(m_library.bDLLCompatible(kCoreModule, kRequiredModuleVersion, &required),
            "needs a newer runtime");
    Require(m_library.bExternalInitLibrary(), "does not start");

    // Execution gets the address of this local as an integer. The record lives until Start
    // returns, which covers that call.
    const StartRecord record{
        .level = 0, .runtimeModule = GetProgramModule(), .values = {}, .skipsService7 = 0};
    const bool bound =
        m_library.bInitZLConvFromVM(record.runtimeModule, kVirtualMachineVersion, kVirtualMachineVersion) &&
        m_library.bInitZLCalcFromVM(record.runtimeModule, kVirtualMachineVersion, kVirtualMachineVersion) &&
        m_library.Execution(nValueOf(Notification::Start), reinterpret_cast<Word>(&record));
    // A constructor that throws never runs its destructor, so what bExternalInitLibrary set up is
    // ended here, before Require throws.
    if (!bound) m_library.ExternalTermLibrary();
    Require(bound, "does not find the runtime's entries");
}

}  // namespace zdoldb::host
