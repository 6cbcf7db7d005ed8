/*
 * Collects parameters together with the array of pointers through which the library reads them.
 */
#include "host/parameter_list.h"

#include <new>
#include <utility>

namespace zdoldb::host {

static_assert(sizeof(CNatTypedValue) <= sizeof(HostParameter::value));

ParameterList::Record::Record(CNatTypedValue content, size_t start, size_t length, ParameterFlags flags)
    : HostParameter{0, {}, static_cast<uint32_t>(start), static_cast<uint32_t>(length), flags.bits()} {
    // The value is built inside the raw bytes of HostParameter, so ~Record has to destroy it by
    // hand.
    new (value) CNatTypedValue(std::move(content));
}

ParameterList::Record::~Record() { Value().~CNatTypedValue(); }

void ParameterList::Add(CNatTypedValue value, size_t start, size_t length, ParameterFlags flags) {
    // A deque leaves its records in place as it grows, so their addresses stay good. The vector
    // may move, so its address is taken anew.
    m_addresses.push_back(&m_records.emplace_back(std::move(value), start, length, flags));
    m_list.count = static_cast<uint32_t>(m_addresses.size());
    m_list.parameters = m_addresses.data();
}

}  // namespace zdoldb::host
