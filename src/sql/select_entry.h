// What a dialect remembers of its select list and of its bind markers.
#pragma once

#include <cstdint>

#include "core/ref.h"
#include "core/text.h"
#include "sql/sql_column.h"
#include "sql/sql_parameter.h"
#include "values/value.h"

namespace zdoldb {

// The select list of a statement that counts rows.
inline constexpr TextView kCountAllText = u"COUNT(*) AS ZDRAZORODADU_NBENR";

// One entry of a select list, and the value that receives it.
class CNatSelectEntry : public CNatRefCounted {
public:
    explicit CNatSelectEntry(ISqlColumn& column) : CNatSelectEntry(&column, {}, column.pGetNatValue()) {}

    // The entry that counts all rows.
    explicit CNatSelectEntry(CNatValue& count) : CNatSelectEntry(nullptr, kCountAllText, &count) {}

    // Null for an expression.
    ISqlColumn* pGetColumn() const { return m_column.get(); }

    // An expression, or the name of a parameter. Empty for a column.
    const CNatString& pszGetText() const { return m_text; }

    CNatValue* pGetValue() const { return m_value.get(); }

protected:
    CNatSelectEntry(ISqlColumn* column, TextView text, CNatValue* value)
        : m_column(column), m_text(text), m_value(value) {}

private:
    Ref<ISqlColumn> m_column;
    CNatString m_text;
    Ref<CNatValue> m_value;
};

// A parameter that went into the text as a bind marker.
class CNatItemRef : public CNatSelectEntry {
public:
    CNatItemRef(uint32_t position, CNatSqlParameter& parameter)
        : CNatSelectEntry(parameter.pGetColumn(), parameter.pszGetName(), &parameter.Value()),
          m_parameter(&parameter),
          m_position(position) {}

    CNatSqlParameter& Parameter() const { return *m_parameter; }

    // Among the markers, from 1.
    uint32_t nGetPosition() const { return m_position; }

    bool bIsCursorParameter() const { return m_parameter->nGetFlags().has(ParameterFlag::Cursor); }

private:
    Ref<CNatSqlParameter> m_parameter;
    uint32_t m_position;
};

}  // namespace zdoldb
