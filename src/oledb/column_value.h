// A column of a record that is written through a recordset.
#pragma once

#include "engine/record/column_value.h"

namespace zdoldb {

class CAdoFieldInfo;
class CAdoRecordset;

enum class FieldWrite { Update, Insert };

class CNatOleDbColumnValue final : public CNatColumnValue {
public:
    using CNatColumnValue::CNatColumnValue;

    // The component makes no other kind of column value.
    static CNatOleDbColumnValue& Of(CNatColumnValue& column) {
        return static_cast<CNatOleDbColumnValue&>(column);
    }

    // Puts the value into the column's field of the current record. An update passes over a column that
    // is not modified, and an insert over an empty one, which so gets the database's default.
    bool bWriteToField(CAdoRecordset& recordset, FieldWrite write, CNatErrorInfo* error);

private:
    bool bWriteLongFieldData(CAdoFieldInfo& field, CNatErrorInfo* error);
};

}  // namespace zdoldb
