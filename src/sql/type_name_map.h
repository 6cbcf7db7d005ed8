// The SQL types that CREATE TABLE gives to the column types.
#pragma once

#include <initializer_list>
#include <optional>
#include <unordered_map>

#include "core/text.h"
#include "sql/dbms_traits.h"
#include "zdoldb/descriptions.h"
#include "zdoldb/types.h"

namespace zdoldb {

class CNatTypeNameMap {
public:
    // Starts with the standard names, which a provider then replaces.
    explicit CNatTypeNameMap(DbmsKind kind) { FillDefaultTypeNames(kind); }

    // A "%d" in `name` stands for the column's size. For a time that is its fraction digits, and a
    // decimal has two: all its digits, then those after the point.
    void SetTypeName(std::initializer_list<ColumnType> types, TextView name);

    // Nothing when the column's type has no name.
    std::optional<CNatString> pszColumnTypeSql(const IItemDesc& column) const;

private:
    void FillDefaultTypeNames(DbmsKind kind);

    std::unordered_map<ColumnType, CNatString> m_names;
};

}  // namespace zdoldb
