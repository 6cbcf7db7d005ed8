// A data file on an OLE DB connection.
#pragma once

#include <optional>

#include "engine/file/data_file.h"
#include "engine/provider.h"
#include "oledb/result.h"

namespace zdoldb {

class CNatOleDbConnection;
class CNatOleDbDeferredRows;

// The provider's part of a data file. It writes records through recordsets, and creates and drops its
// table through the catalog, with SQL as the second choice.
class CNatOleDbFile final : public IProviderFile {
public:
    explicit CNatOleDbFile(CNatDataFile& file) : m_file(file) {}

    // data_file.cpp
    bool bAdd(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) override;
    bool bModify(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) override;
    bool bDelete(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) override;
    bool bCount(const CNatBoundsFilter* filter, int64_t& count, CNatErrorInfo* error) override;
    void EndBrowse(CNatBrowse& browse) override;
    Ref<CNatSavedPosition> piNewSavedPosition() const override;
    Ref<CNatDeferredResult> piNewDeferredResult() const override;

    // data_file_table.cpp
    bool bCreateTable(TableChange change, CNatErrorInfo* error) override;
    CNatString MakeIndexName(const CNatColumnValue& key) const override;

private:
    CNatOleDbResult& Writer() { return CNatOleDbResult::Of(m_file.FileStatement()); }
    CNatOleDbDeferredRows* pGetDeferredRows();
    std::optional<RecordsetRow> FindOpenRow(RowChange& change);
    bool bWriteRow(RowChange& change, auto write, CNatErrorInfo* error);

    enum class Route { Catalog, Sql };

    CNatConnection& Connection() const { return m_file.Connection(); }
    CNatOleDbConnection& OleDbConnection() const;
    TextView pszGetTableName() const { return m_file.pszGetTableName(); }
    TextView pszGetSqlTableName() const { return m_file.pszGetSqlTableName(); }
    std::optional<Route> ChangeTableSomehow(TableChange change, CNatErrorInfo* error);
    bool bCreateTableThroughAdox(TableChange change, CNatErrorInfo* error);
    bool bWaitForNewTable(CNatErrorInfo* error);
    void TakeBackNewTable(Route route, CNatErrorInfo* error);

    CNatDataFile& m_file;
};

}  // namespace zdoldb
