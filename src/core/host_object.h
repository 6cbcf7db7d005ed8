// The base of the objects that are handed to the runtime.
#pragma once

#include "core/ref.h"
#include "zdoldb/base.h"

namespace zdoldb {

// Implements the header of `Interface` on the two counts. The interface is the first base, so the
// runtime's table of operations is the object's first; the class's own virtuals follow its slots.
template <class Interface>
class HostObject : public HostInterfaceHeader<Interface>, public CNatRefCounted {
public:
    uint32_t AddRef() override { return AddRefOutside(); }
    uint32_t Release() override { return ReleaseOutside(); }
};

}  // namespace zdoldb
