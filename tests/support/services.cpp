#include "component/module.h"
#include "core/messages.h"
#include "host/runtime.h"

namespace zdoldb {

host::LibraryEntries LinkedEntries() {
    return {
        .CheckVersion = nCheckVersion,
        .bDLLCompatible = bIsCompatible,
        .bExternalInitLibrary = bStartLibrary,
        .ExternalTermLibrary = StopLibrary,
        .Execution = nNotify,
        .CommandeComposante = nRunMessageCommand,
    };
}

}  // namespace zdoldb
