// What the runtime tells the library about a connection.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zdoldb/base.h"
#include "zdoldb/flags.h"

namespace zdoldb {

class CNatPassword;

// Any value but `ReadOnly` allows writing.
enum class AccessMode : uint32_t { ReadOnly = 1, ReadWrite = 2 };

// The cursors that a program asks for. With none of a group set, the library chooses.
enum class CursorOption : uint32_t {
    Server = 0x01,
    Client = 0x02,

    Dynamic = 0x04,
    Keyset = 0x08,
    Static = 0x10,
    ForwardOnly = 0x100,

    ReadOnly = 0x20,
    Pessimistic = 0x40,
    Optimistic = 0x80,
};
ZDOLDB_FLAGS(CursorOptions, CursorOption)

// In place of a number of seconds or of rows: the program gives none.
inline constexpr int32_t kNoTimeout = -1;
inline constexpr int64_t kNoCacheSize = -2;

// Which of the runtime's connections a description stands for.
struct ConnectionIdentity {
    uint32_t context;
    const char16_t* name;  // may be null
};
static_assert(offsetof(ConnectionIdentity, name) == 8);

// The runtime's description of one connection. A text that it answers may be null, and lives as long
// as the description.
struct IConnectionDesc : IHostInterface {
    static constexpr int32_t kVersion = 4;
    static constexpr int32_t kId = 1;  // our choice

    // The first version that has `nGetCacheSize`.
    static constexpr int32_t kVersionWithCacheSize = 4;

    // 7: null sends no user to the provider, an empty text sends an empty one.
    virtual const char16_t* pszGetUserId() const = 0;
    // 8: makes `holder` share the description's password, and answers `holder`.
    virtual CNatPassword* pGetPassword(CNatPassword* holder) const = 0;
    // 9: a server, a file or an ODBC data source.
    virtual const char16_t* pszGetSource() const = 0;
    // 10, our choice: what an error calls the connection.
    virtual const char16_t* pszGetName() const = 0;
    // 11
    virtual AccessMode nGetAccessMode() const = 0;
    // 12 and 13, our choice: in seconds, or kNoTimeout.
    virtual int32_t nGetConnectionTimeout() const = 0;
    virtual int32_t nGetCommandTimeout() const = 0;
    // 14: the provider's name, which key=value pairs may follow.
    virtual const char16_t* pszGetProvider() const = 0;
    // 15, our choice: the bits of CursorOption.
    virtual uint32_t nGetCursorOptions() const = 0;
    // 16: the library does not call it.
    virtual void ConnectionSlot16() = 0;
    // 17: key=value pairs separated by ";". Those of the library's own keys, which start with "ZD ",
    // do not reach the provider.
    virtual const char16_t* pszGetExtendedInfo() const = 0;
    // 18: never null.
    virtual const ConnectionIdentity* pGetIdentity() const = 0;
    // 19, 20: the library does not call them.
    virtual void ConnectionSlot19() = 0;
    virtual void ConnectionSlot20() = 0;
    // 21
    virtual const char16_t* pszGetDatabase() const = 0;
    // 22, our choice: the rows to fetch at a time, or kNoCacheSize.
    virtual int64_t nGetCacheSize() const = 0;

protected:
    ~IConnectionDesc() = default;
};

}  // namespace zdoldb
