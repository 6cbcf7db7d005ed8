/*
 * Reads and writes the items of one record through the library's table interface. A memo goes
 * through the table under its number among the memos, anything else through the record buffer,
 * which Record() fetches when it is first needed. Each operation made with Call lets go of that
 * buffer first, so a reference from Record() must not be kept across one. Add and Modify put the
 * fields into the record and then have the library store it.
 */
#include "host/client/table.h"

#include <algorithm>
#include <stdexcept>

#include "platform/utf8.h"

namespace zdoldb::host {
namespace {

constexpr Word kCurrentRecord = 0;
constexpr int32_t kOnlyElement = 0;

void Store(IRecordBuffer& record, const IItemDesc& item, const Value& value) {
    if (record.bWriteColumnValue(&item, &value.typed(), kOnlyElement)) return;
    throw std::invalid_argument(value.ToString() + " does not suit " + ToUtf8(item.pszGetName()));
}

// A text takes its slot without the terminator, anything else all of it.
size_t nWidthInKey(const IItemDesc& column) {
    // A Unicode text slot of 22 bytes counts as 20, a slot of 11 one-byte characters as 10, and a
    // 4-byte number as 4.
    if (column.nGetTypeCode() == ColumnType::UnicodeText) return column.nGetElementSize() - sizeof(char16_t);
    return column.nGetElementSize() - (column.bIsText() ? sizeof(char) : 0);
}

}  // namespace

// m_description is made from m_table and not from the argument, which is moved out by then, so
// m_table has to stay declared before it.
Table::Table(HostRef<ITable> table, HostRef<IConnectionDesc> connection, TableContext context)
    : m_table(std::move(table)),
      m_connection(std::move(connection)),
      m_context(context),
      m_description(HostRef<ITableDesc>::Adopt(m_table->piGetTableDesc())) {
    for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
        m_items.push_back(HostRef<IItemDesc>::Adopt(m_description->piGetItem(i)));
    }
}

Table::~Table() {
    // The buffer goes back before its table is closed. The close bypasses Call, which throws on a
    // refusal, as a destructor must not throw.
    m_record.reset();
    if (m_table) m_table->bCloseForContext(&m_context, m_connection.get(), nullptr);
}

size_t Table::nIndexOf(TextView item) const {
    const auto found =
        std::ranges::find_if(m_items, [&](auto& each) { return bEqualsNoCase(each->pszGetName(), item); });
    if (found == m_items.end()) throw std::out_of_range("There is no item " + ToUtf8(item));
    return found - m_items.begin();
}

uint32_t Table::nMemoNumber(size_t index) const {
    // Counts the memos in front of the item: with memos at indexes 1 and 3, index 1 gives 0 and
    // index 3 gives 1.
    return std::count_if(m_items.begin(), m_items.begin() + index,
                         [](auto& item) { return item->bIsMemo(); });
}

IRecordBuffer& Table::Record() {
    if (!m_record) {
        IRecordBuffer* record = nullptr;
        // Call empties m_record before it runs, so the new buffer is put there afterwards. From
        // then on m_record owns the reference and releases it.
        Call(&ITable::bGetOriginalRecordBuffer, &record);
        m_record.reset(record);
    }
    return *m_record;
}

Value Table::Get(size_t index) {
    Value value;
    Get(index, value);
    return value;
}

void Table::Get(size_t index, Value& value) {
    const IItemDesc* item = m_items.at(index).get();
    if (item->bIsMemo()) {
        Call(&ITable::bGetItemValue, nMemoNumber(index), &value.typed());
    } else if (!Record().bIsColumnPresent(item)) {
        value.typed().SetNull();
    } else if (!Record().ReadColumnValue(&value.typed(), item, kOnlyElement)) {
        throw std::runtime_error(ToUtf8(item->pszGetName()) + " cannot be read");
    }
}

void Table::Set(size_t index, const Value& value) {
    const IItemDesc& item = *m_items.at(index);
    if (item.bIsMemo()) {
        Call(&ITable::bSetItemValue, nMemoNumber(index), &value.typed());
    } else {
        Store(Record(), item, value);
    }
}

void Table::Set(const Fields& fields) {
    for (const Field& field : fields) Set(field.item, field.value);
}

Value Table::KeyOf(TextView key, const std::vector<Value>& components) {
    const IItemDesc& item = *m_items[nIndexOf(key)];
    // The components are stored into a clone, so that the current record keeps its values. Storing
    // brings each into the form of its column, and the key is the resulting slots in order: a
    // Unicode text slot of 22 bytes and a 4-byte integer give 20 + 4 = 24 bytes.
    const RecordRef scratch(Record().piClone());
    if (!scratch) throw std::bad_alloc();

    Bytes bytes;
    for (uint32_t i = 0; i < components.size(); ++i) {
        // The columns of a key count from 1. More values than columns end in the exception below,
        // fewer give just the front part of the key.
        const auto column = HostRef<IItemDesc>::Adopt(item.pGetComponent(i + 1));
        if (!column) throw std::out_of_range(ToUtf8(key) + " has fewer columns");
        Store(*scratch, *column, components[i]);
        const auto* slot = static_cast<const std::byte*>(scratch->pColumnAddress(column.get(), kOnlyElement));
        bytes.insert(bytes.end(), slot, slot + nWidthInKey(*column));
    }
    return bytes;
}

void Table::SetFromFile(TextView memo, const CNatString& path) {
    Call(&ITable::bSetItemText, nMemoNumber(nIndexOf(memo)), path.psz());
}

void Table::SaveToFile(TextView memo, const CNatString& path) {
    Call(&ITable::bConvertItemValue, nMemoNumber(nIndexOf(memo)), path.psz());
}

void Table::Add(const Fields& fields, WriteOptions options) {
    Set(fields);
    Call(&ITable::bAddRecord, options.bits(), LockMode::None);
}

void Table::Modify(const Fields& fields, WriteOptions options) {
    Set(fields);
    Call(&ITable::bModifyRecord, kCurrentRecord, options.bits(), LockMode::None);
}

void Table::Delete() { Call(&ITable::bDeleteRecord, kCurrentRecord, LockMode::None); }

bool Table::Reread() {
    uint32_t flags = 0;
    // The flags are fetched after the reread, so that they tell of the record as it stands now.
    Call(&ITable::bRereadCurrent, kCurrentRecord, LockMode::None, kUnused);
    Call(&ITable::bGetOriginalRowWord, kCurrentRecord, &flags);
    return !RowFlags(flags).has(RowFlag::NotStored);
}

int64_t Table::Count(ReadOptions options) {
    int64_t count = 0;
    Call(&ITable::bCountRecords, &count, nValueOf(CountFlag::Stored), options.bits());
    return count;
}

Browse Table::Where(IQueryAnalysis& condition) {
    char16_t item[kItemNameCapacity] = {};
    Call(&ITable::bFilterOnNamedKey, &condition, item);
    return By(item);
}

Position Table::SaveRecord() {
    uint32_t position = 0;
    Call(&ITable::bSaveFilePosition, &position);
    return Position{position};
}

void Table::RestoreRecord(Position position, Keep keep) {
    Call(&ITable::bRestoreFilePosition, nValueOf(position), keep == Keep::Yes);
}

bool Table::SameRecord(Position first, Position second) {
    Bool32 equal = false;
    Call(&ITable::bCompareSavedPositions, nValueOf(first), nValueOf(second), &equal);
    return equal;
}

void Table::Empty() {
    Call(&ITable::bEmptyTable);
    Call(&ITable::bOpen, m_connection.get(), kUnused, kUnused);
}

void Table::Drop() { Call(&ITable::bDropTable, m_connection.get()); }

}  // namespace zdoldb::host
