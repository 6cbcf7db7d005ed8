// Running texts and reading rows.
#include "oledb/result.h"

#include <utility>

#include "engine/file/data_file.h"
#include "oledb/connection.h"
#include "values/value_file.h"

namespace zdoldb {
namespace {

// A text in the form that loading the file gives back: bytes of the code page for an 8-bit memo,
// UTF-16 units for a Unicode one.
bool bSaveTextToFile(const CNatTypedValue& text, bool isAnsiMemo, CodePage page, TextView path,
                     CNatErrorInfo* error) {
    if (isAnsiMemo) {
        const std::string bytes = bIsAnsiTextType(text.type())
                                      ? std::string(text.ansiText())
                                      : WideToCodePage(page, text.text()).value_or(std::string());
        return bSaveBytesToFile(std::as_bytes(std::span(bytes)), path, error);
    }
    const CNatString units = bIsAnsiTextType(text.type())
                                 ? CodePageToWide(page, text.ansiText()).value_or(CNatString())
                                 : CNatString(text.text());
    return bSaveBytesToFile(std::as_bytes(std::span(units.view())), path, error);
}

}  // namespace

std::optional<RecordsetRow> RecordsetRow::OfCached(CAdoCursor* recordset, const CNatRowCache& cache,
                                                   int32_t index) {
    if (!recordset || cache.bIsOutside(index)) return std::nullopt;
    if (std::cmp_not_equal(recordset->nGetRememberedCount(), cache.nRowCount())) return std::nullopt;
    return RecordsetRow{recordset, index};
}

CAdoCursor* CNatOleDbResult::pGetRecordset() const {
    CAdoCursor* recordset = m_result ? m_result->pGetRecordset() : nullptr;
    return recordset && recordset->bIsOpen() ? recordset : nullptr;
}

// A recordset that does not close is of no more use either.
void CNatOleDbResult::CloseRecordset() {
    m_isOnFetchedRow = false;
    if (m_result && !m_result->bReset(nullptr)) m_result = nullptr;
}

bool CNatOleDbResult::bPrepareAndExecute(CNatSqlText& text, ReadOptions options, int64_t& affectedRows,
                                         CNatErrorInfo* error) {
    if (bIsOneOf(text.nGetStatementKind(), StatementKind::Update, StatementKind::Insert,
                 StatementKind::Delete)) {
        return CNatOleDbSqlText::Of(text).bRunAsCommand(affectedRows, error);
    }
    if (!m_result) m_result = MakeRef<CNatOleDbSqlResult>(Connection());
    const OpenRequest request{
        .lock = nLockTypeForLockMode(m_browse.nGetLockMode()),
        .need = options.has(ReadOption::AnyCursor) ? CursorNeed::Any : CursorNeed::Browsable,
        .maxRecords = std::exchange(m_maxRecords, 0)};
    return m_result->bOpenTable(text, request, error);
}

// An add needs the fields of the table, and none of its rows.
bool CNatOleDbResult::bReopenForWriting(CNatErrorInfo* error) {
    const Ref<CNatSqlText> select = m_browse.piNewTextBuilder();
    if (!bBuildSelect(m_browse, {}, *select, error) || !select->bResolveNamedParameters(error)) return false;
    m_browse.Close();
    m_maxRecords = 1;
    int64_t affectedRows = 0;
    return bPrepareAndExecute(*select, {}, affectedRows, error);
}

bool CNatOleDbResult::bReportNotOpen(Site site, CNatErrorInfo* error) const {
    return m_browse
        .Describe(Failure(Err::RecordsetNotOpen, File().pszGetTableName(), m_browse.pszGetName()),
                  Unit::OleDbCursor, site)
        .bReport(error);
}

ReadOutcome CNatOleDbResult::nMove(Direction direction, int64_t count, CNatErrorInfo* error) {
    m_isOnFetchedRow = false;
    if (!pGetRecordset()) return nReachedIf(bReportNotOpen(Site{0}, error));
    if (!m_result->bMove(direction, count, error)) return ReadOutcome::Failed;
    m_isOnFetchedRow = m_result->bHasRow();
    return m_isOnFetchedRow ? ReadOutcome::Reached : ReadOutcome::RanOff;
}

bool CNatOleDbResult::bReadRowValues(CNatValue& value, uint32_t ordinal, CNatErrorInfo* error) {
    const CAdoCursor* recordset = pGetRecordset();
    return recordset ? bFetchRowValues(*recordset, value, ordinal, error) : bReportNotOpen(Site{0}, error);
}

bool CNatOleDbResult::bReadColumns(std::span<CNatColumnValue* const> columns, CNatErrorInfo* error) {
    const CAdoCursor* recordset = pGetRecordset();
    return recordset ? bFetchRow(*recordset, columns, *this, error) : bReportNotOpen(Site{0}, error);
}

bool CNatOleDbResult::bCanMovePrevious() const {
    return pGetRecordset() && pGetRecordset()->bSupportsMovePrevious();
}

void CNatOleDbResult::EnableRowBookmarks() {
    if (CAdoCursor* recordset = pGetRecordset()) recordset->StartRemembering();
}

void CNatOleDbResult::DisableRowBookmarks() {
    if (CAdoCursor* recordset = pGetRecordset()) recordset->StopRemembering();
}

EmptyValues CNatOleDbResult::nGetEmptyValues() const {
    return Connection().Dbms().emptyTextIsNull ? EmptyValues::AreNull : EmptyValues::AreValues;
}

bool CNatOleDbResult::bGetRecordCount(int64_t& count, CNatErrorInfo* error) const {
    const CAdoCursor* recordset = pGetRecordset();
    if (!recordset) return bReportNotOpen(Site{0}, error);
    return bCatchErrors(&Connection(), error, [&] { count = recordset->nGetRecordCount(); });
}

std::optional<RecordsetRow> CNatOleDbResult::GetRow() const {
    CAdoCursor* recordset = pGetRecordset();
    const CNatRowCache* cache = m_browse.pGetRowCache();
    const bool isCurrent =
        recordset && m_isOnFetchedRow && (!cache || m_browse.nGetRowIndex() == cache->nRowCount() - 1);
    if (isCurrent) return RecordsetRow{recordset};
    return cache ? RecordsetRow::OfCached(recordset, *cache, m_browse.nGetRowIndex()) : std::nullopt;
}

// A text memo is saved as it is loaded: an 8-bit one in the connection's code page, a Unicode one in
// UTF-16. The provider hands an 8-bit memo over as UTF-16, so that one goes through a value.
bool CNatOleDbResult::bSaveItemValueToFile(CNatColumnValue& column, TextView path, CNatErrorInfo* error) {
    const std::optional<RecordsetRow> row = m_browse.bIsInResult() ? GetRow() : std::nullopt;
    const bool isOnField = row && !row->remembered && !column.bIsModified();
    const bool isAnsi = bIsAnsiTextType(column.nGetValueType());
    CNatTypedValue value;
    if (isOnField) {
        CAdoFieldInfo& field = row->recordset->GetFieldInfo(column.nGetOrdinal());
        const bool done = bCatchErrors(&Connection(), error, [&] {
            isAnsi ? field.ReadFieldValue(value) : field.SaveFieldToFile(path);
        });
        if (!done || !isAnsi) return done;
    } else if (!column.bReadValue(value, error)) {
        return false;
    }
    if (value.isNull()) return bSaveBytesToFile({}, path, error);
    if (!bIsTextType(value.type())) return bSaveBytesToFile(value.bytes(), path, error);
    return bSaveTextToFile(value, isAnsi, Connection().nGetHostCodePage(), path, error);
}

bool CNatOleDbResult::bSavePosition(CNatSavedPosition& position, CNatErrorInfo* error) {
    CAdoCursor* recordset = pGetRecordset();
    if (!recordset || !m_isOnFetchedRow || !recordset->bSupportsBookmarks()) return true;
    auto& saved = static_cast<CNatOleDbSavedPosition&>(position);
    return bCatchErrors(&Connection(), error, [&] { saved.bookmark = recordset->GetBookmark(); });
}

ReadOutcome CNatOleDbResult::nRestorePosition(const CNatSavedPosition& position, CNatErrorInfo* error) {
    const std::optional<Variant>& bookmark = static_cast<const CNatOleDbSavedPosition&>(position).bookmark;
    CAdoCursor* recordset = pGetRecordset();
    if (!recordset || !bookmark) return ReadOutcome::RanOff;
    m_isOnFetchedRow = bCatchErrors(&Connection(), error, [&] { recordset->SetBookmark(*bookmark); });
    return nReachedIf(m_isOnFetchedRow);
}

}  // namespace zdoldb
