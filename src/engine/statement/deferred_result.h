// Rows that are read from the provider once, and then browsed on the client.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/ref.h"
#include "engine/cache/row_cache.h"
#include "engine/filter/filter.h"
#include "engine/provider.h"
#include "engine/statement/browse_place.h"

namespace zdoldb {

class CNatBrowse;
class CNatStatement;

// The result of one statement, its command, shared by the browses of a data file. While the command is
// pending it fetches the rows as it needs them; the first other use fetches the rest. The rows keep
// their indexes: a modified one stays in its place, and an added one comes last.
class CNatDeferredResult : public CNatRefCounted {
public:
    // `provider` keeps the provider's rows to write through, or is null where there are none.
    explicit CNatDeferredResult(std::unique_ptr<IProviderRows> provider = nullptr)
        : m_provider(std::move(provider)) {}

    // `command` has just run its SELECT, with its row cache on. `orderItem` is the item by which that
    // sorts, or null for the own order of the query or the table.
    void Attach(CNatBrowse& command, const CNatColumnValue* orderItem);

    bool bIsDeferredCommand(const CNatStatement& statement) const;
    bool bIsComplete() const { return m_rows->bIsComplete(); }

    // Whether its rows may show writes that a rollback undoes.
    bool bMayBeUncommitted() const { return m_mayBeUncommitted; }

    // What a rollback gives back to a row that was written in the transaction; null for one that was added.
    std::optional<Ref<CNatRecordSnapshot>> GetCommittedRow(int32_t index) const;
    void NoteCommit();

    // Its command has failed to fetch a row, so that the rest cannot be had.
    bool bIsBroken() const;

    // Whether its rows are those that the filter, which may be null, lets through.
    bool bHasFilter(const CNatBoundsFilter* filter) const { return m_filter.bSameFilterHolder(filter); }

    // Whether its rows lie in the order of that item, or in the own order for null.
    bool bIsInOrderOf(const CNatColumnValue* item) const;

    // Whether the rows of the change, once it is applied, may no longer lie in the order of their item.
    bool bIsReorderedBy(const RowChange& change) const;

    // All the rows. Borrowed, and null on failure.
    CNatRowCache* pGetAllRows(CNatErrorInfo* error);

    // Stores a write among the rows, which are complete. An insert learns its row's index.
    bool bApplyChange(RowChange& change, CNatErrorInfo* error);

    // The provider's result is out of date, so that rows are no longer written through it.
    void CloseProviderRows() {
        if (m_provider) m_provider->Close();
    }

    IProviderRows* pGetProviderRows() const { return m_provider.get(); }
    const CNatRowCache& Rows() const { return *m_rows; }

private:
    std::unique_ptr<IProviderRows> m_provider;
    const CNatConnection* m_connection = nullptr;
    CNatBrowse* m_pending = nullptr;
    Ref<CNatRowCache> m_rows;
    FilterHolder m_filter;
    bool m_inOwnOrder = false;
    const CNatColumnValue* m_sortedBy = nullptr;
    bool m_mayBeUncommitted = false;
    std::unordered_map<int32_t, Ref<CNatRecordSnapshot>> m_committedRows;
};

}  // namespace zdoldb
