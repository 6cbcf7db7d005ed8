// The nine entries that the library exports by name, in the order in which a runtime needs them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zdoldb/base.h"

namespace zdoldb {

struct IComponent;

// The release of the product that the library belongs to.
inline constexpr int32_t kProductVersion = 28;

// The two modules of the runtime that may ask `bDLLCompatible`, and the oldest version it accepts.
inline constexpr int32_t kCoreModule = 7;
inline constexpr int32_t kSqlModule = 28;
inline constexpr uint32_t kRequiredModuleVersion = 41;

// The codes of `Execution`. Any other answers 0.
enum class Notification : uint32_t {
    Start = 3985,                 // with a StartRecord; counted; answers 0 when the services cannot be bound
    Stop = 4875,                  // balances one Start
    ReplaceLocaleService = 4878,  // with an IHostLocaleService

    // The library has nothing to do for these.
    Notify4879 = 4879,
    Notify4963 = 4963,  // answers 2 after the last Stop once the services are bound, else 1
    Notify5238 = 5238,  // answers 0
    Notify5684 = 5684,
    Notify5864 = 5864,
};

struct StartRecord {
    // The first level whose record has `skipsService7`.
    static constexpr uint64_t kLevelWithServiceSwitch = 16;

    uint64_t level;
    void* runtimeModule;  // exports "Execution"; null binds nothing
    uint32_t values[2];   // mean nothing to the library
    uint64_t skipsService7;
};
static_assert(offsetof(StartRecord, runtimeModule) == 8 && offsetof(StartRecord, skipsService7) == 24);

// The signature of each entry, under its name.
namespace entry {

// Answers kProductVersion.
using CheckVersion = int32_t();
// Writes kRequiredModuleVersion, and answers whether `version` reaches it. For a module that may
// not ask it answers false and writes nothing.
using bDLLCompatible = Bool32(int32_t module, uint32_t version, uint32_t* required);

// Counted start and stop. Every use of a component lies between them.
using bExternalInitLibrary = Bool32();
using ExternalTermLibrary = void();

// Take the entries of the virtual machine from the runtime's module, by name.
using bInitZLConvFromVM = Bool32(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion);
using bInitZLCalcFromVM = Bool32(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion);

// A Notification. The runtime exports an entry of the same name and shape for its services.
using Execution = intptr_t(uint32_t code, Word argument);

// A new component with one reference.
using piQueryInterface = IComponent*();

// The library's message texts.
using CommandeComposante = int32_t(uint32_t command, Word argument);

}  // namespace entry

}  // namespace zdoldb
