// The library's own description of an item.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "engine/description/column_shape.h"
#include "engine/description/shared_description.h"
#include "values/typed_value.h"
#include "zdoldb/descriptions.h"
#include "zdoldb/query_entries.h"

namespace zdoldb {

class CNatTableDesc;

// In place of an ordinal or a key number: the next free one when the item is added to its table.
inline constexpr int32_t kUnnumbered = -1;

enum class SortOrder { Ascending, Descending };

// How many tables a query reads. A join repeats their rows, so only a query on one table keeps unique
// keys and automatic identifiers.
enum class QueryTables { One, Several };

// The key flags of a query's column that selects `item`.
KeyFlags KeyFlagsInQuery(const IItemDesc& item, QueryTables tables);

// What a column description starts from.
struct ColumnDefinition {
    TextView name = {};
    TextView tableName = {};
    TextView sqlName = {};
    ColumnShape shape = {};
    uint32_t elementCount = 1;
    int32_t ordinal = kUnnumbered;
    int32_t keyNumber = kUnnumbered;
    KeyFlags keyFlags = {};
    IItemConverter* firstConverter = nullptr;
    IItemConverter* secondConverter = nullptr;
};

// A column, or a composite key. Its table description holds it in a `Ref`.
class CNatColumnDesc final : public SharedDescription<IItemDesc> {
public:
    // A column without a type becomes a text of one byte, a decimal of too many digits a double, and a
    // memo takes the size of its marker. An automatic identifier is never NULL; any other column may be.
    explicit CNatColumnDesc(const ColumnDefinition& definition);

    // A copy whose components, if it has any, are the items of their names in `table`.
    Ref<CNatColumnDesc> piClone(const CNatTableDesc& table) const;

    const ColumnShape& Shape() const { return m_state.shape; }
    TypeCode nGetValueType() const;
    KeyFlags nGetKeyFlags() const { return m_state.keyFlags; }

    void SetName(TextView name) { m_state.name = name; }
    void SetOrdinal(int32_t ordinal) { m_state.ordinal = ordinal; }
    void SetNullable(bool nullable) { m_state.nullable = nullable; }
    void SetComment(TextView comment) { m_state.comment = comment; }

    // For a type of the same size and value type, such as an integer found to be an automatic identifier.
    void SetTypeCode(ColumnType type) { m_state.shape.type = type; }

    // `text` is the value as SQL writes it, or empty.
    void SetDefaultValue(const CNatTypedValue& value, TextView text = {});
    void SetComputed(TextView expression) { m_state.expression = expression; }
    void SetPersisted(bool persisted) { m_state.persisted = persisted; }

    // The provider's number and name for the column's type. Number 0 is none.
    void SetProviderType(uint32_t type, TextView name);
    uint32_t nGetProviderType() const { return m_state.providerType; }

    // The column's type when it was read from a provider, else `None`.
    ColumnType nCheckItemLink() const { return m_state.providerType ? m_state.shape.type : ColumnType::None; }

    // ---- Keys ----

    void SetKeyProperties(int32_t keyNumber, KeyFlags flags);
    void SetKeyNumber(int32_t keyNumber) { m_state.keyNumber = keyNumber; }
    void SetSortOrder(SortOrder order);

    // A composite key grows by the size of each component.
    void AddKeyComponent(Ref<CNatColumnDesc> component, SortOrder order = SortOrder::Ascending);

    // ---- The place in the record ----

    void SetPlace(int32_t offset, int32_t firstElementIndex);

    // The element's place among the elements of all items of the table.
    int32_t nGetElementIndex(int32_t element) const { return m_state.firstElementIndex + element; }

    // ---- Columns of a query ----

    SelectEntryKind nGetQueryColumnKind() const { return m_state.queryColumnKind; }

    // The table that a plain column comes from, as the query names it.
    TextView pszGetSourceTable() const { return m_state.sourceTable; }
    void SetQuerySource(SelectEntryKind kind, TextView sourceTable);

    // Whether the values of `item` fit this column: as both are, or with Unicode types taken as 8-bit.
    enum class Fold { No, UnicodeTo8Bit };
    bool bAcceptsItemType(const IItemDesc& item, Fold fold) const;

    // Takes the type, the sizes and the provider's type name of `item`, and forgets the provider's number.
    enum class AutoId { Keep, AsInteger };
    void CopyShape(const IItemDesc& item, AutoId autoId);

    // Takes over the table's column that the query selects.
    void UpdateFromItem(const IItemDesc& item, QueryTables tables);

    // Takes over what the analysis knows of an expression's type.
    void UpdateFromSelectEntry(const ISelectEntry& entry);

    // ---- IItemDesc ----

    const char16_t* pszGetName() const override { return m_state.name.psz(); }
    uint32_t nGetElementCount() const override { return m_state.elementCount; }
    uint32_t nGetElementSize() const override { return m_state.shape.size; }
    uint32_t nGetDataSize(int32_t element) const override;
    uint32_t nGetTotalSize() const override { return m_state.shape.size * m_state.elementCount; }
    ColumnType nGetTypeCode() const override { return m_state.shape.type; }
    int32_t nGetOrdinal() const override { return m_state.ordinal; }
    Bool32 bIsKey() const override;
    Bool32 bIsMemo() const override { return bIsMemoColumn(m_state.shape.type); }
    Bool32 bIsTextMemo() const override { return bIsTextMemoColumn(m_state.shape.type); }
    Bool32 bIsBinaryMemo() const override { return m_state.shape.type == ColumnType::BinaryMemo; }
    Bool32 bIsNumeric() const override;
    Bool32 bIsText() const override { return m_state.shape.type == ColumnType::Text; }
    int32_t nGetKeyNumber() const override { return m_state.keyNumber; }
    uint32_t nGetComponentCount() const override { return static_cast<uint32_t>(m_state.components.size()); }
    Bool32 bIsPrimaryKey() const override { return m_state.keyFlags.has(KeyFlag::Primary); }
    Bool32 bIsUniqueKey() const override {
        return m_state.keyFlags.hasAny(KeyFlag::Primary | KeyFlag::Unique);
    }
    Bool32 bIsDuplicateKey() const override { return m_state.keyFlags.has(KeyFlag::Duplicates); }
    Bool32 bIsCompositeKey() const override { return m_state.keyFlags.has(KeyFlag::Composite); }
    Bool32 bIsAscending(int32_t component) const override { return bIsKey() && !bIsDescending(component); }
    Bool32 bIsDescending(int32_t component) const override;
    Bool32 bHasKeyOptionA(int32_t) const override { return m_state.keyFlags.has(KeyFlag::OptionA); }
    Bool32 bHasKeyOptionB(int32_t) const override { return m_state.keyFlags.has(KeyFlag::OptionB); }
    Bool32 bHasKeyOptionC(int32_t) const override { return m_state.keyFlags.has(KeyFlag::OptionC); }
    IItemDesc* pGetComponent(uint32_t component) const override;
    int32_t nGetOffset(int32_t element) const override;
    const CNatTypedValue* pGetDefaultValue(int32_t) const override { return &m_state.defaultValue; }
    const char16_t* pszGetCaption() const override { return m_state.caption.psz(); }
    const char16_t* pszGetComment() const override { return m_state.comment.psz(); }
    const char16_t* pszGetProviderTypeName() const override { return m_state.providerTypeName.psz(); }
    uint32_t nGetDigits() const override { return m_state.shape.digits; }
    uint32_t nGetDecimals() const override { return m_state.shape.decimals; }
    const char16_t* pszGetSqlName() const override { return m_state.sqlName.psz(); }
    const char16_t* pszGetTableName() const override { return m_state.tableName.psz(); }
    Bool32 bIsWritable() const override { return m_state.writable; }
    void SetWritable(Bool32 writable) override { m_state.writable = writable; }
    Bool32 bAllowsDuplicates() const override { return m_state.nullable; }
    IItemConverter* piGetFirstConverter() const override { return m_state.firstConverter.get(); }
    IItemConverter* piGetSecondConverter() const override { return m_state.secondConverter.get(); }
    Bool32 bAppendDefaultText(CNatVmString* text) const override;
    Bool32 bIsComputed() const override { return !m_state.expression.empty(); }
    const char16_t* pszGetComputedExpression() const override { return m_state.expression.psz(); }
    Bool32 bIsPersisted() const override { return bIsComputed() && m_state.persisted; }

private:
    struct Component {
        Ref<CNatColumnDesc> column;
        SortOrder order;
    };

    // All that a clone copies.
    struct State {
        CNatString name;
        CNatString sqlName;
        CNatString tableName;
        CNatString caption;
        CNatString comment;

        ColumnShape shape;
        uint32_t elementCount = 1;
        uint32_t providerType = 0;
        CNatString providerTypeName;
        HostRef<IItemConverter> firstConverter;
        HostRef<IItemConverter> secondConverter;

        int32_t ordinal = kUnnumbered;
        int32_t offset = -1;
        int32_t firstElementIndex = -1;

        int32_t keyNumber = kUnnumbered;
        KeyFlags keyFlags;
        std::vector<Component> components;

        bool nullable = true;
        bool writable = true;
        bool persisted = false;
        CNatTypedValue defaultValue;
        CNatString defaultText;
        CNatString expression;

        SelectEntryKind queryColumnKind = SelectEntryKind::Column;
        CNatString sourceTable;
    };

    explicit CNatColumnDesc(const State& state) : m_state(state) {}

    // Drops a default value of another type.
    void SetShape(const ColumnShape& shape);

    State m_state;
};

}  // namespace zdoldb
