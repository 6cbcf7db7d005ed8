// The vocabulary of the binary interface between the runtime and the library.
//
// The runtime was not built with our compiler and calls operations by position. So an interface in
// this folder is a struct of pure virtuals in slot order, without overloads and without a virtual
// destructor, and nothing of the standard library crosses it. Positions count from 0.
#pragma once

#include <cstdint>

namespace zdoldb {

// A boolean as it crosses the interface: 0 is false, anything else is true.
using Bool32 = int32_t;

// A pointer-sized argument that one side passes and the other does not interpret.
using Word = uintptr_t;

// The first seven operations of nearly every object that either side hands to the other.
struct IHostInterface {
    virtual int32_t nInterfaceVersion() const = 0;
    virtual int32_t nInterfaceId() const = 0;
    virtual int32_t nInterfaceSlot2() const = 0;
    virtual int32_t nInterfaceSlot3() const = 0;
    virtual void InterfaceSlot4() = 0;

    // Whoever hands an object over has added the reference that the receiver releases.
    // Both answer the references left.
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IHostInterface() = default;
};

// Implements the five constant operations of `Interface`, which names its own `kVersion` and `kId`.
template <class Interface>
class HostInterfaceHeader : public Interface {
public:
    int32_t nInterfaceVersion() const override { return Interface::kVersion; }
    int32_t nInterfaceId() const final { return Interface::kId; }
    int32_t nInterfaceSlot2() const final { return -1; }
    int32_t nInterfaceSlot3() const final { return -1; }
    void InterfaceSlot4() final {}

protected:
    ~HostInterfaceHeader() = default;
};

}  // namespace zdoldb
