// How the engine makes the objects that have a form of the provider's own.
#pragma once

#include <memory>

#include "core/ref.h"

namespace zdoldb {

class CNatColumnValue;
class CNatConnection;
class CNatDataFile;
class CNatBrowse;
class CNatTableDesc;
class IProviderFile;
class IProviderResult;
struct IItemDesc;
struct ITableDesc;

// The component implements this. No operation answers null.
class IEngineFactory {
public:
    virtual Ref<CNatTableDesc> piCreateTableDesc(CNatConnection& connection) = 0;
    virtual Ref<CNatColumnValue> piCreateColumnValue(IItemDesc& item) = 0;

    // The provider's part of a data file, at the first need of it: it may keep `file`.
    virtual std::unique_ptr<IProviderFile> piCreateProviderFile(CNatDataFile& file) = 0;

    // The provider's part of a browse that is being made: it may keep `browse` and ask for its file and
    // connection, but not yet for anything of the browse's own. The file also runs its own writes and counts
    // on browses.
    virtual std::unique_ptr<IProviderResult> piCreateProviderResult(CNatBrowse& browse) = 0;

    // Empties `connection`, and closes the connection when only the pool still holds it. Takes the
    // module lock, because the runtime releases a description without it.
    virtual void ReleaseConnection(Ref<CNatConnection>& connection) noexcept = 0;

protected:
    ~IEngineFactory() = default;
};

// The current component's factory, or null when there is no component.
inline IEngineFactory* gpEngineFactory = nullptr;

// One use of a pooled connection, or none. Value buffers refer to the connection too, so a class
// declares its use first: it is then given back after them.
class ConnectionUse {
public:
    explicit ConnectionUse(CNatConnection* connection);
    ConnectionUse(const ConnectionUse&) = delete;
    ConnectionUse& operator=(const ConnectionUse&) = delete;
    ~ConnectionUse();

    CNatConnection* get() const { return m_connection.get(); }
    CNatConnection* operator->() const { return get(); }
    CNatConnection& operator*() const { return *get(); }

private:
    Ref<CNatConnection> m_connection;
};

}  // namespace zdoldb
