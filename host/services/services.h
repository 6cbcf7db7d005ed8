// The services of the stand-in runtime, which its exported "Execution" entry hands out.
#pragma once

#include <cstdint>
#include <vector>

#include "core/messages.h"
#include "host/services/allocator.h"
#include "host/services/locale_service.h"
#include "host/services/object_service.h"

namespace zdoldb::host {

struct Services {
    Allocator allocator;
    LocaleService locale;
    ObjectService objects;

    // The language of messages. The library follows a change at once, because it is lent this variable.
    uint32_t language = nValueOf(Language::English);
    bool lendsLanguage = true;

    // What has been asked for, in order.
    std::vector<Service> requests;
};

// The one set of the process. It is never destroyed, so a string may outlive everything else.
Services& GetServices();

// Binds the library code that is linked into this program, as a start notification binds a loaded library.
void BindLinkedCode();

}  // namespace zdoldb::host
