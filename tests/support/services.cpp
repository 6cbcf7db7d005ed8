/*
 * Gathers the library's entry functions, linked into the test program, in the table from which
 * `LinkedRuntime` starts its `host::Runtime`.
 */
#include "component/module.h"
#include "core/messages.h"
#include "host/runtime.h"
#include "oledb/component.h"
#include "values/operators.h"

namespace zdoldb {

// The initialisers must keep the order in which `host::LibraryEntries` declares its members.
host::LibraryEntries LinkedEntries() {
    return {
        .CheckVersion = nCheckVersion,
        .bDLLCompatible = bIsCompatible,
        .bExternalInitLibrary = bStartLibrary,
        .ExternalTermLibrary = StopLibrary,
        .bInitZLConvFromVM = bBindConversionsOf,
        .bInitZLCalcFromVM = bBindOperatorsOf,
        .Execution = nNotify,
        .piQueryInterface = CNatOleDbComponent::piCreate,
        .CommandeComposante = nRunMessageCommand,
    };
}

}  // namespace zdoldb
