// Destruction as the runtime asks for it: through one ordinary virtual operation.
#pragma once

#include <cstdint>
#include <new>

namespace zdoldb {

// The flag with which a deleting destructor also frees the object's memory.
inline constexpr uint32_t kFreeMemory = 1;

// The body of the deleting destructor of `Class`. Each class of a family has its own.
template <class Class>
void* DestroyAs(Class* object, uint32_t flags) {
    object->Class::~Class();
    if (!(flags & kFreeMemory)) return object;
    ::operator delete(object);
    return nullptr;
}

}  // namespace zdoldb
