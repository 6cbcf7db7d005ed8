// The object that the runtime holds for a table or a query.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/host_object.h"
#include "engine/file/data_file.h"
#include "zdoldb/table.h"

namespace zdoldb {

class CNatTableObject;
class Needs;
using CNatTableObjectPool = CNoCaseStringMap<CNatTableObject>;

// It does no database work: each operation finds the data file of the calling context and forwards to
// it. The pool keeps the object only for as long as the runtime holds it.
class CNatTableObject final : public HostObject<ITable> {
public:
    // `description` is null for a query, whose first run gives one.
    CNatTableObject(CNatString poolKey, ITableDesc* description)
        : m_poolKey(std::move(poolKey)), m_description(description) {}

    bool bIsPooled() const { return m_pool != nullptr; }
    void JoinPool(CNatTableObjectPool& pool);
    void LeavePool() noexcept;

    // Runs the query into the context's data file.
    bool bOpenTableObject(ITableContext& context, IConnectionDesc& connection, const QueryRequest& request,
                          QueryOutcome& outcome, CNatErrorInfo* error);
    bool bDropTableForContext(ITableContext& context, IConnectionDesc& connection, CNatErrorInfo* error);

    // Empty without a description.
    TextView pszTableObjectName() const { return m_description ? TextOf(m_description->pszGetName()) : u""; }

    // ---- ITable (table_operations.cpp) ----

    uint32_t AddRef() override;
    uint32_t Release() override;
    Bool32 nIsCreated(ITableContext* context) override;
    ITableDesc* piGetTableDesc() override;
    Bool32 bReportYes(ITableContext* context, Bool32* answer, Word unused, IErrorInfo** error) override;
    Bool32 bAttachContext(ITableContext* context, IConnectionDesc* connection, uint32_t unusedMode,
                          Word unused, IErrorInfo** error) override;
    Bool32 bOpenOrCreate(ITableContext* context, IConnectionDesc* connection, uint32_t unusedMode,
                         Word unused, IErrorInfo** error) override;
    Bool32 bCreateTable(ITableContext* context, IConnectionDesc* connection, Word unused,
                        IErrorInfo** error) override;
    Bool32 bOpen(ITableContext* context, IConnectionDesc* connection, uint32_t unusedMode, Word unused,
                 IErrorInfo** error) override;
    Bool32 bSetSharedOption(ITableContext* context, uint32_t value, IErrorInfo** error) override;
    Bool32 bCloseWithError(ITableContext* context, IConnectionDesc* unused, IErrorInfo** error) override;
    Bool32 bAddRecord(ITableContext* context, uint32_t writeOptions, LockMode lock,
                      IErrorInfo** error) override;
    Bool32 bModifyRecordAlias(ITableContext* context, Word row, uint32_t writeOptions, LockMode lock,
                              IErrorInfo** error) override;
    Bool32 bRefusedOperationA(ITableContext* context, Word, uint32_t, IErrorInfo** error) override;
    Bool32 bDeleteRecord(ITableContext* context, Word row, LockMode lock, IErrorInfo** error) override;
    Bool32 bModifyRecord(ITableContext* context, Word row, uint32_t writeOptions, LockMode lock,
                         IErrorInfo** error) override;
    Bool32 bSearchOnItem(ITableContext* context, const char16_t* item, const CNatTypedValue* value,
                         Bool32 exact, Bool32 takeAsOriginal, LockMode lock, Word unused, Bool32 forward,
                         uint32_t readOptions, IErrorInfo** error) override;
    Bool32 bRefusedOperationB(ITableContext* context, IErrorInfo** error) override;
    Bool32 bRereadCurrent(ITableContext* context, Word row, LockMode lock, Word unused,
                          IErrorInfo** error) override;
    Bool32 bBrowseRead(ITableContext* context, const char16_t* browse, Direction direction,
                       Bool32 takeAsOriginal, LockMode lock, Word unused, uint32_t readOptions,
                       IErrorInfo** error) override;
    Bool32 bRead(ITableContext* context, const char16_t* browse, Direction direction, int64_t count,
                 Bool32 takeAsOriginal, LockMode lock, Word unused, uint32_t readOptions,
                 IErrorInfo** error) override;
    Bool32 bRefusedOperationC(ITableContext* context, uint32_t, Word, IErrorInfo** error) override;
    Bool32 bNothingToDo(ITableContext* context, IErrorInfo** error) override;
    Bool32 bRefusedOperationD(ITableContext* context, Word, uint32_t, Word, IErrorInfo** error) override;
    Bool32 bRefusedOperationE(ITableContext* context, Word, IErrorInfo** error) override;
    Bool32 bGetOutOfRange(ITableContext* context, const char16_t* browse, Bool32* outOfRange,
                          IErrorInfo** error) override;
    Bool32 bGetBrowseStates(ITableContext* context, const char16_t* browse, Bool32* found, Bool32* inRange,
                            IErrorInfo** error) override;
    Bool32 bSetDeferredMode(ITableContext* context, FetchMode mode, IErrorInfo** error) override;
    uint32_t nAnswerZero(ITableContext* context) override;
    Bool32 bGetOriginalRowWord(ITableContext* context, Word row, uint32_t* rowFlags,
                               IErrorInfo** error) override;
    Bool32 bSetFilter(ITableContext* context, const char16_t* browse, const CNatTypedValue* lower,
                      Bool32 lowerInclusive, const CNatTypedValue* upper, Bool32 upperInclusive,
                      IQueryAnalysis* condition, IErrorInfo** error) override;
    Bool32 bFilterOnNamedKey(ITableContext* context, IQueryAnalysis* condition, char16_t* browse,
                             IErrorInfo** error) override;
    Bool32 bReactivateFilter(ITableContext* context, const char16_t* browse, Word unused,
                             IErrorInfo** error) override;
    Bool32 bDeactivateFilter(ITableContext* context, const char16_t* browse) override;
    Bool32 bRestoreBrowsePosition(ITableContext* context, uint32_t position, char16_t* browse, Bool32 keep,
                                  uint32_t restoreOptions, IErrorInfo** error) override;
    Bool32 FreeSavedPosition(ITableContext* context, uint32_t position) override;
    Bool32 bSaveBrowsePosition(ITableContext* context, const char16_t* browse, uint32_t* position,
                               uint32_t unused, IErrorInfo** error) override;
    Bool32 bReportNo(ITableContext* context, Bool32* answer, IErrorInfo** error) override;
    Bool32 bCountRecords(ITableContext* context, int64_t* count, uint32_t countFlags, uint32_t readOptions,
                         IErrorInfo** error) override;
    Bool32 bGetPerMillePosition(ITableContext* context, const char16_t* browse, int32_t* perMille,
                                Word unused, Word alsoUnused, IErrorInfo** error) override;
    Bool32 bGoToPerMille(ITableContext* context, const char16_t* browse, int32_t perMille, Word unused,
                         uint32_t readOptions, IErrorInfo** error) override;
    Bool32 bGetItemValue(ITableContext* context, uint32_t memo, CNatTypedValue* value,
                         IErrorInfo** error) override;
    Bool32 bSetItemValue(ITableContext* context, uint32_t memo, const CNatTypedValue* value,
                         IErrorInfo** error) override;
    Bool32 bGetOriginalRecordBuffer(ITableContext* context, IRecordBuffer** record,
                                    IErrorInfo** error) override;
    Bool32 bSetOriginalRecordBuffer(ITableContext* context, IRecordBuffer* record,
                                    IErrorInfo** error) override;
    Bool32 bSetItemText(ITableContext* context, uint32_t memo, const char16_t* path,
                        IErrorInfo** error) override;
    Bool32 bConvertItemValue(ITableContext* context, uint32_t memo, const char16_t* path,
                             IErrorInfo** error) override;
    Bool32 bDeactivateKeyFilter(ITableContext* context, const char16_t* browse, IErrorInfo** error) override;
    Bool32 bAlignBrowseWithCurrent(ITableContext* context, const char16_t* browse, uint32_t readOptions,
                                   IErrorInfo** error) override;
    Bool32 bRefusedOperationF(ITableContext* context, Word, Word, Word, Word, Word,
                              IErrorInfo** error) override;
    Bool32 bRefusedOperationG(Word, Word, IErrorInfo** error) override;
    Bool32 bRefusedOperationH(Word, IErrorInfo** error) override;
    Bool32 bRefusedOperationI(Word, Word, Word, Word, Word, Word, Word, Word, IErrorInfo** error) override;
    Bool32 bReleaseDeferredResult(ITableContext* context, IErrorInfo** error) override;
    Bool32 bCompareSavedPositions(ITableContext* context, uint32_t first, uint32_t second, Bool32* equal,
                                  IErrorInfo** error) override;
    Bool32 bEmptyTable(ITableContext* context, IErrorInfo** error) override;
    Bool32 bSaveFilePosition(ITableContext* context, uint32_t* position, IErrorInfo** error) override;
    Bool32 bRestoreFilePosition(ITableContext* context, uint32_t position, Bool32 keep,
                                IErrorInfo** error) override;
    Bool32 bDropTable(ITableContext* context, IConnectionDesc* connection, IErrorInfo** error) override;
    Bool32 bCloseForContext(ITableContext* context, IConnectionDesc* unused, IErrorInfo* error) override;
    void Destroy(uint32_t flags) override;

private:
    // Whether the connection is opened, and its database created if need be, before a file is made.
    enum class Connect { First, Later };

    Ref<CNatDataFile> piGetOrCreateDataFile(ITableContext& context, IConnectionDesc& connection, Connect when,
                                            CNatErrorInfo* error);
    static bool bCheckSqlModule(const IQueryAnalysis* module, CNatErrorInfo* error);
    Failure Describe(Err id, Site site) const;

    // Each runs `operation(file, error)` as a public call, which also needs what `more` names. The
    // last makes the file when the context has none, and takes such a file away again when the
    // operation fails.
    Bool32 Forward(ITableContext* context, IErrorInfo** error, auto operation) const;
    Bool32 Forward(ITableContext* context, const Needs& more, IErrorInfo** error, auto operation) const;
    Bool32 ForwardCreating(ITableContext* context, IConnectionDesc* connection, IErrorInfo** error,
                           bool (*operation)(CNatDataFile&, CNatErrorInfo*));
    Bool32 Refuse(ITableContext* context, RefusedOperation operation, IErrorInfo** error) const;
    Bool32 Refuse(Site site, IErrorInfo** error) const;

    CNatString m_poolKey;
    HostRef<ITableDesc> m_description;
    CNatTableObjectPool* m_pool = nullptr;
};

}  // namespace zdoldb
