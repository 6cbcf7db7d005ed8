/*
 * Obtains the component that a client's connections work through, and throws `std::bad_alloc` if
 * the library gives none.
 */
#include "host/client/client.h"

#include <new>

namespace zdoldb::host {

Client::Client(const Runtime& runtime)
    : m_component(HostRef<IComponent>::Adopt(runtime.library().piQueryInterface())) {
    if (!m_component) throw std::bad_alloc();
}

CNatString Client::ListProviders() {
    CNatTypedValue list;
    m_component->ListProviders(&list);
    return list.text();
}

}  // namespace zdoldb::host
