// What is known of a column.
#pragma once

#include <cstdint>
#include <string>

#include "ado_on_odbc/data/cell.h"
#include "platform/ado.h"

namespace zdoldb::odbc {

// A type in ADO's terms.
struct DataType {
    static constexpr LONG kUnbounded = -1;

    DataTypeEnum code = adLongVarWChar;
    LONG size = kUnbounded;  // in characters or bytes
    BYTE precision = 0;
    BYTE scale = 0;  // the decimals of a number, or of a time's seconds

    // Takes from `size` and `scale` what the type needs. The size of a decimal type is its precision.
    // A text or binary type without a size becomes its long form.
    static DataType Of(DataTypeEnum code, int64_t size = kUnbounded, int scale = 0);

    CellKind kind() const;
    bool bIsLong() const { return size == kUnbounded; }

    friend bool operator==(const DataType&, const DataType&) = default;
};

// A column of a result, in the driver's own words.
struct DriverColumn {
    std::string label;
    std::string typeName;
    std::string baseTable;
    int16_t sqlType = 0;
    int64_t size = 0;
    int16_t digits = 0;
    bool isNullable = true;
    bool isUnsigned = false;
    bool isAutoIncrement = false;
    bool isReadOnly = false;

    bool bHasTypeOf(const DriverColumn& other) const {
        return sqlType == other.sqlType && size == other.size && digits == other.digits;
    }

    friend bool operator==(const DriverColumn&, const DriverColumn&) = default;
};

struct ColumnFacts {
    std::string name;
    DataType type;
    DriverColumn described;

    bool isNullable = true;
    bool isIdentity = false;
    bool isComputed = false;
    bool isUntyped = false;  // declared without a type: a result says what it holds
    bool isRowId = false;    // the database's own number of the row, which "*" leaves out

    // These say when a written row has to be read again.
    bool hasDefault = true;
    bool changesOnUpdate = false;
    bool storesAsSent = false;

    friend bool operator==(const ColumnFacts&, const ColumnFacts&) = default;
};

}  // namespace zdoldb::odbc
