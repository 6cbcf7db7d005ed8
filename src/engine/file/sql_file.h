// The engine's own part of a data file, by SQL texts, for a provider that has no better way.
#pragma once

#include "engine/file/data_file.h"
#include "engine/provider.h"

namespace zdoldb {

// Hands each file operation to the CNatDataFile that it was made for and answers with what that
// file answers. The reference is borrowed and is the adapter's whole state, so the file must
// outlive it. Of the three row writes, bModify alone passes the row change on; bAdd and bDelete
// leave the caller's change as it was.
class CNatSqlFile final : public IProviderFile {
public:
    explicit CNatSqlFile(CNatDataFile& file) : m_file(file) {}

    bool bAdd(const WriteRequest& request, RowChange&, CNatErrorInfo* error) override {
        return m_file.bAddBySql(request, error);
    }
    bool bModify(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) override {
        return m_file.bModifyBySql(request, change, error);
    }
    bool bDelete(const WriteRequest&, RowChange&, CNatErrorInfo* error) override {
        return m_file.bDeleteBySql(error);
    }
    bool bCreateTable(TableChange change, CNatErrorInfo* error) override {
        return m_file.bCreateTableBySql(change, error);
    }
    CNatString MakeIndexName(const CNatColumnValue& key) const override { return m_file.SqlIndexName(key); }
    bool bCount(const CNatBoundsFilter* filter, int64_t& count, CNatErrorInfo* error) override {
        return m_file.bCountBySql(filter, count, error);
    }
    // Static in CNatDataFile, so the browse is ended without touching m_file.
    void EndBrowse(CNatBrowse& browse) override { CNatDataFile::EndBrowseResult(browse); }
    // A new object of the engine's own class on each call, shared with no other caller.
    Ref<CNatSavedPosition> piNewSavedPosition() const override { return MakeRef<CNatSavedPosition>(); }
    Ref<CNatDeferredResult> piNewDeferredResult() const override { return MakeRef<CNatDeferredResult>(); }

private:
    CNatDataFile& m_file;
};

}  // namespace zdoldb
