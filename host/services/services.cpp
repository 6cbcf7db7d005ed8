/*
 * Owns the process's one set of services and gives it out in two ways. Execution answers requests
 * with addresses cast to integers, while BindLinkedCode stores the same addresses in the globals
 * of the linked code. Both therefore work on the same allocator, locale and language.
 */
#include "host/services/services.h"

#include "core/host_services.h"
#include "host/vm/entries.h"
#include "platform/modules.h"

namespace zdoldb::host {
namespace {

// The caller names the interface so that the pointer is converted to that base before it becomes
// an integer. A class with several bases, such as LocaleService, may have a different address for
// each.
template <class Interface>
intptr_t nAddressOf(Interface* object) {
    return reinterpret_cast<intptr_t>(object);
}

intptr_t nAnswerRequest(Service service) {
    Services& services = GetServices();
    // Recorded before the switch, so a request that is answered with 0 is listed too.
    services.requests.push_back(service);
    switch (service) {
        case Service::MessageLanguage: return services.language;
        case Service::Objects: return nAddressOf<IHostObjectService>(&services.objects);
        case Service::Locale: return nAddressOf<IHostLocaleService>(&services.locale);
        case Service::Allocator: return nAddressOf<IHostAllocator>(&services.allocator);
        case Service::MessageLanguageVariable:
            // Gives the variable's address, where MessageLanguage gives its present value. 0 means
            // that it is not lent.
            return services.lendsLanguage ? nAddressOf(&services.language) : 0;
    }
    return 0;
}

}  // namespace

Services& GetServices() {
    static Services& services = *new Services;
    return services;
}

void BindLinkedCode() {
    Services& services = GetServices();
    gpHostObjectService = &services.objects;
    gpHostLocaleService = &services.locale;
    gpHostAllocator = &services.allocator;
    gpnMessageLanguage = &services.language;
    BindLinkedValues();
}

ZDOLDB_EXPORT intptr_t Execution(uint32_t code, Word argument) {
    return code == kRequestService ? nAnswerRequest(static_cast<Service>(argument)) : 0;
}

}  // namespace zdoldb::host
