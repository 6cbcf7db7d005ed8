// A data file on an OLE DB connection.
#pragma once

#include <optional>

#include "engine/file/data_file.h"
#include "oledb/result.h"

namespace zdoldb {

class CNatOleDbConnection;
class CNatOleDbDeferredResult;

// It writes records through recordsets, and creates and drops its table through the catalog, with SQL
// as the second choice.
class CNatOleDbDataFile final : public CNatDataFile {
public:
    using CNatDataFile::CNatDataFile;

private:
    // data_file.cpp
    bool bAddLow(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) override;
    bool bModifyLow(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) override;
    bool bDeleteLow(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) override;
    bool bCountInDatabase(const CNatBoundsFilter* filter, int64_t& count, CNatErrorInfo* error) override;
    void EndStatementBrowse(CNatBrowse& statement) override;
    Ref<CNatSavedPosition> piNewSavedPosition() const override;
    Ref<CNatDeferredResult> piNewDeferredResult() const override;

    CNatOleDbResult& Writer() { return CNatOleDbResult::Of(FileStatement()); }
    CNatOleDbDeferredResult* pGetDeferredRows();
    std::optional<RecordsetRow> FindOpenRow(RowChange& change);
    bool bWriteRow(RowChange& change, auto write, CNatErrorInfo* error);

    // data_file_table.cpp
    enum class Route { Catalog, Sql };

    bool bCreateTableInDatabase(TableChange change, CNatErrorInfo* error) override;
    CNatString MakeIndexName(const CNatColumnValue& key) const override;

    CNatOleDbConnection& OleDbConnection() const;
    std::optional<Route> ChangeTableSomehow(TableChange change, CNatErrorInfo* error);
    bool bCreateTableThroughAdox(TableChange change, CNatErrorInfo* error);
    bool bWaitForNewTable(CNatErrorInfo* error);
    void TakeBackNewTable(Route route, CNatErrorInfo* error);
};

}  // namespace zdoldb
