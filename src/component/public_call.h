// The frame of every operation that the runtime calls.
#pragma once

#include "component/module.h"
#include "core/error_info.h"
#include "engine/factory.h"

namespace zdoldb {

// Call it from a `catch` block.
void StoreCurrentException(CNatErrorInfo& error) noexcept;

// Runs `body`, which takes a `CNatErrorInfo*` and answers whether it succeeded, under the module lock.
// A failure replaces `*out`, unless `out` is null. No exception gets through, and `body` does not run
// once the last component is gone.
Bool32 PublicCall(IErrorInfo** out, auto body) noexcept {
    const ModuleLock lock;
    CNatErrorInfo error;
    try {
        if (gpEngineFactory && body(&error)) return true;
    } catch (...) {
        StoreCurrentException(error);
    }
    error.HandOver(out);
    return false;
}

// The same for a `body` that answers a handle on an `Interface`, or an empty one. The runtime receives
// the object with a reference.
template <class Interface>
Interface* PublicHandOut(IErrorInfo** out, auto body) noexcept {
    HostRef<Interface> object;
    PublicCall(out, [&](CNatErrorInfo* error) {
        object = body(error).get();
        return bool(object);
    });
    return object.Detach();
}

}  // namespace zdoldb
