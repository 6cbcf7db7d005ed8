// The record of a data file: its columns, its values now and its values as they were read.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "engine/factory.h"
#include "engine/record/column_value.h"
#include "engine/record/record_snapshot.h"
#include "sql/sql_column.h"

namespace zdoldb {

// What a record context needs of its data file.
class IRecordOwner {
public:
    // The file is filled by a query. Its description is then a `CNatTableDesc`.
    virtual bool bIsQueryBased() const = 0;

    // The query's text goes to the database as it is written.
    virtual bool bRunsQueryAsWritten() const = 0;

    // Null for a table, and for a query that the runtime has not analysed.
    virtual CNatDescSnapshot* pGetQuerySnapshot() const = 0;

protected:
    ~IRecordOwner() = default;
};

// All that a read overwrites in a record context, kept to be put back.
struct KeptRecord {
    Ref<CNatRecordSnapshot> current;
    Ref<CNatRecordSnapshot> original;
    std::vector<MemoEdit> memoEdits;
    bool hasOriginalValues = false;
};

// Every column that it answers is borrowed, and null when there is no such one.
class CNatRecordContext final : public ISqlColumns {
public:
    using Columns = std::span<CNatColumnValue* const>;

    // The context is not used once `owner` is gone.
    CNatRecordContext(IRecordOwner& owner, CNatConnection& connection);

    // Once, before anything else. `bound` is the database's own description of the table, or null. A
    // description without items fails with `TableHasNoItems`. The context holds a reference on it.
    bool bSetUpRecordContext(ITableDesc& description, const CNatTableDesc* bound, CNatErrorInfo* error);

    // Gives each column the item of its name in `bound`, or none, as its column description.
    void BindColumnDescs(const CNatTableDesc& bound);

    // Makes both records anew after the description's layout has changed. Their values are lost.
    void RebuildStorage();

    CNatConnection& Connection() const { return *m_connection; }
    bool bIsQueryBased() const { return m_owner.bIsQueryBased(); }

    // Whether the columns have been given the lists that order their values, where the database has any.
    bool bHasListedValues() const { return m_listedValuesLearnt; }
    void MarkListedValuesLearnt() { m_listedValuesLearnt = true; }
    CNatDescSnapshot* pGetQuerySnapshot() const override { return m_owner.pGetQuerySnapshot(); }

    // ---- Columns ----

    // One for each item, in the description's order.
    size_t nGetColumnCount() const override { return m_columns.size(); }
    CNatColumnValue* pGetColumn(size_t index) const override;
    std::span<const Ref<CNatColumnValue>> AllColumns() const { return m_columns; }

    // Those that have a field in a row: all but the composite keys.
    Columns FieldColumns() const { return m_fieldColumns; }
    Columns MemoColumns() const { return m_memoColumns; }

    // Names compare as the runtime compares them.
    CNatColumnValue* pFindColumnByName(TextView name) const;

    // In a table by the item's ordinal. In a query by its table and SQL name, else by its name.
    CNatColumnValue* piFindColumnForItem(const IItemDesc& item) const override;

    // The first automatic identifier: by the items, and by the database's descriptions.
    CNatColumnValue* pGetIdentityColumn() const { return m_identityColumn; }
    CNatColumnValue* pFindAutoIdColumn() const;

    // The key that tells `row` from all others: the automatic identifier, the primary key, or else a
    // unique key none of whose columns is NULL in it.
    CNatColumnValue* pFindIdentifyingColumn(const CNatRecordSnapshot& row) const;

    // ---- Order ----

    // The columns that make the order of a browse total, as far as any can. None is a composite key.
    Columns KeyItems() const { return m_keyItems; }

    // Whether the last of `sortItems` completes a composite unique key, so that no two rows tie on
    // them. A column that may be NULL counts only when `nullMatches` has it with a clear flag.
    bool bSortCoversUniqueKey(Columns sortItems, const ConditionItems* nullMatches) const;

    // Whether the ORDER BY of an analysed query lists the column as descending.
    bool bQuerySortsDescending(const CNatColumnValue& column) const;

    // ---- Values ----

    // What the runtime reads and writes, and the row as it stands in the database. Both have a record
    // and a record key. The memos of the current snapshot are the columns' own value buffers.
    CNatRecordSnapshot& CurrentSnapshot() const { return *m_current; }
    CNatRecordSnapshot& OriginalSnapshot() const { return *m_original; }
    CNatRecordBuffer& CurrentRecord() const { return *m_current->pGetRecord(); }
    CNatRecordBuffer& OriginalRecord() const { return *m_original->pGetRecord(); }

    // Copies the image into the current record. A record of another layout is refused with
    // `NotSupported`, and the current record is unchanged.
    bool bSetCurrentRecordBuffer(const CNatRecordBuffer& record, CNatErrorInfo* error);

    // Every field column reads the source's current row into the current values. Stops at the first
    // failure.
    bool bReadRow(IRowSource& source, CNatErrorInfo* error);

    // Copy one snapshot, with its row flags, into the other. Restoring drops the edits of the memos.
    // Whether a row was ever read is `bHasOriginalValues`, which saving sets even when the copy fails.
    bool bSaveOriginalValues(CNatErrorInfo* error);
    bool bRestoreCurrentValues(CNatErrorInfo* error);
    bool bHasOriginalValues() const { return m_hasOriginalValues; }

    // The current values are those of a row that is not stored.
    void MarkCurrentAsNew() { m_current->SetRowFlags(RowFlag::NotStored); }

    // Keeps both snapshots and the edits of the memos, and puts them back. Putting back fails with
    // `NotSupported`, and changes nothing, once the layout has changed since.
    bool bKeepRecord(KeptRecord& kept, CNatErrorInfo* error) const;
    bool bPutBack(const KeptRecord& kept, CNatErrorInfo* error);

    // Memos are not compared.
    bool bCurrentEqualsSnapshot(const CNatRecordSnapshot& snapshot) const;

    // Whether the current record holds the value that is searched for. True without a search, and false
    // when the search's item has no column here.
    bool bMatchesRecord(const CNatPositionState& search, CNatErrorInfo* error) const;

    // The position key, the NULL flags and a line for each column, for a diagnosis.
    CNatString DumpRecord() const;

private:
    bool bAddColumn(IItemDesc& item, const CNatTableDesc* bound, CNatErrorInfo* error);
    void LinkComponents(CNatColumnValue& key);
    CNatColumnValue* pFindQueryColumn(const IItemDesc& item) const;

    IRecordOwner& m_owner;
    ConnectionUse m_connection;
    HostRef<ITableDesc> m_description;
    Ref<CNatRecordSnapshot> m_current;
    Ref<CNatRecordSnapshot> m_original;
    bool m_hasOriginalValues = false;

    std::vector<Ref<CNatColumnValue>> m_columns;
    std::vector<CNatColumnValue*> m_fieldColumns;
    std::vector<CNatColumnValue*> m_memoColumns;
    std::vector<CNatColumnValue*> m_keyItems;
    CNatColumnValue* m_identityColumn = nullptr;
    bool m_listedValuesLearnt = false;
};

}  // namespace zdoldb
