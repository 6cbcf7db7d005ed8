// What a column is: its set-up, its names and its keys.
#include "engine/record/column_value.h"

#include <algorithm>

#include "engine/record/record_context.h"
#include "sql/connection.h"
#include "values/factory.h"
#include "values/item_traits.h"

namespace zdoldb {

// The owner is stored first because Connection() goes through it. A composite key gets no value
// buffer, so methods that touch m_value must allow for null.
bool CNatColumnValue::bInit(CNatRecordContext& owner, uint32_t ordinal, CNatColumnDesc* columnDesc,
                            CNatErrorInfo* error) {
    m_owner = &owner;
    m_ordinal = ordinal;
    m_columnDesc = columnDesc;
    m_emptiness.reset();
    if (!bIsCompositeKey()) m_value = gpValueFactory->piCreateValueObject(&Connection());
    return Connection().bQuoteIdentifier(pszGetItemName(), m_quotedItemName, error) &&
           Connection().bQuoteIdentifier(pszGetSqlName(), m_quotedSqlName, error);
}

void CNatColumnValue::ResetValueBuffer() {
    m_emptiness.reset();
    if (!m_value) return;
    // The column holds its own reference to the record, since the buffer of a plain column points
    // into it.
    m_record = &m_owner->CurrentRecord();
    m_flag = m_record->FlagOf(*m_item);
    m_memoEdit = {};
    if (bIsMemo()) {
        // A memo's value lives in the buffer and not in the record, so the buffer is shared with
        // the current snapshot under the memo's index.
        m_value->SetEmbedded(nGetValueType());
        m_owner->CurrentSnapshot().Memos().Share(nGetBoundIndex(), m_value);
    } else {
        m_value->AttachBuffer(m_record->Slot(*m_item));
    }
    m_value->AttachItem(m_item.get(), m_columnDesc.get());
    // The record's presence flag decides the NULL state, so this comes after the buffer has been
    // attached.
    SetBufferNull(!m_record->bIsPresent(*m_item));
}

void CNatColumnValue::SetColumnDesc(CNatColumnDesc* columnDesc) {
    m_columnDesc = columnDesc;
    m_emptiness.reset();
    if (m_value) m_value->AttachItem(m_item.get(), columnDesc);
}

void CNatColumnValue::SetQualifier(TextView name, TextView quotedName) {
    m_qualifier = name;
    m_quotedQualifier = quotedName;
    // The cached name contains the old qualifier; clearing it makes pszGetQualifiedName build a
    // new one.
    m_qualifiedName.Clear();
}

CNatConnection& CNatColumnValue::Connection() const { return m_owner->Connection(); }

TextView CNatColumnValue::pszGetSqlName() const { return SqlNameOf(*m_item); }

// Built once and then kept. In a query the qualifier comes first, or the quoted table name when no
// qualifier is set; outside a query no prefix is used. If quoting fails the result is null and
// nothing is kept, so the next call tries again.
const CNatString* CNatColumnValue::pszGetQualifiedName(CNatErrorInfo* error) {
    if (!m_qualifiedName.empty()) return &m_qualifiedName;
    CNatString name;
    if (m_owner->bIsQueryBased()) {
        name = m_quotedQualifier;
        const TextView table = TextOf(m_item->pszGetTableName());
        if (name.empty() && !table.empty() && !Connection().bQuoteIdentifier(table, name, error)) {
            return nullptr;
        }
    }
    m_qualifiedName = name.AppendSeparated(u".", m_quotedSqlName);
    return &m_qualifiedName;
}

// Searches the owner's memo list on each call, so the index follows the order of that list.
int32_t CNatColumnValue::nGetBoundIndex() const {
    const auto memos = m_owner->MemoColumns();
    const auto found = std::ranges::find(memos, this);
    return found == memos.end() ? -1 : static_cast<int32_t>(found - memos.begin());
}

TypeCode CNatColumnValue::nGetValueType() const { return nValueTypeOfColumnType(nGetItemType()); }

ColumnType CNatColumnValue::nCheckItemLink() const {
    return m_columnDesc ? m_columnDesc->nCheckItemLink() : ColumnType::None;
}

// The database's description prevails over the item where there is one.
bool CNatColumnValue::bIsMemoColumn() const { return m_columnDesc ? m_columnDesc->bIsMemo() : bIsMemo(); }

bool CNatColumnValue::bIsAutoIncrement() const { return bIsAutoIdType(nGetItemType()); }

bool CNatColumnValue::bIsDescAutoIncrement() const {
    return m_columnDesc && bIsAutoIdType(m_columnDesc->nGetTypeCode());
}

// The database's description is asked first, since the item may state fewer digits. With 7 digits
// a date-time is cut, with 3 it is not.
bool CNatColumnValue::bIsCutInRecord() const {
    constexpr uint32_t kRecordSecondDigits = 3;
    const IItemDesc& described = m_columnDesc ? *m_columnDesc : *m_item;
    return nGetItemType() == ColumnType::DateTime && described.nGetDecimals() > kRecordSecondDigits;
}

bool CNatColumnValue::bIsUpdatable() const { return !m_columnDesc || m_columnDesc->bIsWritable(); }

const CNatColumnDesc* CNatColumnValue::pGetQueryItem() const {
    // The cast is unchecked: it relies on a query-based owner having only column descriptions as
    // items.
    return m_owner->bIsQueryBased() ? static_cast<const CNatColumnDesc*>(m_item.get()) : nullptr;
}

bool CNatColumnValue::bIsComputedColumn() const {
    const CNatColumnDesc* item = pGetQueryItem();
    // In a query every entry other than a plain column counts as computed; for a table the item
    // itself tells.
    return item ? item->nGetQueryColumnKind() != SelectEntryKind::Column : m_item->bIsComputed();
}

bool CNatColumnValue::bTakesPartInRead(MemoUses memos) const {
    return !bIsCompositeKey() && (!bIsMemo() || memos.has(MemoUse::Read));
}

bool CNatColumnValue::bTakesPartInWrite(MemoUses memos) const {
    // Unlike reading, writing also leaves out computed columns.
    return !bIsCompositeKey() && !bIsComputedColumn() && (!bIsMemo() || memos.has(MemoUse::Write));
}

bool CNatColumnValue::bHasComponent(const CNatColumnValue& column) const {
    return std::ranges::find(m_components, &column) != m_components.end();
}

bool CNatColumnValue::bIsKey() const { return m_item->bIsKey() || (m_columnDesc && m_columnDesc->bIsKey()); }

bool CNatColumnValue::bIsUniqueKey() const {
    return m_item->bIsUniqueKey() || (m_columnDesc && m_columnDesc->bIsUniqueKey());
}

bool CNatColumnValue::bAllowsDuplicates() const {
    // One nullable component is enough to let the whole key repeat.
    if (bIsCompositeKey()) return std::ranges::any_of(m_components, &CNatColumnValue::bAllowsDuplicates);
    return bItemMayBeNull(m_columnDesc ? *m_columnDesc : *m_item);
}

// A unique key that may be NULL does not identify a row, because several rows can hold NULL. A
// primary key is accepted without asking about NULL.
bool CNatColumnValue::bIsIdentifyingKey() const {
    const bool primary = m_item->bIsPrimaryKey() || (m_columnDesc && m_columnDesc->bIsPrimaryKey());
    return primary || (bIsUniqueKey() && !bAllowsDuplicates());
}

}  // namespace zdoldb
