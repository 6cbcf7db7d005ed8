// The rows of a browse as an ADO recordset holds them.
#pragma once

#include <cstdint>
#include <optional>

#include "core/ref.h"
#include "engine/provider.h"
#include "engine/statement/browse.h"
#include "oledb/ado/cursor.h"
#include "oledb/sql_result.h"

namespace zdoldb {

// A record of an open recordset.
struct RecordsetRow {
    Ref<CAdoCursor> recordset;
    std::optional<int32_t> remembered = {};  // without a number, the current one

    // Row `index` of a cache that was filled from `recordset`, which may be null. Nothing unless each
    // row of the cache has its bookmark there.
    static std::optional<RecordsetRow> OfCached(CAdoCursor* recordset, const CNatRowCache& cache,
                                                int32_t index);
};

// The provider's result of a browse. It writes records through a recordset, not by SQL texts: through
// its own, or through that of the file's deferred result. A refused write is undone, and a refused
// constraint gets its public code.
class CNatOleDbResult final : public IProviderResult {
public:
    explicit CNatOleDbResult(CNatBrowse& browse) : m_browse(browse) {}

    // The component makes no other kind of result.
    static CNatOleDbResult& Of(CNatStatement& statement) {
        return static_cast<CNatOleDbResult&>(statement.Result());
    }

    bool bPrepareAndExecute(CNatSqlText& text, ReadOptions options, int64_t& affectedRows,
                            CNatErrorInfo* error) override;
    CNatSqlResult* pGetOpenResult() const override { return pGetRecordset() ? m_result.get() : nullptr; }
    ReadOutcome nMove(Direction direction, int64_t count, CNatErrorInfo* error) override;
    void CloseResult() override { CloseRecordset(); }
    bool bReadRowValues(CNatValue& value, uint32_t ordinal, CNatErrorInfo* error) override;
    bool bReadColumns(std::span<CNatColumnValue* const> columns, CNatErrorInfo* error) override;
    EmptyValues nGetEmptyValues() const override;

    // A text is saved as its UTF-16 units, without a terminator.
    bool bSaveItemValueToFile(CNatColumnValue& column, TextView path, CNatErrorInfo* error) override;

    bool bCanMovePrevious() const override;
    void EnableRowBookmarks() override;
    void DisableRowBookmarks() override;
    bool bSavePosition(CNatSavedPosition& position, CNatErrorInfo* error) override;
    ReadOutcome nRestorePosition(const CNatSavedPosition& position, CNatErrorInfo* error) override;

    // Null while none is open.
    CAdoCursor* pGetRecordset() const;
    void CloseRecordset();
    bool bGetRecordCount(int64_t& count, CNatErrorInfo* error) const;

    // The record that the statement stands on, when the recordset can go to it.
    std::optional<RecordsetRow> GetRow() const;

    // ---- Writing (result_write.cpp). The record then holds what the provider has stored. ----

    // Into `deferredRows`, which remembers the new record; without those into its own recordset.
    bool bInsertRecord(CAdoCursor* deferredRows, WriteOptions options, CNatErrorInfo* error);

    // Each fails without a row.
    bool bUpdateRecord(const std::optional<RecordsetRow>& row, WriteOptions options, CNatErrorInfo* error);
    bool bDeleteRecord(const std::optional<RecordsetRow>& row, CNatErrorInfo* error);

    // Whether the provider lets the record's own identifier be written, when the options ask for that.
    bool bCheckOwnIdentifier(StatementKind write, WriteOptions options, CNatErrorInfo* error) const;

private:
    CNatDataFile& File() const { return m_browse.File(); }
    CNatConnection& Connection() const { return m_browse.Connection(); }

    bool bReopenForWriting(CNatErrorInfo* error);
    bool bReportNotOpen(Site site, CNatErrorInfo* error) const;

    CNatBrowse& m_browse;
    Ref<CNatOleDbSqlResult> m_result;
    int64_t m_maxRecords = 0;
    bool m_isOnFetchedRow = false;  // the recordset's current record is the row fetched last
};

// A position in a result without a cache, which only the provider can find again.
class CNatOleDbSavedPosition final : public CNatSavedPosition {
public:
    std::optional<Variant> bookmark;
};

}  // namespace zdoldb
