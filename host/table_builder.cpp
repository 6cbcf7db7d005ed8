/*
 * Collects column and key descriptions through chained calls and turns them into a table
 * description. Calls that add an item go through Add, which checks its name; the modifiers act on
 * Last, so their place in the chain matters. Build moves the items out, puts composite keys last
 * and computes the record layout. A broken rule throws `std::invalid_argument` from the call that
 * breaks it.
 */
#include "host/table_builder.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/guid.h"
#include "engine/description/table_desc.h"

namespace zdoldb::host {
namespace {

// Goes into the shape of every column added by Column(), where Decimal() puts its own number of
// decimals.
constexpr uint32_t kFractionDigits = 3;

void Require(bool holds, const char* what) {
    if (!holds) throw std::invalid_argument(what);
}

// The bytes of a type that has no length; 0 for one that needs it.
uint32_t nFixedSize(ColumnType type) {
    using enum ColumnType;
    if (bIsOneOf(type, Int8, UInt8, Character, Boolean)) return sizeof(int8_t);
    if (bIsOneOf(type, Int16, UInt16)) return sizeof(int16_t);
    if (bIsOneOf(type, Int32, UInt32, AutoId32, Float, Converted32)) return sizeof(int32_t);
    if (bIsOneOf(type, Int64, UInt64, AutoId64, Double, Double13, DateTime, Type25)) return sizeof(int64_t);
    if (bIsOneOf(type, TextMemo, TextMemo38, UnicodeMemo, BinaryMemo)) return kMemoMarkerSize;
    // The extra byte here and for Time is for a terminator after the digits.
    if (bIsOneOf(type, Date, DateText)) return kDateDigits + 1;
    if (bIsOneOf(type, Uuid, AutoUuid)) return kUuidSize;
    if (bIsOneOf(type, Uuid256, AutoUuid256)) return kUuid256Size;
    if (type == Time) return kTimeDigits + 1;
    return type == Currency ? sizeof(Fixed80) : 0;
}

uint32_t nSlotSize(ColumnType type, uint32_t length) {
    // A type of fixed size ignores the length given. Otherwise 40 characters take 41 bytes as Text
    // and 82 as UnicodeText, terminator included.
    if (const uint32_t size = nFixedSize(type)) return size;
    Require(length > 0, "a column of this type needs a length");
    switch (type) {
        case ColumnType::Text: return length + 1;
        case ColumnType::UnicodeText: return (length + 1) * sizeof(char16_t);
        case ColumnType::CountedBinary:
            // The length is stored in front of the bytes, and the limit is what 16 bits can hold.
            Require(length <= std::numeric_limits<uint16_t>::max(), "a counted binary is too long");
            return length + kCountedLengthSize;
        default: return length;
    }
}

}  // namespace

TableBuilder& TableBuilder::StoredAs(TextView sqlName) {
    m_sqlName = sqlName;
    return *this;
}

TableBuilder& TableBuilder::Column(TextView name, ColumnType type, uint32_t length) {
    // A decimal needs its digits on both sides of the point, which a single length cannot tell.
    Require(type != ColumnType::Decimal, "a decimal is added by Decimal()");
    return Add(name, {type, nSlotSize(type, length), 0, kFractionDigits});
}

TableBuilder& TableBuilder::Decimal(TextView name, uint32_t digits, uint32_t decimals) {
    // The precision counts both sides of the point: 12 digits and 2 decimals make 14.
    const uint32_t precision = digits + decimals;
    Require(precision >= 1 && precision <= IHostDecimal::kMaxPrecision, "a decimal has 1 to 38 digits");
    return Add(name, {ColumnType::Decimal, nDecimalSlotSize(precision), digits, decimals});
}

TableBuilder& TableBuilder::CompositeKey(TextView name, std::initializer_list<KeyPart> parts) {
    Require(parts.size() >= 2, "a composite key has at least two columns");
    // The key becomes an item before its parts are looked up, so Last() is the key throughout the
    // loop.
    Add(name, {ColumnType::CountedBinary, 0});
    Last().SetKeyProperties(kUnnumbered, KeyFlag::Composite | KeyFlag::Duplicates | KeyFlag::Ascending);
    for (const KeyPart& part : parts) {
        const Ref<CNatColumnDesc> column = Find(part.column);
        // A part must be a plain column. The key is already in the list and can be found by its
        // own name, so the second test also keeps it from containing itself.
        Require(column && !column->bIsCompositeKey(), "a composite key names no column of the table");
        Last().AddKeyComponent(column, part.order);
    }
    return *this;
}

TableBuilder& TableBuilder::NotNull() {
    Last().SetNullable(false);
    return *this;
}

TableBuilder& TableBuilder::PrimaryKey() {
    // Components are numbered from 1. The loop covers the columns of a composite key, and
    // NotNull() below covers the key item itself.
    for (uint32_t number = 1; number <= Last().nGetComponentCount(); ++number) {
        // Adopt takes over the reference that pGetComponent returns. The temporary lives to the
        // end of the statement, so the name stays readable while Find uses it.
        Find(HostRef<IItemDesc>::Adopt(Last().pGetComponent(number))->pszGetName())->SetNullable(false);
    }
    return NotNull().MakeKey(KeyFlag::Primary);
}

TableBuilder& TableBuilder::UniqueKey() { return MakeKey(KeyFlag::Unique); }

TableBuilder& TableBuilder::DuplicateKey() { return MakeKey(KeyFlag::Duplicates); }

TableBuilder& TableBuilder::Descending() {
    // The item must already be a key, so this follows UniqueKey and its like. In a composite key
    // each part carries its own order.
    Require(Last().bIsKey() && !Last().bIsCompositeKey(), "only a key of one column can be descending");
    Last().SetSortOrder(SortOrder::Descending);
    return *this;
}

TableBuilder& TableBuilder::Default(const CNatTypedValue& value) {
    Last().SetDefaultValue(value);
    return *this;
}

TableBuilder& TableBuilder::Default(TextView text) { return Default(CNatTypedValue::FromText(text)); }

TableBuilder& TableBuilder::Default(int64_t number) { return Default(CNatTypedValue::From(number)); }

TableBuilder& TableBuilder::Computed(TextView expression) {
    Last().SetComputed(expression);
    return *this;
}

TableBuilder& TableBuilder::Persisted() {
    Last().SetPersisted(true);
    return *this;
}

HostRef<ITableDesc> TableBuilder::Build() {
    // Taking the items out leaves the builder without any, but its two names remain.
    std::vector<Ref<CNatColumnDesc>> items = std::exchange(m_items, {});
    // A composite key may be declared between columns: id, byCity, balance becomes id, balance,
    // byCity. The stable form keeps the declared order within both groups.
    std::ranges::stable_partition(items, [](const auto& item) { return !item->bIsCompositeKey(); });

    const auto table = MakeRef<CNatTableDesc>(nullptr);
    table->SetName(m_name);
    table->SetSqlTableName(m_sqlName);
    for (const auto& item : items) table->AddItem(item);
    // Runs once all items are in the table, since the layout covers them together.
    table->ComputeRecordLayout();
    return table.get();
}

TableBuilder& TableBuilder::Add(TextView name, const ColumnShape& shape) {
    // Columns and composite keys share one set of names, and Find ignores case, so "City" after
    // "city" is refused.
    Require(!name.empty() && !Find(name), "every item needs a name of its own");
    m_items.push_back(MakeRef<CNatColumnDesc>(
        ColumnDefinition{.name = name, .tableName = m_name, .sqlName = name, .shape = shape}));
    return *this;
}

TableBuilder& TableBuilder::MakeKey(KeyFlag kind) {
    // Only the Composite flag survives, so the last kind wins. A composite key starts with
    // Duplicates, and UniqueKey leaves it Composite, Unique and Ascending.
    Last().SetKeyProperties(kUnnumbered,
                            Last().nGetKeyFlags().only(KeyFlag::Composite) | kind | KeyFlag::Ascending);
    return *this;
}

CNatColumnDesc& TableBuilder::Last() const {
    // Makes every modifier throw when it is called before the first item.
    Require(!m_items.empty(), "the table has no item yet");
    return *m_items.back();
}

Ref<CNatColumnDesc> TableBuilder::Find(TextView name) const {
    const auto found = std::ranges::find_if(
        m_items, [&](const auto& item) { return bEqualsNoCase(item->pszGetName(), name); });
    return found == m_items.end() ? nullptr : *found;
}

}  // namespace zdoldb::host
