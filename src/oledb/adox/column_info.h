// A column of a catalog's table, or of one of its indexes.
#pragma once

#include "oledb/ado/column_info.h"
#include "platform/adox.h"

namespace zdoldb {

class CAdoxTableEntry;

class CAdoxColumnInfo final : public CAdoColumnInfo {
public:
    CAdoxColumnInfo(const CAdoxTableEntry& owner, ComPtr<adox::Column> column)
        : CAdoColumnInfo(Unit::AdoxColumn), m_owner(owner), m_column(std::move(column)) {}

    CAdoConnection* pGetConnection() const override;

    uint32_t nGetDefinedSize() const override;
    uint32_t nGetNumericScale() const override;
    int32_t nGetPrecision() const override;
    uint32_t nGetAttributes() const override;
    TextView pszGetTableName() const override;

    // A column's attributes have other bits than a field's.
    bool bIsNullableColumn() const override { return (nGetAttributes() & adColNullable) != 0; }

    // Of a column of an index. A provider that does not say sorts it ascending.
    bool bIsDescendingInIndex() const;

private:
    CNatString LoadName() const override;
    DataTypeEnum nReadAdoType() const override;
    bool bReadAutoIncrement() const override;

    auto ReadProperty(Site site, auto getter) const;

    const CAdoxTableEntry& m_owner;
    ComPtr<adox::Column> m_column;
};

// The property of a column that the database counts up.
inline constexpr TextView kAutoIncrementProperty = u"AutoIncrement";

}  // namespace zdoldb
