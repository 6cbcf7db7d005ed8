// The frame of every operation that the runtime calls.
#pragma once

#include "component/module.h"
#include "core/error_info.h"
#include "engine/factory.h"
#include "zdoldb/parameter_list.h"

namespace zdoldb {

// Call it from a `catch` block.
void StoreCurrentException(CNatErrorInfo& error) noexcept;

// A parameter list that the runtime may leave out, but not give with holes.
struct ListWithoutHoles {
    const HostParameterList* list;
};

// Two pointers of which a call needs one, either.
struct OneOf {
    const void* first;
    const void* second;
};

// What a call cannot do without: the objects that it reads and the answers that it writes, each through
// a pointer of the runtime's. A call that lacks one fails before its body runs.
class Needs {
public:
    template <class... Arguments>
    explicit Needs(const Arguments&... arguments) : m_hasAll((bIsGiven(arguments) && ...)) {}

    bool bHasAll() const { return m_hasAll; }
    static bool bReportMissing(CNatErrorInfo* error);

private:
    static bool bIsGiven(const void* pointer) { return pointer != nullptr; }
    static bool bIsGiven(ListWithoutHoles parameters);
    static bool bIsGiven(OneOf either) { return either.first || either.second; }
    static bool bIsGiven(const Needs& more) { return more.m_hasAll; }

    bool m_hasAll;
};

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

// The same for a call that needs what `needs` names.
Bool32 PublicCall(IErrorInfo** out, const Needs& needs, auto body) noexcept {
    return PublicCall(out, [&](CNatErrorInfo* error) {
        return needs.bHasAll() ? bool(body(error)) : Needs::bReportMissing(error);
    });
}

// The same for a `body` that answers a handle on an `Interface`, or an empty one. The runtime receives
// the object with a reference.
template <class Interface>
Interface* PublicHandOut(IErrorInfo** out, const Needs& needs, auto body) noexcept {
    HostRef<Interface> object;
    PublicCall(out, needs, [&](CNatErrorInfo* error) {
        object = body(error).get();
        return bool(object);
    });
    return object.Detach();
}

}  // namespace zdoldb
