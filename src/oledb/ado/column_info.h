// What the library asks about a column, be it a recordset's field or a catalog's column.
#pragma once

#include <cstdint>
#include <optional>

#include "core/ref.h"
#include "core/text.h"
#include "engine/description/column_shape.h"
#include "oledb/ado/guard.h"

namespace zdoldb {

enum class Updatable { Unknown = -1, No = 0, Yes = 1 };

// It reads nothing until it is asked, and then keeps the name, the type and whether the column counts
// itself up. Failures are thrown.
class CAdoColumnInfo : public CNatRefCounted, public AdoCaller {
public:
    static constexpr uint32_t kUnlimitedSize = UINT32_MAX;

    // ---- Read from the provider, at each call unless the subclass says it keeps them ----

    virtual uint32_t nGetDefinedSize() const = 0;
    virtual uint32_t nGetNumericScale() const = 0;
    virtual int32_t nGetPrecision() const = 0;
    virtual uint32_t nGetAttributes() const = 0;
    virtual TextView pszGetTableName() const = 0;

    // From the attributes, taken as those of a field.
    virtual bool bIsNullableColumn() const;
    Updatable nGetColumnUpdatable() const;
    bool bIsLongColumn() const;

    // ---- Kept ----

    const CNatString& pszGetColumnName() const;
    DataTypeEnum nGetColumnAdoType() const;
    bool bIsAutoIncrementColumn() const;

    // For the text of an error: empty when it cannot be read.
    TextView pszGetColumnNameSafe() const;
    TextView pszGetColumnAdoTypeNameSafe() const;

    // The type and the size of the item that holds the column's values. A decimal has its digits too.
    ColumnShape MapAdoTypeToItemType() const;

protected:
    // `unit` is the one that the errors of the subclass name.
    explicit CAdoColumnInfo(Unit unit) : m_unit(unit) {}

    // For an object that now describes another column.
    void ForgetKept() {
        if (!m_name.empty()) m_name = CNatString();
        m_adoType = adEmpty;
        m_isAutoIncrement.reset();
    }

    AdoOrigin Origin() const final { return {m_unit, pszGetTableName(), pszGetColumnNameSafe()}; }

    virtual CNatString LoadName() const = 0;
    virtual DataTypeEnum nReadAdoType() const = 0;

    // False when the provider does not say.
    virtual bool bReadAutoIncrement() const = 0;

    // Whether the property is there and is true. `getProperties` fills an `ado::Properties**`.
    bool bHasTrueProperty(TextView name, auto getProperties) const {
        Variant value;
        const bool isRead = bSucceeds([&] {
            ComPtr<ado::Properties> properties;
            CheckCom(getProperties(properties.put()));
            CheckCom(piGetItem<ado::Property>(properties, Variant::Text(name))->get_Value(value.put()));
            return VariantChangeType(&value, &value, 0, VT_BOOL);
        });
        return isRead && value.boolVal != VARIANT_FALSE;
    }

private:
    Unit m_unit;
    mutable CNatString m_name;
    mutable bool m_isLoadingName = false;
    mutable DataTypeEnum m_adoType = adEmpty;
    mutable std::optional<bool> m_isAutoIncrement;
};

}  // namespace zdoldb
