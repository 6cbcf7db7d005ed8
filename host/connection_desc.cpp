/*
 * Holds the parameters of one connection behind the interface that the library reads, and deletes
 * itself with its last reference. The text getters hand out pointers into the object's own
 * strings, so these are good only while a reference is held.
 */
#include "host/connection_desc.h"

#include <atomic>
#include <utility>

#include "core/host_string.h"

namespace zdoldb::host {
namespace {

class ConnectionDesc final : public HostInterfaceHeader<IConnectionDesc> {
public:
    explicit ConnectionDesc(ConnectionParameters parameters)
        : m_parameters(std::move(parameters)), m_identity{m_parameters.context, m_parameters.name.psz()} {
        // exchange takes the password out of m_parameters, so that the object keeps no plain copy
        // beside the scrambled one.
        if (const auto plain = std::exchange(m_parameters.password, std::nullopt)) {
            m_password = CNatPassword::Scramble(*plain);
        }
    }

    int32_t nInterfaceVersion() const override { return m_parameters.interfaceVersion; }
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override {
        // The count goes into a local, because the member is gone after the delete.
        const uint32_t left = --m_references;
        if (left == 0) delete this;
        return left;
    }

    const char16_t* pszGetUserId() const override {
        // A missing user is a null pointer, which differs from a user whose name is empty.
        return m_parameters.user ? m_parameters.user->psz() : nullptr;
    }
    CNatPassword* pGetPassword(CNatPassword* holder) const override { return &(*holder = m_password); }
    const char16_t* pszGetSource() const override { return m_parameters.source.psz(); }
    const char16_t* pszGetName() const override { return m_parameters.name.psz(); }
    AccessMode nGetAccessMode() const override { return m_parameters.access; }
    int32_t nGetConnectionTimeout() const override { return m_parameters.connectionTimeout; }
    int32_t nGetCommandTimeout() const override { return m_parameters.commandTimeout; }
    const char16_t* pszGetProvider() const override { return m_parameters.provider.psz(); }
    uint32_t nGetCursorOptions() const override { return m_parameters.cursor.bits(); }
    const char16_t* pszGetExtendedInfo() const override { return m_parameters.extendedInfo.psz(); }
    const ConnectionIdentity* pGetIdentity() const override { return &m_identity; }
    const char16_t* pszGetDatabase() const override { return m_parameters.database.psz(); }
    int64_t nGetCacheSize() const override { return m_parameters.cacheSize; }

    void ConnectionSlot16() override {}
    void ConnectionSlot19() override {}
    void ConnectionSlot20() override {}

private:
    // Starts at 0, so the HostRef that MakeConnectionDesc answers has to add the first reference.
    std::atomic<uint32_t> m_references = 0;
    // Stays declared before m_identity, which is built from it and points into its name. The name
    // must not change afterwards.
    ConnectionParameters m_parameters;
    ConnectionIdentity m_identity;
    CNatPassword m_password;
};

}  // namespace

HostRef<IConnectionDesc> MakeConnectionDesc(ConnectionParameters parameters) {
    return new ConnectionDesc(std::move(parameters));
}

}  // namespace zdoldb::host
