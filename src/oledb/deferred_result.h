// Deferred rows that can be written through the recordset they were read from.
#pragma once

#include <optional>

#include "engine/statement/deferred_result.h"
#include "oledb/result.h"

namespace zdoldb {

// It keeps the recordset for longer than its command does.
class CNatOleDbDeferredResult final : public CNatDeferredResult {
public:
    void Attach(CNatBrowse& command, const CNatColumnValue* orderItem) override {
        CNatDeferredResult::Attach(command, orderItem);
        m_recordset = CNatOleDbResult::Of(command).pGetRecordset();
    }

    void CloseProviderRows() override { m_recordset = nullptr; }

    // Null when it is closed.
    CAdoCursor* pGetRecordset() const {
        return m_recordset && m_recordset->bIsOpen() ? m_recordset.get() : nullptr;
    }

    std::optional<RecordsetRow> GetRow(int32_t index) const {
        return RecordsetRow::OfCached(pGetRecordset(), Rows(), index);
    }

private:
    Ref<CAdoCursor> m_recordset;
};

}  // namespace zdoldb
