// Deferred rows that can be written through the recordset they were read from.
#pragma once

#include <optional>

#include "engine/statement/deferred_result.h"
#include "oledb/result.h"

namespace zdoldb {

// The provider's part of deferred rows. It keeps the recordset for longer than its command does.
class CNatOleDbDeferredRows final : public IProviderRows {
public:
    // The component makes no other kind.
    static CNatOleDbDeferredRows& Of(const CNatDeferredResult& deferred) {
        return static_cast<CNatOleDbDeferredRows&>(*deferred.pGetProviderRows());
    }

    void Attach(CNatBrowse& browse) override { m_recordset = CNatOleDbResult::Of(browse).pGetRecordset(); }
    void Close() override { m_recordset = nullptr; }

    // Null when it is closed.
    CAdoCursor* pGetRecordset() const {
        return m_recordset && m_recordset->bIsOpen() ? m_recordset.get() : nullptr;
    }

    // Row `index` of `deferred`, whose part this is.
    std::optional<RecordsetRow> GetRow(const CNatDeferredResult& deferred, int32_t index) const {
        return RecordsetRow::OfCached(pGetRecordset(), deferred.Rows(), index);
    }

private:
    Ref<CAdoCursor> m_recordset;
};

}  // namespace zdoldb
