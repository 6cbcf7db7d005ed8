/*
 * Fills, numbers, searches and copies the items of a description. New items go through `AddItem`,
 * which settles a free name and files the item in the item list and, where it applies, in the key
 * and memo lists, all of which refer to the same object. `ComputeRecordLayout` has to follow the
 * last addition, as the offsets depend on the order and sizes of the items. Lookups inside the
 * library borrow an item, while the interface's getters pass theirs through `piHandOut`, which
 * gives the caller a reference.
 */
#include "engine/description/table_desc.h"

#include <algorithm>
#include <limits>

#include "core/failure.h"
#include "core/host_locale.h"
#include "sql/connection.h"
#include "sql/sql_result.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

using ItemSpan = std::span<const Ref<CNatColumnDesc>>;

CNatColumnDesc* pFirstOf(ItemSpan items, auto matches) {
    const auto found = std::ranges::find_if(items, [&](const auto& item) { return matches(*item); });
    return found == items.end() ? nullptr : found->get();
}

// `Detach` leaves the reference with the caller, who has to give it back; `bHasAllColumnsOf` does
// so by adopting what `piGetItem` answers.
IItemDesc* piHandOut(IItemDesc* item) { return HostRef<IItemDesc>(item).Detach(); }

IItemDesc* piHandOut(ItemSpan items, uint32_t index) {
    return index < items.size() ? piHandOut(items[index].get()) : nullptr;
}

// Files `item` by the number that it comes with: 0 puts it first and renumbers the others.
void File(std::vector<Ref<CNatColumnDesc>>& list, const Ref<CNatColumnDesc>& item, int32_t number,
          void (CNatColumnDesc::*setNumber)(int32_t)) {
    // With A at 0 and B at 1, a new C that comes with 0 makes the list C, A, B, numbered 0, 1, 2.
    if (number == 0) {
        list.insert(list.begin(), item);
        for (int32_t place = 0; const auto& listed : list) (*listed.*setNumber)(place++);
        return;
    }
    // The size is read before the item goes in, so it is the item's own index: 2 in a list of two.
    // Another number is kept as it came, and the item still goes to the end.
    if (number == kUnnumbered) (*item.*setNumber)(static_cast<int32_t>(list.size()));
    list.push_back(item);
}

}  // namespace

// Both names are set before the read, because the provider reads the table that the SQL name
// gives. They stay set when the read fails.
bool CNatTableDesc::bOpenByName(TextView name, Describe what, CNatErrorInfo* error) {
    SetName(name);
    SetSqlTableName(name);
    return bReadNamedTable(what, error);
}

bool CNatTableDesc::bReadNamedTable(Describe, CNatErrorInfo* error) {
    return Failure(Err::NotSupported, m_name).On(m_name).bReport(error);
}

bool CNatTableDesc::bOpenFromResult(CNatSqlResult& result, CNatErrorInfo* error) {
    // The name has to be settled before the loop, since each item is given it as its table name.
    if (m_name.empty()) m_name = IntegerToText(result.nGetNumber());
    for (uint32_t index = 0; index < result.nGetColumnCount(); ++index) {
        const CNatResultColumn* column = result.pGetColumnDescriptor(index, error);
        // The items added so far stay in the description, without a layout, so a caller drops it
        // after a failure.
        if (!column) return false;
        const auto item = MakeRef<CNatColumnDesc>(
            ColumnDefinition{.name = column->name,
                             .tableName = m_name,
                             .sqlName = column->name,
                             .shape = {column->itemType, column->itemSize, column->digits, column->scale}});
        item->SetProviderType(column->adoType,
                              result.Connection().GetNativeTypeName(column->adoType).value_or(CNatString()));
        AddItem(item);
    }
    ComputeRecordLayout();
    return true;
}

void CNatTableDesc::AddItem(const Ref<CNatColumnDesc>& item) {
    const TextView name = item->pszGetName();
    // The name is made unique before the item is filed, or the item would find itself and count
    // its own name as taken.
    item->SetName(UnusedName(name.empty() ? BuildExprAlias(m_elementCount) : CNatString(name)));
    File(m_items, item, item->nGetOrdinal(), &CNatColumnDesc::SetOrdinal);
    if (item->bIsKey()) AddKey(item);
    if (item->bIsMemo()) m_memos.push_back(item);
}

void CNatTableDesc::AddKey(const Ref<CNatColumnDesc>& item) {
    File(m_keys, item, item->nGetKeyNumber(), &CNatColumnDesc::SetKeyNumber);
}

CNatString CNatTableDesc::UnusedName(TextView name) const {
    CNatString unused = name;
    // The number is put after the name as given, not after the last attempt: with "price" and
    // "price2" taken, the answer is "price3". Names that differ only in a way the runtime's
    // comparison ignores count as taken too.
    for (uint32_t number = 2; pFindItem(unused); ++number) unused = name + IntegerToText(number);
    return unused;
}

void CNatTableDesc::ComputeRecordLayout() {
    // Both sums start again from 0, so the layout can be computed anew after each change.
    m_totalSize = 0;
    m_elementCount = 0;
    const auto place = [this](CNatColumnDesc& item) {
        item.SetPlace(static_cast<int32_t>(m_totalSize), static_cast<int32_t>(m_elementCount));
        m_totalSize += item.nGetTotalSize();
        m_elementCount += item.nGetElementCount();
    };
    // Composite keys are placed in a second pass, behind the columns, wherever they stand in the
    // list. For a column of 4 bytes, a composite key of 12 and a column of 8, the offsets are 0,
    // 12 and 4; the record size is 12 and the total size 24.
    for (const auto& item : m_items) {
        if (!item->bIsCompositeKey()) place(*item);
    }
    m_recordSize = m_totalSize;
    for (const auto& item : m_items) {
        if (item->bIsCompositeKey()) place(*item);
    }
}

Ref<CNatTableDesc> CNatTableDesc::piClone(CloneKeys keys) const {
    Ref<CNatTableDesc> clone = gpEngineFactory->piCreateTableDesc(*m_connection);
    clone->m_name = m_name;
    clone->m_sqlTableName = m_sqlTableName;
    clone->m_tableType = m_tableType;

    // The choice is taken from the source and fixed in the clone, because the keys that
    // `AllColumns` adds could lead the clone to another item.
    const CNatColumnDesc* identifying = pGetIdentifyingItem();
    for (const auto& item : m_items) {
        const Ref<CNatColumnDesc> copy = item->piClone(*clone);
        // This comes before `AddItem`, which files an item among the keys only when it already is
        // one. The new key allows duplicates, as nothing tells that the column's values are
        // unique.
        if (keys == CloneKeys::AllColumns && !copy->bIsKey() && !copy->bIsTextMemo()) {
            const KeyFlag order = copy->bIsDescending(kWholeKey) ? KeyFlag::Descending : KeyFlag::Ascending;
            copy->SetKeyProperties(kUnnumbered, KeyFlag::Duplicates | order);
        }
        clone->AddItem(copy);
        if (item == identifying) clone->m_identifyingItem = copy.get();
    }
    clone->ComputeRecordLayout();
    return clone;
}

CNatColumnDesc* CNatTableDesc::pFindItem(TextView name) const {
    // The runtime's comparison is slow, and most callers write a name as the table does.
    if (auto* exact = pFirstOf(m_items, [&](auto& item) { return item.pszGetName() == name; })) return exact;
    // An exact spelling anywhere in the list wins over an earlier item that only the runtime's
    // comparison finds equal.
    return pFirstOf(m_items, [&](auto& item) { return bEqualsHost(item.pszGetName(), name); });
}

CNatColumnDesc* CNatTableDesc::pGetIdentifyingItem() const {
    // An item fixed by a query's order or by cloning goes before any key. An empty description
    // answers null.
    if (m_identifyingItem || m_items.empty()) return m_identifyingItem;
    if (auto* primary = pFirstOf(m_keys, [](auto& key) { return key.bIsPrimaryKey(); })) return primary;
    if (auto* unique = pFirstOf(m_keys, bIsUniqueKeyItem)) return unique;
    if (!m_keys.empty()) return m_keys.front().get();
    auto* plain = pFirstOf(m_items, [](auto& item) { return !item.bIsMemo(); });
    // When every item is a memo, the first one has to serve.
    return plain ? plain : m_items.front().get();
}

bool CNatTableDesc::bHasAllColumnsOf(const ITableDesc& other, CNatErrorInfo* error) const {
    for (uint32_t index = 0; index < other.nGetItemCount(); ++index) {
        const auto item = HostRef<IItemDesc>::Adopt(other.piGetItem(index));
        const TextView name = TextOf(item->pszGetName());
        // A composite key passes unchecked, whether or not this description has it.
        if (item->bIsCompositeKey() || pFindItem(name)) continue;
        return Failure(Err::ItemMissing, m_name, name).On(m_name).At(Unit::TableDesc, Site{1}).bReport(error);
    }
    return true;
}

IItemDesc* CNatTableDesc::piGetItem(uint32_t index) const { return piHandOut(m_items, index); }
IItemDesc* CNatTableDesc::piGetKey(uint32_t index) const { return piHandOut(m_keys, index); }
IItemDesc* CNatTableDesc::piGetMemo(uint32_t index) const { return piHandOut(m_memos, index); }
IItemDesc* CNatTableDesc::piFindItem(const char16_t* name) const {
    return piHandOut(pFindItem(TextOf(name)));
}
IItemDesc* CNatTableDesc::piGetIdentifyingItem() const { return piHandOut(pGetIdentifyingItem()); }

IConnectionDesc* CNatTableDesc::piGetConnectionDesc() const {
    return m_connection.get() ? &m_connection->Description() : nullptr;
}

bool bCheckRecordLayout(const ITableDesc& table, CNatErrorInfo* error) {
    constexpr uint64_t kLargestRecord = std::numeric_limits<int32_t>::max();
    uint64_t total = 0;
    for (uint32_t index = 0; index < table.nGetItemCount(); ++index) {
        const auto item = HostRef<IItemDesc>::Adopt(table.piGetItem(index));
        // The product is made in 64 bits so that it cannot wrap: 65536 elements of 65536 bytes are
        // 4294967296, which 32 bits would hold as 0.
        const uint64_t size = uint64_t{item->nGetElementSize()} * item->nGetElementCount();
        total += size;
        if (total <= kLargestRecord) continue;
        const TextView name = TextOf(item->pszGetName());
        return Failure(Err::InvalidValue)
            .On(TextOf(table.pszGetName()), name)
            .At(Unit::TableDesc, Site{2})
            .WithDetail(Msg::ColumnSize, name, IntegerToText(size))
            .bReport(error);
    }
    return true;
}

}  // namespace zdoldb
