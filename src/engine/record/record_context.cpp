/*
 * Turns a table's or query's description into columns and holds one row twice, as current and as
 * original values. `bSetUpRecordContext` creates the columns, then their storage, then the links
 * from composite keys to their components, and last the key items. After that `bReadRow` fills the
 * current values, `bSaveOriginalValues` copies them to the original snapshot, and
 * `bRestoreCurrentValues` copies them back. `m_columns` owns the columns, and the other column
 * lists only borrow from it.
 */
#include "engine/record/record_context.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "core/failure.h"
#include "core/host_locale.h"
#include "engine/description/table_desc.h"
#include "engine/record/key_items.h"
#include "sql/connection.h"
#include "sql/query/desc_snapshot.h"

namespace zdoldb {
namespace {

// `matches` may be a lambda or a pointer to a member function, which is why it is called through
// `std::invoke`.
CNatColumnValue* pFirstOf(std::span<const Ref<CNatColumnValue>> columns, auto matches) {
    const auto found =
        std::ranges::find_if(columns, [&](const auto& column) { return std::invoke(matches, *column); });
    return found == columns.end() ? nullptr : found->get();
}

Ref<CNatRecordSnapshot> piNewSnapshot(const CNatRecordBuffer& record) {
    auto snapshot = MakeRef<CNatRecordSnapshot>();
    snapshot->SetSnapshotRecord(record);
    // The key is built on the record that the snapshot itself holds, so it follows later changes
    // to that record and not to the one passed in.
    snapshot->SetSnapshotKey(MakeRef<CNatRecordKey>(snapshot->pGetRecord()));
    return snapshot;
}

CNatColumnDesc* pColumnDescOf(const IItemDesc& item, const CNatTableDesc* bound) {
    return bound && !item.bIsCompositeKey() ? bound->pFindItem(TextOf(item.pszGetName())) : nullptr;
}

// Both names are needed to trace an item to a column of a table. `pFindQueryColumn` falls back to
// the item's own name when either is empty.
bool bNamesTableColumn(const IItemDesc& item) {
    return !TextOf(item.pszGetSqlName()).empty() && !TextOf(item.pszGetTableName()).empty();
}

bool bSameName(const char16_t* a, const char16_t* b) { return bEqualsHost(TextOf(a), TextOf(b)); }

}  // namespace

CNatRecordContext::CNatRecordContext(IRecordOwner& owner, CNatConnection& connection)
    : m_owner(owner), m_connection(&connection) {}

bool CNatRecordContext::bSetUpRecordContext(ITableDesc& description, const CNatTableDesc* bound,
                                            CNatErrorInfo* error) {
    if (description.nGetItemCount() == 0) {
        return Failure(Err::TableHasNoItems)
            .On(TextOf(description.pszGetName()))
            .At(Unit::RecordContext, Site{2})
            .In(m_connection.get())
            .bReport(error);
    }
    m_description = &description;
    for (uint32_t index = 0; index < description.nGetItemCount(); ++index) {
        const auto item = HostRef<IItemDesc>::Adopt(description.piGetItem(index));
        if (!bAddColumn(*item, bound, error)) return false;
    }
    RebuildStorage();
    // Linking waits until every column exists, because a key finds its components through
    // `m_columns` and may come before them in the description.
    for (const auto& column : m_columns) LinkComponents(*column);
    m_keyItems = ChooseKeyItems(*this);
    return true;
}

bool CNatRecordContext::bAddColumn(IItemDesc& item, const CNatTableDesc* bound, CNatErrorInfo* error) {
    const Ref<CNatColumnValue> column = gpEngineFactory->piCreateColumnValue(item);
    // Ordinals count field columns only, and a composite key does not use one up. For the items A,
    // B, key (A, B), C the numbers passed are 0, 1, 2, 2, so C is still the third field of a row.
    const auto ordinal = static_cast<uint32_t>(m_fieldColumns.size());
    if (!column->bInit(*this, ordinal, pColumnDescOf(item, bound), error)) return false;
    m_columns.push_back(column);
    if (!column->bIsCompositeKey()) m_fieldColumns.push_back(column.get());
    if (column->bIsMemo()) m_memoColumns.push_back(column.get());
    if (!m_identityColumn && column->bIsAutoIncrement()) m_identityColumn = column.get();
    return true;
}

void CNatRecordContext::LinkComponents(CNatColumnValue& key) {
    if (!key.bIsCompositeKey()) return;
    // Component numbers start at 1. A component that has no column here, or is itself a composite
    // key, is left out of the key.
    for (uint32_t number = 1; number <= key.Item().nGetComponentCount(); ++number) {
        const auto item = HostRef<IItemDesc>::Adopt(key.Item().pGetComponent(number));
        CNatColumnValue* component = item ? piFindColumnForItem(*item) : nullptr;
        if (component && !component->bIsCompositeKey()) key.AddComponent(*component);
    }
}

void CNatRecordContext::BindColumnDescs(const CNatTableDesc& bound) {
    for (CNatColumnValue* column : m_fieldColumns) {
        column->SetColumnDesc(pColumnDescOf(column->Item(), &bound));
    }
}

void CNatRecordContext::RebuildStorage() {
    const auto record = MakeRef<CNatRecordBuffer>(*m_description);
    // Both snapshots are made before either member is replaced, so running out of memory here
    // leaves the old pair in place. The columns reset their value buffers last, when the new
    // current snapshot is there.
    Ref<CNatRecordSnapshot> original = piNewSnapshot(*record);
    m_current = piNewSnapshot(*record);
    m_original = std::move(original);
    for (CNatColumnValue* column : m_fieldColumns) column->ResetValueBuffer();
}

CNatColumnValue* CNatRecordContext::pGetColumn(size_t index) const {
    return index < m_columns.size() ? m_columns[index].get() : nullptr;
}

CNatColumnValue* CNatRecordContext::pFindColumnByName(TextView name) const {
    return pFirstOf(m_columns, [&](auto& column) { return bEqualsHost(column.pszGetItemName(), name); });
}

CNatColumnValue* CNatRecordContext::piFindColumnForItem(const IItemDesc& item) const {
    if (bIsQueryBased()) return pFindQueryColumn(item);
    // For a table the item's ordinal is the index into `m_columns`. A negative or too large
    // ordinal finds nothing.
    return item.nGetOrdinal() < 0 ? nullptr : pGetColumn(item.nGetOrdinal());
}

// A query may select one column under several names, and prefers the name that is asked for.
CNatColumnValue* CNatRecordContext::pFindQueryColumn(const IItemDesc& item) const {
    // Suppose a query selects one table column as A and again as B. Asking for B passes A, which
    // is only remembered, and returns B. Asking for the same table column under the name C returns
    // B too, as the last one remembered.
    CNatColumnValue* renamed = nullptr;
    for (const auto& column : m_columns) {
        const IItemDesc& own = column->Item();
        if (bNamesTableColumn(item) && bNamesTableColumn(own)) {
            if (!bSameName(item.pszGetSqlName(), own.pszGetSqlName()) ||
                !bSameName(item.pszGetTableName(), own.pszGetTableName())) {
                // Items from different table columns never match, even if their own names are
                // equal.
                continue;
            }
            renamed = column.get();
        }
        if (bSameName(item.pszGetName(), own.pszGetName())) return column.get();
    }
    return renamed;
}

CNatColumnValue* CNatRecordContext::pFindAutoIdColumn() const {
    return pFirstOf(m_columns, &CNatColumnValue::bIsDescAutoIncrement);
}

CNatColumnValue* CNatRecordContext::pFindIdentifyingColumn(const CNatRecordSnapshot& row) const {
    const auto isPresent = [&](const CNatColumnValue* column) {
        return row.pGetRecord()->bIsPresent(column->Item());
    };
    // An automatic identifier with a value wins at once, without a look at the keys.
    if (m_identityColumn && isPresent(m_identityColumn)) return m_identityColumn;

    CNatColumnValue* found = nullptr;
    for (const Ref<CNatColumnValue>& key : m_columns) {
        if (!key->bIsUniqueKey()) continue;
        // A composite key needs all its components present in the row, any other key only itself.
        if (key->bIsCompositeKey() ? !std::ranges::all_of(key->Components(), isPresent)
                                   : !isPresent(key.get()))
            continue;
        // The first usable unique key is kept until a primary key replaces it. With unique keys U1
        // and U2 followed by primary key P, the result goes from U1 to P. A primary key with a
        // NULL part was skipped above, so U1 would then remain.
        if (!found || key->Item().bIsPrimaryKey()) found = key.get();
    }
    return found;
}

bool CNatRecordContext::bSortCoversUniqueKey(Columns sortItems, const ConditionItems* nullMatches) const {
    if (sortItems.size() < 2) return false;
    return pFirstOf(m_columns, [&](const CNatColumnValue& key) {
        const auto separatesRows = [&](const CNatColumnValue* part) {
            // Each component must be among the sort items, in any order. It must also belong to an
            // identifying key, allow no duplicates, or have a clear flag in `nullMatches`.
            return std::ranges::find(sortItems, part) != sortItems.end() &&
                   (key.bIsIdentifyingKey() || !part->bAllowsDuplicates() ||
                    (nullMatches && !nullMatches->bGetFlag(part)));
        };
        // The last sort item must be part of the key. With a key (A, B), sorting by A, B
        // qualifies, but A, B, C does not unless another key includes C.
        return key.bIsUniqueKey() && key.bHasComponent(*sortItems.back()) &&
               std::ranges::all_of(key.Components(), separatesRows);
    });
}

bool CNatRecordContext::bQuerySortsDescending(const CNatColumnValue& column) const {
    const CNatDescSnapshot* query = pGetQuerySnapshot();
    // For a query that runs as written, the analysed ORDER BY is not consulted and the answer is
    // false.
    if (!query || m_owner.bRunsQueryAsWritten()) return false;
    const IOrderByEntry* order = query->pFindList4EntryForItem(column);
    return order && order->bIsDescending();
}

bool CNatRecordContext::bSetCurrentRecordBuffer(const CNatRecordBuffer& record, CNatErrorInfo* error) {
    // The layout is checked before anything is copied, so a refusal leaves the record and the
    // columns untouched.
    if (!record.bHasLayoutOf(CurrentRecord())) {
        const TextView table = TextOf(m_description->pszGetName());
        return Failure(Err::NotSupported, table).On(table).bReport(error);
    }
    CurrentRecord().CopyFrom(record);
    // The image was replaced underneath the columns, so each field column has to catch up with it.
    for (CNatColumnValue* column : m_fieldColumns) column->FollowRecord();
    return true;
}

bool CNatRecordContext::bReadRow(IRowSource& source, CNatErrorInfo* error) {
    return source.bReadColumns(m_fieldColumns, error);
}

bool CNatRecordContext::bSaveOriginalValues(CNatErrorInfo* error) {
    m_hasOriginalValues = true;
    return m_original->bCopySnapshot(*m_current, kWholeSnapshot, error);
}

bool CNatRecordContext::bRestoreCurrentValues(CNatErrorInfo* error) {
    for (CNatColumnValue* memo : m_memoColumns) memo->SetMemoEdit({});
    return m_current->bCopySnapshot(*m_original, kWholeSnapshot, error);
}

bool CNatRecordContext::bKeepRecord(KeptRecord& kept, CNatErrorInfo* error) const {
    kept = {m_current->piCloneSnapshot(kWholeSnapshot, error),
            m_original->piCloneSnapshot(kWholeSnapshot, error),
            {},
            m_hasOriginalValues};
    // The edits are stored in the order of `m_memoColumns`, and `bPutBack` relies on that order.
    for (const CNatColumnValue* memo : m_memoColumns) kept.memoEdits.push_back(memo->GetMemoEdit());
    // A clone that failed is null, and such a `KeptRecord` must not be passed to `bPutBack`, which
    // uses both snapshots without a test.
    return kept.current && kept.original;
}

bool CNatRecordContext::bPutBack(const KeptRecord& kept, CNatErrorInfo* error) {
    // A query that runs again may change the layout, and the old values fit it no longer.
    if (!bSetCurrentRecordBuffer(*kept.current->pGetRecord(), error)) return false;
    m_hasOriginalValues = kept.hasOriginalValues;
    for (size_t index = 0; index < m_memoColumns.size(); ++index) {
        // Matching by index works because the list of memo columns does not change after set-up,
        // even when the storage is rebuilt.
        m_memoColumns[index]->SetMemoEdit(kept.memoEdits[index]);
    }
    // The first copy also brings back what the image alone lacks, such as memos and row flags. If
    // it fails, the original snapshot is not touched.
    return m_current->bCopySnapshot(*kept.current, kWholeSnapshot, error) &&
           m_original->bCopySnapshot(*kept.original, kWholeSnapshot, error);
}

bool CNatRecordContext::bCurrentEqualsSnapshot(const CNatRecordSnapshot& snapshot) const {
    return bEqualSnapshots(*m_current, snapshot, Compare::RecordOnly);
}

bool CNatRecordContext::bMatchesRecord(const CNatPositionState& search, CNatErrorInfo* error) const {
    if (!search.item()) return true;
    const CNatColumnValue* column = piFindColumnForItem(*search.item());
    // The column does the comparison with its own value, under the kind of match that the search
    // asks for.
    return column && column->bValueEquals(search.value(), search.match(), error);
}

CNatString CNatRecordContext::DumpRecord() const {
    const CNatPositionKey* key = m_current->pGetKey();
    CNatString text =
        Concat(u"<Record ID> : ", key ? key->Dump() : u"NULL", u"\n<NullValuesFlags (0=NULL)> :");
    for (const std::byte flags : CurrentRecord().NullFlags()) {
        text += u' ';
        // Bits are printed from the highest, in the order of the ordinals: a first byte of 0xA0
        // prints as 10100000, so columns 0 and 2 are present. With ten flags, the last six digits
        // of the second byte belong to no column.
        for (int bit = CHAR_BIT - 1; bit >= 0; --bit) {
            text += std::to_integer<int>(flags >> bit) & 1 ? u'1' : u'0';
        }
    }
    for (const CNatColumnValue* column : m_fieldColumns) text += u"\n" + column->Dump();
    return text;
}

}  // namespace zdoldb
