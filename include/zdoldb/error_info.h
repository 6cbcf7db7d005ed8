// How the runtime learns why an operation answered false.
//
// Such an operation takes an `IErrorInfo**` last. On failure it releases the object that the pointer
// holds, if any, and stores a new one, which the runtime releases. On success it leaves the pointer.
#pragma once

#include <cstdint>

namespace zdoldb {

class CXError;

// The kind of failure, for a program to act on.
enum class ErrorCode : int32_t {
    NotSet = -1,  // no error is stored, or memory ran out
    Failure = 0,
    DuplicateKey = 3,
    ConstraintViolated = 4,
    NotOffered = 7,
    MandatoryValueMissing = 8,
    RowLost = 9,
    TableMissing = 11,
};

// It has no `AddRef`, so its header is one operation shorter than the common one.
struct IErrorInfo {
    // 0 to 4: 1, 1, -1, -1 and nothing.
    virtual int32_t nInterfaceVersion() const = 0;
    virtual int32_t nInterfaceId() const = 0;
    virtual int32_t nInterfaceSlot2() const = 0;
    virtual int32_t nInterfaceSlot3() const = 0;
    virtual void InterfaceSlot4() = 0;
    // 5: answers the references left, and destroys the object at 0.
    virtual uint32_t Release() = 0;
    // 6: all that is known of the error, for a person. It lives until the next call.
    virtual const char16_t* pszGetFullText() = 0;
    // 7: the number of the error; 0 when there is none.
    virtual uint32_t nGetErrorId() const = 0;
    // 8
    virtual ErrorCode nGetCode() const = 0;
    // 9, 10: what the error is about, or null.
    virtual const char16_t* pszGetTableName() const = 0;
    virtual const char16_t* pszGetItemName() const = 0;
    // 11: the error itself, which the runtime reads in place.
    virtual CXError* pGetError() = 0;
    // 12: 1 no error, 2 recoverable, 3 ordinary.
    virtual uint32_t nGetLevel() const = 0;
    // 13 to 17 do nothing.
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    // 18: the deleting destructor. Bit 0 of `flags` asks it to free the memory too.
    virtual void* Destroy(uint32_t flags) = 0;
    // 19: forgets the error.
    virtual void Reset() = 0;

protected:
    ~IErrorInfo() = default;
};

}  // namespace zdoldb
