// All that the library exports. `zdoldb/exports.h` says what each entry does.
#include "zdoldb/exports.h"

#include "component/module.h"
#include "core/messages.h"
#include "oledb/component.h"
#include "platform/modules.h"
#include "values/operators.h"

using namespace zdoldb;

ZDOLDB_EXPORT int32_t CheckVersion() { return nCheckVersion(); }

ZDOLDB_EXPORT Bool32 bDLLCompatible(int32_t module, uint32_t version, uint32_t* required) {
    return bIsCompatible(module, version, required);
}

// Its counterpart is `ExternalTermLibrary`, which stops what this starts.
ZDOLDB_EXPORT Bool32 bExternalInitLibrary() { return bStartLibrary(); }

ZDOLDB_EXPORT void ExternalTermLibrary() { StopLibrary(); }

// Binds the conversions alone, from the runtime module that the caller passes with the range of
// versions it accepts. The operators are bound by a separate call, `bInitZLCalcFromVM`.
ZDOLDB_EXPORT Bool32 bInitZLConvFromVM(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion) {
    return bBindConversionsOf(runtimeModule, lowestVersion, highestVersion);
}

ZDOLDB_EXPORT Bool32 bInitZLCalcFromVM(void* runtimeModule, int32_t lowestVersion, int32_t highestVersion) {
    return bBindOperatorsOf(runtimeModule, lowestVersion, highestVersion);
}

ZDOLDB_EXPORT intptr_t Execution(uint32_t code, Word argument) { return nNotify(code, argument); }

// Despite its name it takes no interface identifier: each call goes to `piCreate` for the
// component.
ZDOLDB_EXPORT IComponent* piQueryInterface() { return CNatOleDbComponent::piCreate(); }

// Answers 32 bits, where `Execution` answers a value as wide as a pointer.
ZDOLDB_EXPORT int32_t CommandeComposante(uint32_t command, Word argument) {
    return nRunMessageCommand(command, argument);
}
