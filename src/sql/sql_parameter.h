// One value of an SQL text.
#pragma once

#include <cstddef>

#include "core/ref.h"
#include "core/text.h"
#include "sql/like_pattern.h"
#include "sql/literal.h"
#include "sql/sql_column.h"
#include "values/value.h"
#include "zdoldb/descriptions.h"
#include "zdoldb/parameter_list.h"
#include "zdoldb/query.h"

namespace zdoldb {

// How a parameter is found and written.
struct ParameterOptions {
    ParameterFlags flags = {};
    char16_t escape = 0;  // of a LIKE pattern; 0 is a backslash
    CNatString name = {};
};

// A value and its place in a dialect's text, where it takes no characters: the translation writes it
// there as a literal or as a bind marker.
class CNatSqlParameter : public CNatRefCounted {
public:
    CNatSqlParameter(CNatValue& value, size_t position, ParameterOptions options = {})
        : m_value(&value), m_position(position), m_options(std::move(options)) {}

    // A parameter of its own that shares the value and the column.
    Ref<CNatSqlParameter> piClone() const;

    CNatValue& Value() const { return *m_value; }
    ParameterFlags nGetFlags() const { return m_options.flags; }
    const CNatString& pszGetName() const { return m_options.name; }
    char16_t nGetEscape() const { return m_options.escape ? m_options.escape : kDefaultLikeEscape; }

    // In UTF-16 units of the assembled text.
    size_t nGetPosition() const { return m_position; }
    void SetPosition(size_t position) { m_position = position; }

    // The column that the value meets, or null. Setting it also sets the item.
    ISqlColumn* pGetColumn() const { return m_column.get(); }
    void SetColumn(ISqlColumn* column);

    // The description of that column, which a query may know without a record.
    IItemDesc* pGetItem() const { return m_item.get(); }
    void SetItem(IItemDesc* item) { m_item = item; }

    // The types of the column, or without one those that the value is attached to.
    ColumnTypes GetItemTypeCodes() const;

    bool bReadValue(CNatTypedValue& value, CNatErrorInfo* error) const;

    // Reports that the value cannot be written, and answers false.
    bool bRefuseValue(CNatErrorInfo* error) const;

    // Replaces the path that a FromFile parameter holds by the file's content, once.
    bool bLoadParameterFromFile(CNatErrorInfo* error);

    // Gives a Named parameter the value that `source` has for its name, if it has one.
    bool bResolveNamedParameter(const IQueryOwner& source, CNatErrorInfo* error);

private:
    Ref<CNatValue> m_value;
    size_t m_position;
    ParameterOptions m_options;
    Ref<ISqlColumn> m_column;
    HostRef<IItemDesc> m_item;
    bool m_fileLoaded = false;
};

// A parameter without a name. `column` may be null.
Ref<CNatSqlParameter> piNewSqlParameter(CNatValue& value, ISqlColumn* column, size_t position,
                                        ParameterFlags flags = {});

// The same value for an item of the same name, at the same place and written the same way.
bool bEqualParameters(const CNatSqlParameter& a, const CNatSqlParameter& b);

}  // namespace zdoldb
