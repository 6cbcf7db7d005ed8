// Describes a table as the runtime would from its data model.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "engine/description/column_desc.h"
#include "zdoldb/descriptions.h"

namespace zdoldb::host {

// A column of a composite key.
struct KeyPart {
    KeyPart(const char16_t* name, SortOrder sort = SortOrder::Ascending) : column(name), order(sort) {}

    TextView column;
    SortOrder order;
};

//     HostRef<ITableDesc> customers = TableBuilder(u"customers")
//         .Column(u"id", ColumnType::AutoId32).PrimaryKey()
//         .Column(u"name", ColumnType::UnicodeText, 40).NotNull().DuplicateKey()
//         .Column(u"city", ColumnType::UnicodeText, 40).Default(u"Lyon")
//         .Decimal(u"balance", 12, 2)
//         .CompositeKey(u"byCity", {u"city", {u"name", SortOrder::Descending}}).UniqueKey()
//         .Build();
//
// A description that makes no sense throws `std::invalid_argument`.
class TableBuilder {
public:
    explicit TableBuilder(TextView name) : m_name(name), m_sqlName(name) {}

    // The table's name in the database, when programs use another.
    TableBuilder& StoredAs(TextView sqlName);

    // ---- Each adds an item ----

    // `length` is the characters of a text or the bytes of a binary. Other types have none.
    TableBuilder& Column(TextView name, ColumnType type, uint32_t length = 0);

    // With that many digits before and after the point.
    TableBuilder& Decimal(TextView name, uint32_t digits, uint32_t decimals);

    // Over columns already added. Its values may repeat, unless it is made unique or primary.
    TableBuilder& CompositeKey(TextView name, std::initializer_list<KeyPart> parts);

    // ---- Each changes the item added last ----

    TableBuilder& NotNull();
    TableBuilder& PrimaryKey();  // whose columns are never NULL
    TableBuilder& UniqueKey();
    TableBuilder& DuplicateKey();
    TableBuilder& Descending();  // a key of one column

    // What the column holds in a new record. It is converted to the column's type then.
    TableBuilder& Default(const CNatTypedValue& value);
    TableBuilder& Default(TextView text);
    TableBuilder& Default(int64_t number);

    // The database computes the column from an SQL expression.
    TableBuilder& Computed(TextView expression);
    TableBuilder& Persisted();

    // The columns in their order, then the composite keys. The builder is empty afterwards.
    HostRef<ITableDesc> Build();

private:
    TableBuilder& Add(TextView name, const ColumnShape& shape);
    TableBuilder& MakeKey(KeyFlag kind);
    CNatColumnDesc& Last() const;
    Ref<CNatColumnDesc> Find(TextView name) const;

    CNatString m_name;
    CNatString m_sqlName;
    std::vector<Ref<CNatColumnDesc>> m_items;
};

}  // namespace zdoldb::host
