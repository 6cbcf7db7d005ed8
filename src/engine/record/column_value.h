// One column of a data file's record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "engine/description/column_desc.h"
#include "engine/record/listed_values.h"
#include "engine/record/record_buffer.h"
#include "sql/sql_column.h"
#include "values/position_state.h"
#include "values/value.h"

namespace zdoldb {

class CNatConnection;

class CNatRecordContext;

class CNatColumnValue;

// Where the columns of a record read the provider's current row.
class IRowSource {
public:
    // Fills `value` from the field of that ordinal.
    virtual bool bReadRowValues(CNatValue& value, uint32_t ordinal, CNatErrorInfo* error) = 0;

    // Each of `columns` reads its field, as `CNatColumnValue::bReadFromRow` does, until one fails. A
    // source that can read a whole row at once does so.
    virtual bool bReadColumns(std::span<CNatColumnValue* const> columns, CNatErrorInfo* error);

protected:
    ~IRowSource() = default;
};

// What has been done to a memo since its row was read, besides the value itself.
struct MemoEdit {
    bool modified = false;
    CNatString fileName;
};

// Joins an item to its slot in the record and to a value buffer. The buffer of a plain column is that
// slot; a memo keeps its value in the buffer; a composite key has only its components. "The record"
// is the owner's current record. A column is not used once its owner is gone. Whether the item is a
// memo or a composite key is taken once, since the owner sorts its columns by that.
class CNatColumnValue : public ISqlColumn {
public:
    explicit CNatColumnValue(IItemDesc& item)
        : m_item(&item), m_isMemo(item.bIsMemo()), m_isCompositeKey(item.bIsCompositeKey()) {}

    // ---- Set-up, by the owner ----

    // `columnDesc` is the database's own description of the column, or null.
    bool bInit(CNatRecordContext& owner, uint32_t ordinal, CNatColumnDesc* columnDesc, CNatErrorInfo* error);
    void AddComponent(CNatColumnValue& component) { m_components.push_back(&component); }

    // Binds the value buffer to the record, each time the owner has made one.
    void ResetValueBuffer();

    // Gives the value buffer of a plain column the NULL state that the record has.
    void FollowRecord();

    // Null takes the description away.
    void SetColumnDesc(CNatColumnDesc* columnDesc);

    // The name that the query gives the column's table, and the text that stands for it in SQL.
    void SetQualifier(TextView name, TextView quotedName);

    // ---- What the column is ----

    IItemDesc& Item() const final { return *m_item; }
    CNatColumnDesc* pGetColumnDesc() const { return m_columnDesc.get(); }
    CNatValue* pGetNatValue() const final { return m_value.get(); }
    CNatRecordContext& Owner() const { return *m_owner; }
    CNatConnection& Connection() const;

    TextView pszGetItemName() const { return TextOf(m_item->pszGetName()); }
    TextView pszGetSqlName() const;  // the item's name when it has no other
    TextView pszGetQualifier() const { return m_qualifier; }
    const CNatString& pszGetQuotedItemName() const { return m_quotedItemName; }
    const CNatString& pszGetQuotedSqlName() const { return m_quotedSqlName; }
    const CNatString* pszGetQualifiedName(CNatErrorInfo* error) final;

    // The column's field in a row. Composite keys have none, and are not counted.
    uint32_t nGetOrdinal() const { return m_ordinal; }

    // The column's place among the owner's memos, or -1.
    int32_t nGetBoundIndex() const;

    ColumnType nGetItemType() const { return m_item->nGetTypeCode(); }
    TypeCode nGetValueType() const;
    uint32_t nGetDataLength() const { return m_item->nGetDataSize(0); }
    ColumnType nCheckItemLink() const final;

    bool bIsMemo() const { return m_isMemo; }
    bool bIsMemoColumn() const;         // in the database, when that is known
    bool bIsAutoIncrement() const;      // as the item says
    bool bIsDescAutoIncrement() const;  // as the database says; false when that is not known
    bool bIsUpdatable() const;

    // Whether the database keeps a value finer than the record: a date-time with more digits of a second
    // than the record's three, so that its value there stands for all those within that millisecond.
    bool bIsCutInRecord() const;

    // The list whose places order the column's values, where the database has one for it; null for
    // values that order as themselves.
    const CNatListedValues* pGetListedValues() const { return m_listedValues ? &*m_listedValues : nullptr; }
    void SetListedValues(std::optional<CNatListedValues> listed) { m_listedValues = std::move(listed); }

    // An expression of a query, or a column that the database computes.
    bool bIsComputedColumn() const;

    // The item of a query's column, which the library has made; null for a table's.
    const CNatColumnDesc* pGetQueryItem() const;

    bool bTakesPartInRead(MemoUses memos) const final;
    bool bTakesPartInWrite(MemoUses memos) const;

    // ---- Keys ----

    bool bIsCompositeKey() const { return m_isCompositeKey; }
    std::span<CNatColumnValue* const> Components() const { return m_components; }
    bool bHasComponent(const CNatColumnValue& column) const;

    // Flagged so in the item or in the database's description. A unique key may still repeat NULL.
    bool bIsKey() const;
    bool bIsUniqueKey() const;

    // The column, or a component, may be NULL.
    bool bAllowsDuplicates() const;

    // No two rows can share the value: the primary key, or a unique key that is never NULL.
    bool bIsIdentifyingKey() const;

    // ---- The value. That of a composite key can only be read. ----

    // A memo with a file name loads its file first. A composite key gives its components' bytes one
    // after the other, each at its full width without a terminator, and zeros for a NULL.
    bool bReadValue(CNatTypedValue& value, CNatErrorInfo* error) const;

    // The value as it was read from the database. Not for a composite key.
    bool bReadOriginalValue(CNatTypedValue& value, CNatErrorInfo* error) const;

    // Stores a value that the library has made. A memo then counts as not modified.
    bool bWriteValue(const CNatTypedValue& value, CNatErrorInfo* error);
    bool bSetNull(CNatErrorInfo* error) { return bWriteValue(CNatTypedValue(), error); }

    // Stores a value that the runtime gives. A memo counts as modified when the value differs, and an
    // empty one is NULL where the memo allows duplicates.
    bool bAssignValue(const CNatTypedValue& value, CNatErrorInfo* error);

    // Takes the value of another buffer, or NULL when there is none. A memo then counts as not modified.
    bool bAssignNatValue(const CNatValue* source, CNatErrorInfo* error);

    // Reads the column's field of the source's current row into the record.
    bool bReadFromRow(IRowSource& source, CNatErrorInfo* error);

    // For a source that fills the value buffer of a column other than a memo itself: gives the record
    // the NULL state of the buffer afterwards, whether the fill succeeded or not.
    void FinishReadInPlace() {
        if (m_value->isNull()) {
            m_record->SetPresent(*m_item, false);
        } else {
            m_record->MarkValuePresent(m_flag);
        }
    }

    // The file whose contents become a memo's value. Empty when there is none.
    void SetFileName(TextView path);
    const CNatString& pszGetFileName() const { return m_memoEdit.fileName; }

    const MemoEdit& GetMemoEdit() const { return m_memoEdit; }
    void SetMemoEdit(MemoEdit edit) { m_memoEdit = std::move(edit); }

    // A NULL value writes an empty file.
    bool bSaveValueToFile(TextView path, CNatErrorInfo* error) const;

    // Readies the value buffer for the provider, with the NULL state that the record has.
    bool bPrepareOutput(CNatErrorInfo* error);

    // Before a write: makes the column NULL when its value counts as empty.
    bool bSyncNullState(CNatErrorInfo* error);

    // ---- Questions about the value. A composite key says yes when any component does. ----

    bool bHasValue() const;
    bool bHadValue() const;  // not NULL in the original record
    bool bIsModified() const;
    bool bIsValuePending() const;

    // Empty is what the database stores as NULL: NULL itself, an empty date, and where the database
    // stores them as NULL an empty binary or an empty text of a nullable column.
    bool bIsEmptyColumnValue(const CNatTypedValue& value) const;
    bool bIsEmptyNatValue(const CNatValue& value) const;
    bool bIsEmptyInRecord() const;

    // A column without a value equals only NULL. A value that cannot be read equals nothing.
    bool bValueEquals(const CNatTypedValue& value, KeyMatch match, CNatErrorInfo* error) const;

    // The value as a text, empty for NULL; and the line "<name> = <value>" of a diagnosis.
    bool bReadText(CNatString& text, CNatErrorInfo* error) const;
    CNatString Dump() const;

private:
    // What, besides NULL, is an empty value of the column.
    enum class Emptiness { OnlyNull, ByContent, ByLength };

    // Kept from the first question until the column's description changes or the owner makes a new
    // record, as it does when a query's items take the types of the columns.
    Emptiness nEmptiness() const;
    Emptiness nFindEmptiness() const;
    bool bReadMemo(CNatTypedValue& value, CNatErrorInfo* error) const;
    bool bReadCompositeKey(CNatTypedValue& value, CNatErrorInfo* error) const;
    bool bWriteKeyBytes(std::span<std::byte> key, CNatErrorInfo* error) const;
    bool bAssignMemo(const CNatTypedValue& value, CNatErrorInfo* error);
    bool bMemoChangesTo(const CNatTypedValue& value, bool empty) const;
    bool bAssignToBuffer(const CNatTypedValue& value, CNatErrorInfo* error);
    void SetBufferNull(bool null);
    CNatString DumpValue() const;

    HostRef<IItemDesc> m_item;
    bool m_isMemo;
    bool m_isCompositeKey;
    Ref<CNatColumnDesc> m_columnDesc;
    CNatRecordContext* m_owner = nullptr;
    uint32_t m_ordinal = 0;
    std::vector<CNatColumnValue*> m_components;
    Ref<CNatRecordBuffer> m_record;      // which the value buffer points into
    CNatRecordBuffer::FlagPlace m_flag;  // the item's in that record
    Ref<CNatValue> m_value;
    MemoEdit m_memoEdit;
    std::optional<CNatListedValues> m_listedValues;

    CNatString m_quotedItemName;
    CNatString m_quotedSqlName;
    CNatString m_qualifier;
    CNatString m_quotedQualifier;
    CNatString m_qualifiedName;  // made on first use
    mutable std::optional<Emptiness> m_emptiness;
};

}  // namespace zdoldb
