#include "engine/description/column_desc.h"

#include <algorithm>

#include "core/host_string.h"
#include "engine/description/table_desc.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

constexpr KeyFlags kKeyKinds = KeyFlag::Primary | KeyFlag::Unique | KeyFlag::Duplicates | KeyFlag::Composite;

ColumnShape Settled(const ColumnShape& given) {
    using enum ColumnType;
    if (given.type == None) return {};
    if (given.type == Decimal) {
        const ColumnShape numeric =
            GetNumericColumnType(static_cast<int32_t>(given.digits), static_cast<int32_t>(given.decimals));
        return numeric.type == Double ? numeric : given;
    }
    return {given.type, given.size, 0, bIsOneOf(given.type, Time, DateTime) ? given.decimals : 0};
}

bool bGives8BitText(const ISelectEntry& entry) {
    const auto expression = HostRef<IQueryNode>::Adopt(entry.piGetExpression());
    return expression && bIsOneOf(expression->nGetKind(), NodeKind::Soundex, NodeKind::Soundex2);
}

// The analysis takes some expressions for memos that the database has given a size.
bool bIsSizedFormOf(ColumnType column, HostItemType type) {
    return (column == ColumnType::Text && type == HostItemType::LongText) ||
           (column == ColumnType::UnicodeText && type == HostItemType::UnicodeMemo) ||
           (column == ColumnType::CountedBinary && type == HostItemType::LongBinary);
}

}  // namespace

KeyFlags KeyFlagsInQuery(const IItemDesc& item, QueryTables tables) {
    if (!item.bIsKey()) return {};
    const bool unique = tables == QueryTables::One && item.bIsUniqueKey();
    KeyFlags flags = unique ? KeyFlag::Unique : KeyFlag::Duplicates;
    flags.set(KeyFlag::Primary, unique && item.bIsPrimaryKey());
    flags.set(KeyFlag::Ascending, item.bIsAscending(kWholeKey));
    flags.set(KeyFlag::Descending, item.bIsDescending(kWholeKey));
    flags.set(KeyFlag::OptionA, item.bHasKeyOptionA(kWholeKey));
    flags.set(KeyFlag::OptionB, item.bHasKeyOptionB(kWholeKey));
    flags.set(KeyFlag::OptionC, item.bHasKeyOptionC(kWholeKey));
    return flags;
}

CNatColumnDesc::CNatColumnDesc(const ColumnDefinition& definition) {
    m_state.name = definition.name;
    m_state.tableName = definition.tableName;
    m_state.sqlName = definition.sqlName;
    m_state.elementCount = definition.elementCount;
    m_state.ordinal = definition.ordinal;
    m_state.firstConverter = definition.firstConverter;
    m_state.secondConverter = definition.secondConverter;
    m_state.nullable = !bIsAutoIdType(definition.shape.type);
    SetKeyProperties(definition.keyNumber, definition.keyFlags);
    SetShape(Settled(definition.shape));
}

Ref<CNatColumnDesc> CNatColumnDesc::piClone(const CNatTableDesc& table) const {
    Ref<CNatColumnDesc> clone = new CNatColumnDesc(m_state);
    for (Component& component : clone->m_state.components) {
        if (CNatColumnDesc* own = table.pFindItem(component.column->pszGetName())) component.column = own;
    }
    return clone;
}

TypeCode CNatColumnDesc::nGetValueType() const { return nValueTypeOfColumnType(m_state.shape.type); }

void CNatColumnDesc::SetShape(const ColumnShape& shape) {
    m_state.shape = shape;
    if (bIsMemo()) m_state.shape.size = kMemoMarkerSize;
    if (m_state.defaultValue.type() != nGetValueType()) m_state.defaultValue.SetNull(nGetValueType());
}

void CNatColumnDesc::SetDefaultValue(const CNatTypedValue& value, TextView text) {
    m_state.defaultValue = value;
    m_state.defaultText = text;
}

void CNatColumnDesc::SetProviderType(uint32_t type, TextView name) {
    m_state.providerType = type;
    m_state.providerTypeName = name;
}

void CNatColumnDesc::SetKeyProperties(int32_t keyNumber, KeyFlags flags) {
    m_state.keyNumber = keyNumber;
    m_state.keyFlags = flags;
}

void CNatColumnDesc::SetSortOrder(SortOrder order) {
    m_state.keyFlags.set(KeyFlag::Ascending, order == SortOrder::Ascending);
    m_state.keyFlags.set(KeyFlag::Descending, order == SortOrder::Descending);
}

void CNatColumnDesc::AddKeyComponent(Ref<CNatColumnDesc> component, SortOrder order) {
    const ColumnShape shape = component->Shape();
    m_state.components.push_back({std::move(component), order});
    if (!bIsCompositeKey()) return;
    m_state.shape.size += shape.type == ColumnType::UnicodeText ? shape.size * sizeof(char16_t) : shape.size;
}

void CNatColumnDesc::SetPlace(int32_t offset, int32_t firstElementIndex) {
    m_state.offset = offset;
    m_state.firstElementIndex = firstElementIndex;
}

void CNatColumnDesc::SetQuerySource(SelectEntryKind kind, TextView sourceTable) {
    m_state.queryColumnKind = kind;
    m_state.sourceTable = sourceTable;
}

bool CNatColumnDesc::bAcceptsItemType(const IItemDesc& item, Fold fold) const {
    const ColumnShape other = ColumnShape::Of(item);
    return fold == Fold::No ? Shape().bAccepts(other) : Shape().As8Bit().bAccepts(other.As8Bit());
}

void CNatColumnDesc::CopyShape(const IItemDesc& item, AutoId autoId) {
    const ColumnShape shape = ColumnShape::Of(item);
    m_state.elementCount = item.nGetElementCount();
    SetProviderType(0, TextOf(item.pszGetProviderTypeName()));
    SetShape(autoId == AutoId::Keep ? shape : shape.WithoutAutoId());
}

void CNatColumnDesc::UpdateFromItem(const IItemDesc& item, QueryTables tables) {
    CopyShape(item, tables == QueryTables::One ? AutoId::Keep : AutoId::AsInteger);
    m_state.caption = item.pszGetCaption();
    m_state.comment = item.pszGetComment();
    if (item.bIsKey()) m_state.keyFlags = KeyFlagsInQuery(item, tables);
    m_state.sqlName = item.pszGetSqlName();
    m_state.tableName = item.pszGetTableName();
}

void CNatColumnDesc::UpdateFromSelectEntry(const ISelectEntry& entry) {
    m_state.sqlName = m_state.name;
    m_state.tableName.Clear();
    m_state.queryColumnKind = entry.nGetKind();

    // The analysis does not know the digits of a decimal, so the database's answer stands.
    const HostItemType type = entry.nGetItemType();
    if (bIsOneOf(type, HostItemType::Unknown, HostItemType::Decimal)) return;
    if (bGives8BitText(entry)) {
        SetShape(Shape().As8Bit());
    } else if (!bIsSizedFormOf(Shape().type, type)) {
        const uint32_t fractionDigits = Shape().type == ColumnType::Decimal ? 0 : Shape().decimals;
        SetShape(Settled({nMapItemType(type), entry.nGetSize(), 0, fractionDigits}));
    }
}

uint32_t CNatColumnDesc::nGetDataSize(int32_t element) const {
    const uint32_t size = Shape().size;
    const auto without = [size](uint32_t bytes) { return size - std::min(size, bytes); };
    const uint32_t count = element == kAllElements ? m_state.elementCount : 1;
    switch (Shape().type) {
        using enum ColumnType;
        case Text: return without(sizeof(char)) * count;
        case UnicodeText: return without(sizeof(char16_t)) * count / sizeof(char16_t);
        case CountedBinary: return without(bIsCompositeKey() ? 0 : kCountedLengthSize) * count;
        // clang-format off
        case None: case AutoId64: case Int16: case Int8: case Int32: case Float: case Double: case Type8:
        case UInt16: case DateText: case Time: case UInt8: case Double13: case Date: case TextMemo:
        case Binary: case Currency: case BinaryMemo: case Int64: case UInt64: case FixedText: case UInt32:
        case DateTime: case Type25: case Character: case Boolean: case AutoId32: case UnicodeMemo:
        case Decimal: case Converted32: case Converted33: case Uuid: case AutoUuid: case Uuid256:
        case AutoUuid256: case TextMemo38: case Type39:
            break;
    }
    // clang-format on
    return size * count;
}

Bool32 CNatColumnDesc::bIsKey() const { return m_state.keyFlags.hasAny(kKeyKinds); }

Bool32 CNatColumnDesc::bIsNumeric() const {
    return bIsNumericType(nGetValueType()) && Shape().type != ColumnType::Boolean;
}

Bool32 CNatColumnDesc::bIsDescending(int32_t component) const {
    if (m_state.keyFlags.has(KeyFlag::Descending)) return true;
    return component >= 1 && std::cmp_less_equal(component, m_state.components.size()) &&
           m_state.components[component - 1].order == SortOrder::Descending;
}

IItemDesc* CNatColumnDesc::pGetComponent(uint32_t component) const {
    if (component < 1 || component > m_state.components.size()) return nullptr;
    return HostRef<IItemDesc>(m_state.components[component - 1].column.get()).Detach();
}

int32_t CNatColumnDesc::nGetOffset(int32_t element) const {
    return m_state.offset + std::max(element, 0) * static_cast<int32_t>(Shape().size);
}

Bool32 CNatColumnDesc::bAppendDefaultText(CNatVmString* text) const {
    return text && !m_state.defaultText.empty() && !bFailed(text->nAppend(m_state.defaultText));
}

}  // namespace zdoldb
