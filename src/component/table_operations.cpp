// The operations that the runtime calls on a table. Nearly all go straight to the context's data file.
#include "component/component.h"
#include "component/public_call.h"
#include "component/table_object.h"

namespace zdoldb {
namespace {

using File = CNatDataFile;
using Errors = CNatErrorInfo;

// For the operations that report nothing: an unknown context is passed over, and a null one fails.
bool bIfKnown(const ITableContext* context, auto operation) {
    return PublicCall(nullptr, Needs(context), [&](Errors*) {
        if (File* file = gpComponent->Registry().pRegistryFind(*context)) operation(*file);
        return true;
    });
}

// Writes an answer that the runtime asks for, and succeeds.
template <class Out>
bool bAnswer(Out* out, auto value) {
    if (out) *out = value;
    return true;
}

bool bAnswerName(char16_t* out, TextView name) {
    if (out) out[name.copy(out, kItemNameCapacity - 1)] = u'\0';
    return true;
}

AfterRestore nAfterRestore(Bool32 keep) { return keep ? AfterRestore::Keep : AfterRestore::Free; }

}  // namespace

Bool32 CNatTableObject::Forward(ITableContext* context, IErrorInfo** error, auto operation) const {
    return Forward(context, Needs(), error, operation);
}

Bool32 CNatTableObject::Forward(ITableContext* context, const Needs& more, IErrorInfo** error,
                                auto operation) const {
    return PublicCall(error, Needs(context, more), [&](Errors* e) -> bool {
        File* file = gpComponent->Registry().pRegistryFind(*context);
        return file ? operation(*file, e) : Describe(Err::TableNotOpen, Site{7}).bReport(e);
    });
}

Bool32 CNatTableObject::ForwardCreating(ITableContext* context, IConnectionDesc* connection,
                                        IErrorInfo** error, bool (*operation)(File&, Errors*)) {
    const ModuleLock lock;
    bool known = false;
    bIfKnown(context, [&](File&) { known = true; });

    const Bool32 done = PublicCall(error, Needs(context, connection), [&](Errors* e) {
        const Ref<File> file = piGetOrCreateDataFile(*context, *connection, Connect::First, e);
        return file && operation(*file, e);
    });
    if (!done && !known) bCloseForContext(context, connection, nullptr);
    return done;
}

// ---- Opening and closing ----

Bool32 CNatTableObject::nIsCreated(ITableContext* context) {
    bool open = false;
    bIfKnown(context, [&](File& file) { open = file.bIsOpen(); });
    return open;
}

ITableDesc* CNatTableObject::piGetTableDesc() {
    return PublicHandOut<ITableDesc>(nullptr, Needs(), [&](Errors*) { return m_description; });
}

Bool32 CNatTableObject::bAttachContext(ITableContext* context, IConnectionDesc* connection, uint32_t, Word,
                                       IErrorInfo** error) {
    return PublicCall(error, Needs(context, connection), [&](Errors* e) {
        return bool(piGetOrCreateDataFile(*context, *connection, Connect::Later, e));
    });
}

Bool32 CNatTableObject::bOpenOrCreate(ITableContext* context, IConnectionDesc* connection, uint32_t, Word,
                                      IErrorInfo** error) {
    return ForwardCreating(context, connection, error,
                           [](File& file, Errors* e) { return file.bOpenOrCreate(e); });
}

Bool32 CNatTableObject::bCreateTable(ITableContext* context, IConnectionDesc* connection, Word,
                                     IErrorInfo** error) {
    return ForwardCreating(context, connection, error,
                           [](File& file, Errors* e) { return file.bCreateTable(TableChange::Replace, e); });
}

Bool32 CNatTableObject::bOpen(ITableContext* context, IConnectionDesc* connection, uint32_t, Word,
                              IErrorInfo** error) {
    return ForwardCreating(context, connection, error, [](File& file, Errors* e) { return file.bOpen(e); });
}

Bool32 CNatTableObject::bSetSharedOption(ITableContext* context, uint32_t value, IErrorInfo** error) {
    return PublicCall(error, Needs(context), [&](Errors*) {
        gpComponent->Registry().SetSharedOptionForTable(*context, pszTableObjectName(), value);
        return true;
    });
}

Bool32 CNatTableObject::bCloseWithError(ITableContext* context, IConnectionDesc*, IErrorInfo** error) {
    return PublicCall(error, Needs(context), [&](Errors*) {
        gpComponent->Registry().RegistryRemove(*context);
        return true;
    });
}

// Closing a file has no error to store.
Bool32 CNatTableObject::bCloseForContext(ITableContext* context, IConnectionDesc* unused, IErrorInfo*) {
    return bCloseWithError(context, unused, nullptr);
}

Bool32 CNatTableObject::bEmptyTable(ITableContext* context, IErrorInfo** error) {
    return Forward(context, error, [](File& file, Errors* e) { return file.bEmptyTable(e); });
}

Bool32 CNatTableObject::bDropTable(ITableContext* context, IConnectionDesc* connection, IErrorInfo** error) {
    return PublicCall(error, Needs(context, connection),
                      [&](Errors* e) { return bDropTableForContext(*context, *connection, e); });
}

// ---- Writing ----

Bool32 CNatTableObject::bAddRecord(ITableContext* context, uint32_t writeOptions, LockMode lock,
                                   IErrorInfo** error) {
    const WriteRequest request = {.options = WriteOptions(writeOptions), .lock = lock};
    return Forward(context, error, [&](File& file, Errors* e) { return file.bAddRecord(request, e); });
}

Bool32 CNatTableObject::bModifyRecord(ITableContext* context, Word row, uint32_t writeOptions, LockMode lock,
                                      IErrorInfo** error) {
    const WriteRequest request = {.row = row, .options = WriteOptions(writeOptions), .lock = lock};
    return Forward(context, error, [&](File& file, Errors* e) { return file.bModifyRecord(request, e); });
}

Bool32 CNatTableObject::bModifyRecordAlias(ITableContext* context, Word row, uint32_t writeOptions,
                                           LockMode lock, IErrorInfo** error) {
    return bModifyRecord(context, row, writeOptions, lock, error);
}

Bool32 CNatTableObject::bDeleteRecord(ITableContext* context, Word row, LockMode lock, IErrorInfo** error) {
    const WriteRequest request = {.row = row, .lock = lock};
    return Forward(context, error, [&](File& file, Errors* e) { return file.bDeleteRecord(request, e); });
}

// ---- Reading ----

Bool32 CNatTableObject::bRead(ITableContext* context, const char16_t* browse, Direction direction,
                              int64_t count, Bool32, LockMode lock, Word, uint32_t readOptions,
                              IErrorInfo** error) {
    const ReadRequest request = {TextOf(browse), direction, count, lock, ReadOptions(readOptions)};
    return Forward(context, error, [&](File& file, Errors* e) { return file.bRead(request, e); });
}

Bool32 CNatTableObject::bBrowseRead(ITableContext* context, const char16_t* browse, Direction direction,
                                    Bool32 takeAsOriginal, LockMode lock, Word unused, uint32_t readOptions,
                                    IErrorInfo** error) {
    constexpr int64_t kOneRecord = 1;
    return bRead(context, browse, direction, kOneRecord, takeAsOriginal, lock, unused, readOptions, error);
}

Bool32 CNatTableObject::bSearchOnItem(ITableContext* context, const char16_t* item,
                                      const CNatTypedValue* value, Bool32 exact, Bool32, LockMode lock, Word,
                                      Bool32 forward, uint32_t readOptions, IErrorInfo** error) {
    return Forward(context, Needs(value), error, [&](File& file, Errors* e) {
        const SearchRequest request = {.item = TextOf(item),
                                       .value = *value,
                                       .match = exact ? KeyMatch::Whole : KeyMatch::Prefix,
                                       .direction = forward ? Direction::First : Direction::Last,
                                       .lock = lock,
                                       .options = ReadOptions(readOptions)};
        return file.bSearchOnItem(request, e);
    });
}

// An unknown context stores its error 19 all the same, but answers true; a null one is refused.
Bool32 CNatTableObject::bDeactivateKeyFilter(ITableContext* context, const char16_t* browse,
                                             IErrorInfo** error) {
    const std::optional<TextView> name = browse ? std::optional<TextView>(browse) : std::nullopt;
    bool known = false;
    const Bool32 ended = Forward(context, error, [&](File& file, Errors*) {
        known = true;
        file.DeactivateKeyFilter(name);
        return true;
    });
    return ended || (context && !known);
}

Bool32 CNatTableObject::bRereadCurrent(ITableContext* context, Word row, LockMode lock, Word,
                                       IErrorInfo** error) {
    const WriteRequest request = {.row = row, .lock = lock};
    return Forward(context, error, [&](File& file, Errors* e) { return file.bRereadCurrent(request, e); });
}

Bool32 CNatTableObject::bGetOutOfRange(ITableContext* context, const char16_t* browse, Bool32* outOfRange,
                                       IErrorInfo** error) {
    return Forward(context, Needs(outOfRange), error, [&](File& file, Errors* e) {
        bool out = true;
        return file.bGetOutOfRange(TextOf(browse), out, e) && bAnswer(outOfRange, out);
    });
}

Bool32 CNatTableObject::bGetBrowseStates(ITableContext* context, const char16_t* browse, Bool32* found,
                                         Bool32* inRange, IErrorInfo** error) {
    return Forward(context, Needs(OneOf{found, inRange}), error, [&](File& file, Errors* e) {
        bool isFound = false;
        bool isInRange = false;
        return file.bGetBrowseStates(TextOf(browse), isFound, isInRange, e) && bAnswer(found, isFound) &&
               bAnswer(inRange, isInRange);
    });
}

Bool32 CNatTableObject::bAlignBrowseWithCurrent(ITableContext* context, const char16_t* browse,
                                                uint32_t readOptions, IErrorInfo** error) {
    return Forward(context, error, [&](File& file, Errors* e) {
        return file.bAlignBrowseWithCurrent(TextOf(browse), ReadOptions(readOptions), e);
    });
}

Bool32 CNatTableObject::bSetDeferredMode(ITableContext* context, FetchMode mode, IErrorInfo** error) {
    return Forward(context, error, [&](File& file, Errors* e) { return file.bSetDeferredMode(mode, e); });
}

Bool32 CNatTableObject::bReleaseDeferredResult(ITableContext* context, IErrorInfo** error) {
    return Forward(context, error, [](File& file, Errors*) {
        file.ReleaseDeferredResult();
        return true;
    });
}

// ---- Filters ----

Bool32 CNatTableObject::bSetFilter(ITableContext* context, const char16_t* browse,
                                   const CNatTypedValue* lower, Bool32 lowerInclusive,
                                   const CNatTypedValue* upper, Bool32 upperInclusive,
                                   IQueryAnalysis* condition, IErrorInfo** error) {
    const FilterRequest request = {{lower, lowerInclusive != 0}, {upper, upperInclusive != 0}, condition};
    return PublicCall(error, [&](Errors* e) { return bCheckSqlModule(condition, e); }) &&
           Forward(context, error,
                   [&](File& file, Errors* e) { return file.bSetFilter(TextOf(browse), request, e); });
}

Bool32 CNatTableObject::bFilterOnNamedKey(ITableContext* context, IQueryAnalysis* condition, char16_t* browse,
                                          IErrorInfo** error) {
    return PublicCall(error, [&](Errors* e) { return bCheckSqlModule(condition, e); }) &&
           Forward(context, Needs(condition), error, [&](File& file, Errors* e) {
               CNatString name;
               return file.bFilterOnNamedKey(condition, name, e) && bAnswerName(browse, name);
           });
}

Bool32 CNatTableObject::bReactivateFilter(ITableContext* context, const char16_t*, Word, IErrorInfo** error) {
    return Forward(context, error, [](File& file, Errors*) {
        file.ReactivateFilter();
        return true;
    });
}

Bool32 CNatTableObject::bDeactivateFilter(ITableContext* context, const char16_t* browse) {
    return bIfKnown(context, [&](File& file) { file.DeactivateFilter(TextOf(browse)); });
}

// ---- Counts and positions ----

Bool32 CNatTableObject::bCountRecords(ITableContext* context, int64_t* count, uint32_t countFlags,
                                      uint32_t readOptions, IErrorInfo** error) {
    return Forward(context, Needs(count), error, [&](File& file, Errors* e) {
        return file.bCountRecords(*count, CountFlags(countFlags), ReadOptions(readOptions), e);
    });
}

Bool32 CNatTableObject::bGetPerMillePosition(ITableContext* context, const char16_t* browse,
                                             int32_t* perMille, Word, Word, IErrorInfo** error) {
    return Forward(context, Needs(perMille), error, [&](File& file, Errors* e) {
        return file.bGetPerMillePosition(TextOf(browse), *perMille, e);
    });
}

Bool32 CNatTableObject::bGoToPerMille(ITableContext* context, const char16_t* browse, int32_t perMille, Word,
                                      uint32_t readOptions, IErrorInfo** error) {
    return Forward(context, error, [&](File& file, Errors* e) {
        return file.bGoToPerMille(TextOf(browse), perMille, ReadOptions(readOptions), e);
    });
}

Bool32 CNatTableObject::bSaveBrowsePosition(ITableContext* context, const char16_t* browse,
                                            uint32_t* position, uint32_t, IErrorInfo** error) {
    return Forward(context, Needs(position), error, [&](File& file, Errors* e) {
        return file.bSaveBrowsePosition(TextOf(browse), *position, e);
    });
}

Bool32 CNatTableObject::bRestoreBrowsePosition(ITableContext* context, uint32_t position, char16_t* browse,
                                               Bool32 keep, uint32_t restoreOptions, IErrorInfo** error) {
    return Forward(context, error, [&](File& file, Errors* e) {
        CNatString name;
        return file.bRestoreBrowsePosition(position, name, nAfterRestore(keep),
                                           RestoreOptions(restoreOptions), e) &&
               bAnswerName(browse, name);
    });
}

Bool32 CNatTableObject::bSaveFilePosition(ITableContext* context, uint32_t* position, IErrorInfo** error) {
    return Forward(context, Needs(position), error,
                   [&](File& file, Errors* e) { return file.bSaveFilePosition(*position, e); });
}

Bool32 CNatTableObject::bRestoreFilePosition(ITableContext* context, uint32_t position, Bool32 keep,
                                             IErrorInfo** error) {
    return Forward(context, error, [&](File& file, Errors* e) {
        return file.bRestoreFilePosition(position, nAfterRestore(keep), e);
    });
}

Bool32 CNatTableObject::FreeSavedPosition(ITableContext* context, uint32_t position) {
    return bIfKnown(context, [&](File& file) { file.FreeSavedPosition(position); });
}

Bool32 CNatTableObject::bCompareSavedPositions(ITableContext* context, uint32_t first, uint32_t second,
                                               Bool32* equal, IErrorInfo** error) {
    return Forward(context, Needs(equal), error, [&](File& file, Errors* e) {
        bool same = false;
        return file.bCompareSavedPositions(first, second, same, e) && bAnswer(equal, same);
    });
}

// ---- The record ----

Bool32 CNatTableObject::bGetOriginalRecordBuffer(ITableContext* context, IRecordBuffer** record,
                                                 IErrorInfo** error) {
    return Forward(context, Needs(record), error, [&](File& file, Errors*) {
        *record = file.piGetRecordBuffer();
        return *record != nullptr;
    });
}

Bool32 CNatTableObject::bSetOriginalRecordBuffer(ITableContext* context, IRecordBuffer* record,
                                                 IErrorInfo** error) {
    return Forward(context, Needs(record), error,
                   [&](File& file, Errors* e) { return file.bSetRecordBuffer(*record, e); });
}

Bool32 CNatTableObject::bGetOriginalRowWord(ITableContext* context, Word row, uint32_t* rowFlags,
                                            IErrorInfo** error) {
    return Forward(context, Needs(rowFlags), error, [&](File& file, Errors* e) {
        RowFlags flags;
        return file.bGetCurrentRowFlags(row, flags, e) && bAnswer(rowFlags, flags.bits());
    });
}

Bool32 CNatTableObject::bGetItemValue(ITableContext* context, uint32_t memo, CNatTypedValue* value,
                                      IErrorInfo** error) {
    return Forward(context, Needs(value), error,
                   [&](File& file, Errors* e) { return file.bGetItemValue(memo, *value, e); });
}

Bool32 CNatTableObject::bSetItemValue(ITableContext* context, uint32_t memo, const CNatTypedValue* value,
                                      IErrorInfo** error) {
    return Forward(context, Needs(value), error,
                   [&](File& file, Errors* e) { return file.bSetItemValue(memo, *value, e); });
}

Bool32 CNatTableObject::bSetItemText(ITableContext* context, uint32_t memo, const char16_t* path,
                                     IErrorInfo** error) {
    return Forward(context, error,
                   [&](File& file, Errors* e) { return file.bSetItemText(memo, TextOf(path), e); });
}

Bool32 CNatTableObject::bConvertItemValue(ITableContext* context, uint32_t memo, const char16_t* path,
                                          IErrorInfo** error) {
    return Forward(context, error,
                   [&](File& file, Errors* e) { return file.bSaveItemToFile(memo, TextOf(path), e); });
}

// ---- Operations that have no work to do ----

Bool32 CNatTableObject::bReportYes(ITableContext* context, Bool32* answer, Word, IErrorInfo** error) {
    return Forward(context, Needs(answer), error, [&](File&, Errors*) { return bAnswer(answer, true); });
}

Bool32 CNatTableObject::bReportNo(ITableContext* context, Bool32* answer, IErrorInfo** error) {
    return Forward(context, Needs(answer), error, [&](File&, Errors*) { return bAnswer(answer, false); });
}

Bool32 CNatTableObject::bNothingToDo(ITableContext* context, IErrorInfo** error) {
    return Forward(context, error, [](File&, Errors*) { return true; });
}

uint32_t CNatTableObject::nAnswerZero(ITableContext*) { return 0; }

// ---- Operations that no database offers ----

Bool32 CNatTableObject::Refuse(ITableContext* context, RefusedOperation operation, IErrorInfo** error) const {
    return Forward(context, error,
                   [&](File& file, Errors* e) { return file.bRefusedOperation(operation, e); });
}

Bool32 CNatTableObject::Refuse(Site site, IErrorInfo** error) const {
    return PublicCall(error, [&](Errors* e) {
        return Describe(Err::NotSupported, site).WithCode(ErrorCode::NotOffered).bReport(e);
    });
}

Bool32 CNatTableObject::bRefusedOperationA(ITableContext* context, Word, uint32_t, IErrorInfo** error) {
    return Refuse(context, RefusedOperation::Slot19, error);
}

Bool32 CNatTableObject::bRefusedOperationB(ITableContext* context, IErrorInfo** error) {
    return Refuse(context, RefusedOperation::Slot23, error);
}

Bool32 CNatTableObject::bRefusedOperationC(ITableContext* context, uint32_t, Word, IErrorInfo** error) {
    return Refuse(context, RefusedOperation::Slot27, error);
}

Bool32 CNatTableObject::bRefusedOperationD(ITableContext* context, Word, uint32_t, Word, IErrorInfo** error) {
    return Refuse(context, RefusedOperation::Slot29, error);
}

Bool32 CNatTableObject::bRefusedOperationE(ITableContext* context, Word, IErrorInfo** error) {
    return Refuse(context, RefusedOperation::Slot30, error);
}

Bool32 CNatTableObject::bRefusedOperationF(ITableContext* context, Word, Word, Word, Word, Word,
                                           IErrorInfo** error) {
    return Refuse(context, RefusedOperation::Slot55, error);
}

Bool32 CNatTableObject::bRefusedOperationG(Word, Word, IErrorInfo** error) { return Refuse(Site{3}, error); }

Bool32 CNatTableObject::bRefusedOperationH(Word, IErrorInfo** error) { return Refuse(Site{4}, error); }

Bool32 CNatTableObject::bRefusedOperationI(Word, Word, Word, Word, Word, Word, Word, Word,
                                           IErrorInfo** error) {
    return Refuse(Site{5}, error);
}

}  // namespace zdoldb
