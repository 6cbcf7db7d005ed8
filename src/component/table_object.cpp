/*
 * Opens and drops tables for the runtime's contexts and keeps the object in its pool while someone
 * outside holds it. Opening first settles that the SQL module and this one accept each other, then
 * finds or makes the context's data file and runs the query on it. The registry ties a context to
 * its file between calls, so each failure path has to decide whether that entry stays.
 */
#include "component/table_object.h"

#include "component/component.h"
#include "component/module.h"
#include "core/version.h"
#include "engine/description/table_desc.h"

namespace zdoldb {
namespace {

constexpr TextView kSqlModuleFileName = u"zd280sql64.dll";

// `tooOld` names the module whose version was rejected, `refusing` the one that rejected it.
bool bRefuseModule(TextView tooOld, TextView refusing, Site site, CNatErrorInfo* error) {
    return Failure(Err::ModuleVersionMismatch, tooOld, refusing).At(Unit::TableObject, site).bReport(error);
}

}  // namespace

uint32_t CNatTableObject::AddRef() {
    const ModuleLock lock;
    return AddRefOutside();
}

uint32_t CNatTableObject::Release() {
    const ModuleLock lock;
    // A count of 1 means that the last outside holder is letting go. It still holds the object
    // while the pool gives it up, so the order matters; with a count of 2 the object stays pooled.
    if (nOutsideCount() == 1) LeavePool();
    return ReleaseOutside();
}

void CNatTableObject::Destroy(uint32_t) {
    const ModuleLock lock;
    LeavePool();
    delete this;
}

void CNatTableObject::JoinPool(CNatTableObjectPool& pool) {
    // If the pool does not take the object, `m_pool` stays null and `LeavePool` has nothing to do.
    if (pool.bAdd(m_poolKey, this)) m_pool = &pool;
}

// This may destroy the object.
void CNatTableObject::LeavePool() noexcept {
    // The member is cleared before the removal, because the object may not exist afterwards. A
    // second call finds null and does nothing.
    if (CNatTableObjectPool* pool = std::exchange(m_pool, nullptr)) {
        pool->bRemoveFirstIf([this](auto&, auto& pooled) { return pooled == this; });
    }
}

Ref<CNatDataFile> CNatTableObject::piGetOrCreateDataFile(ITableContext& context, IConnectionDesc& connection,
                                                         Connect when, CNatErrorInfo* error) {
    const ConnectionUse pooled = gpComponent->piGetConnection(connection);
    // With `Connect::First` this comes before the lookup, so it holds for a file that is already
    // registered too.
    if (when == Connect::First && !pooled->bConnect(error)) return nullptr;
    if (CNatDataFile* known = gpComponent->Registry().pRegistryFind(context)) return known;
    // Checked only for a new file; a registered one is returned above without it.
    if (m_description && !bCheckRecordLayout(*m_description, error)) return nullptr;

    const Ref<CNatDataFile> file = MakeRef<CNatDataFile>(m_description.get(), *pooled);
    // Registered before any query has run, so a caller whose query fails must take the entry out
    // again.
    gpComponent->Registry().RegistryAdd(context, file);
    return file;
}

// Each side must accept the other, once for each component.
bool CNatTableObject::bCheckSqlModule(const IQueryAnalysis* module, CNatErrorInfo* error) {
    // A request without a module passes but does not set the mark, so a later one that brings a
    // module is still checked.
    if (!module || gpComponent->bSqlModuleChecked()) return true;

    if (!module->bIsCompatible(kModuleNumber, kRequiredModuleVersion,
                               reinterpret_cast<int32_t*>(&gnKeptVersion))) {
        return bRefuseModule(kModuleFileName, kSqlModuleFileName, Site{1}, error);
    }
    // Must follow the call above, which is given `gnKeptVersion` to write to.
    if (gnKeptVersion < kRequiredModuleVersion)
        return bRefuseModule(kSqlModuleFileName, kModuleFileName, Site{2}, error);
    // Set only when both sides have agreed; after a refusal the next open asks again.
    gpComponent->SetSqlModuleChecked();
    return true;
}

bool CNatTableObject::bOpenTableObject(ITableContext& context, IConnectionDesc& connection,
                                       const QueryRequest& request, QueryOutcome& outcome,
                                       CNatErrorInfo* error) {
    // Comes first, so a refused module leaves no file in the registry.
    if (!bCheckSqlModule(request.query, error)) return false;

    const Ref<CNatDataFile> file = piGetOrCreateDataFile(context, connection, Connect::Later, error);
    if (!file) return false;
    if (!file->bExecuteQuery(request, outcome, error)) {
        // A prepared query keeps its statement for the next run.
        if (!file->bQuerySnapshotFlag()) gpComponent->Registry().RegistryRemove(context);
        return false;
    }
    // Finding nothing is a success, and the description from an earlier open stays in place.
    if (!outcome.found) return true;

    m_description = file->piGetDescription();
    // A file without a description makes the open fail, although its query succeeded.
    return bool(m_description);
}

bool CNatTableObject::bDropTableForContext(ITableContext& context, IConnectionDesc& connection,
                                           CNatErrorInfo* error) {
    const Ref<CNatDataFile> file = piGetOrCreateDataFile(context, connection, Connect::First, error);
    if (!file) return false;

    const bool dropped = file->bDropTable(error);
    // The entry goes whether or not the drop worked, so the context's next call starts with a new
    // file. `file` keeps the object alive until the return.
    gpComponent->Registry().RegistryRemove(context);
    return dropped;
}

Failure CNatTableObject::Describe(Err id, Site site) const {
    return Failure(id, pszTableObjectName()).On(pszTableObjectName()).At(Unit::TableObject, site);
}

}  // namespace zdoldb
