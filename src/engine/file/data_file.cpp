// A data file's life: its descriptions, its record and its statements.
#include "engine/file/data_file.h"

#include <string>

#include "engine/record/slot.h"
#include "engine/statement/identity_fetcher.h"
#include "values/type_maps.h"
#include "values/value_text.h"

namespace zdoldb {

CNatDataFile::CNatDataFile(ITableDesc* description, CNatConnection& connection)
    : m_connection(&connection), m_description(description) {}

CNatDataFile::~CNatDataFile() { Close(); }

void CNatDataFile::Close() {
    EndBrowses();
    m_query.ForgetStatementText();
    m_open = false;
}

void CNatDataFile::EndBrowses() {
    // Positions and the record's origin borrow browses from the set, so they let go of them before
    // it is cleared. Of the origin only the browse is forgotten, and the record itself is left
    // alone.
    m_positions.Clear();
    m_deferred = nullptr;
    m_origin.browse = nullptr;
    m_browses.Clear();
    m_fileStatement = m_countStatement = nullptr;
    m_identityFetcher = nullptr;
    m_filter = nullptr;
    m_query.ForgetJustRun();
}

TextView CNatDataFile::pszGetTableName() const {
    return m_description ? TextOf(m_description->pszGetName()) : TextView();
}

TextView CNatDataFile::pszGetSqlTableName() const {
    const TextView name = m_description ? TextOf(m_description->pszGetSqlTableName()) : TextView();
    return name.empty() ? pszGetTableName() : name;
}

HostRef<ITableDesc> CNatDataFile::piGetDescription() {
    if (CNatTableDesc* description = m_query.pDescriptionForRuntime()) return description;
    return m_description;
}

CNatColumnValue* CNatDataFile::pFindColumn(TextView name, CNatErrorInfo* error) const {
    CNatColumnValue* column = m_record->pFindColumnByName(name);
    if (!column) Describe(Failure(Err::UnknownItem, name), Site{6}, name).bReport(error);
    return column;
}

bool CNatDataFile::bGetQuotedTableName(CNatString& name, CNatErrorInfo* error) const {
    // A query that reads a single table supplies that table's name; otherwise the file's own SQL
    // name is used. The name is then quoted in place.
    if (!m_query.bGetSingleTable(name)) name = pszGetSqlTableName();
    return m_connection->bQuoteIdentifier(name, name, error);
}

bool CNatDataFile::bSetUpRecordContext(CNatErrorInfo* error) {
    if (!m_record) {
        Ref<CNatRecordContext> record = MakeRef<CNatRecordContext>(*this, *m_connection);
        // The record is kept only once its setup has succeeded. After a failure `m_record` is
        // still null, and the next call starts afresh.
        if (!record->bSetUpRecordContext(*m_description, m_boundDescription.get(), error)) return false;
        m_record = std::move(record);
    } else if (m_boundDescription) {
        // A record that exists keeps its columns and is only bound to the database's description.
        m_record->BindColumnDescs(*m_boundDescription);
    }
    CNatDescSnapshot* query = m_query.pSnapshot();
    if (!query) return true;
    query->SetHeldObject(m_record.get());
    return bRunsQueryAsWritten() || bSetColumnQualifiers(error);
}

// The database knows best which columns take values, and of which type those of a query are.
bool CNatDataFile::bAlignDescription(CNatTableDesc& bound, CNatErrorInfo* error) {
    // Set first, because `bSetUpRecordContext` below binds the record to it.
    m_boundDescription = &bound;
    CNatTableDesc* items = m_query.pItems();
    if (items && m_query.bAlignItems(bound)) {
        // The alignment may have changed the items, so their offsets are computed before the
        // record's storage is rebuilt on them.
        items->ComputeRecordLayout();
        m_record->RebuildStorage();
    }
    for (const Ref<CNatColumnDesc>& column : bound.Items()) {
        // Writing is only ever withdrawn here: an item that the description marks as not writable
        // stays so, even where the database's column takes values.
        if (column->bIsWritable()) continue;
        const auto item = HostRef<IItemDesc>::Adopt(m_description->piFindItem(column->pszGetName()));
        if (item) item->SetWritable(false);
    }
    // Without a record there is nothing to bind yet; the later setup finds the bound description
    // in its member.
    return !m_record || bSetUpRecordContext(error);
}

IProviderFile& CNatDataFile::Provider() {
    if (!m_provider) m_provider = gpEngineFactory->piCreateProviderFile(*this);
    return *m_provider;
}

CNatStatement& CNatDataFile::FileStatement() {
    // Made at the first use, and again at the first use after `EndBrowses` has dropped it, so the
    // reference should not be held across a close or a new query.
    if (!m_fileStatement) m_fileStatement = MakeRef<CNatBrowse>(*this);
    return *m_fileStatement;
}

CNatStatement& CNatDataFile::CountStatement() {
    if (!m_countStatement) m_countStatement = MakeRef<CNatBrowse>(*this);
    return *m_countStatement;
}

Failure CNatDataFile::Describe(Failure failure, Site site, TextView item) const {
    failure.On(pszGetTableName(), item).At(Unit::DataFile, site).In(m_connection.get());
    return failure;
}

bool CNatDataFile::bRefusedOperation(RefusedOperation operation, CNatErrorInfo* error) const {
    return Describe(Failure(Err::NotSupported), Site{nValueOf(operation)})
        .WithCode(ErrorCode::NotOffered)
        .bReport(error);
}

// The highest character stands for the end of a range of texts, not for itself.
bool CNatDataFile::bCheckItemHolds(const CNatColumnValue& column, const CNatTypedValue* value,
                                   CNatErrorInfo* error) const {
    constexpr char16_t kHighestCharacter = u'\uFFFF';
    if (!value || bItemHolds(column.Item(), *value)) return true;
    if (bIsWideTextType(value->type())) {
        std::u16string text(value->text());
        std::erase(text, kHighestCharacter);
        // The value is tested again without that character, wherever it stands: a bound of "ab"
        // followed by U+FFFF is accepted when the item can hold "ab". The value itself is not
        // changed, and an absent one passes at the top.
        if (bItemHolds(column.Item(), CNatTypedValue::FromText(text))) return true;
    }
    const Failure refused(Err::ConversionFailed, nValueOf(value->type()), nValueOf(column.nGetItemType()),
                          DumpTypedValue(*value));
    return Describe(refused, Site{37}, column.pszGetItemName()).bReport(error);
}

bool CNatDataFile::bCheckOpen(CNatErrorInfo* error) const {
    // An open file answers at once, and the error is built only for a closed one.
    return m_open || Describe(Failure(Err::TableNotOpen, pszGetTableName()), Site{31}).bReport(error);
}

bool CNatDataFile::bCheckNoRowArgument(Word row, CNatErrorInfo* error) const {
    return row == 0 || Describe(Failure(Err::RecordNumberNotSupported), Site{14}).bReport(error);
}

}  // namespace zdoldb
