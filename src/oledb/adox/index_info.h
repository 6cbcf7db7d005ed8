// An index of a catalog's table.
#pragma once

#include <cstdint>

#include "oledb/adox/column_info.h"

namespace zdoldb {

// Failures are thrown, and name the table.
class CAdoxIndexInfo final : public CNatRefCounted, public AdoCaller {
public:
    CAdoxIndexInfo(const CAdoxTableEntry& owner, ComPtr<adox::Index> index)
        : m_owner(owner), m_index(std::move(index)) {}

    CAdoConnection* pGetConnection() const override;

    // Read once.
    const CNatString& pszGetIndexName() const;

    bool bIsPrimaryKeyIndex() const;
    bool bIsUniqueIndex() const;

    // In the order of the index, from 0.
    uint32_t nGetIndexColumnCount() const;
    Ref<CAdoxColumnInfo> piGetIndexColumn(uint32_t index) const;

private:
    AdoOrigin Origin() const override;

    auto ReadProperty(Site site, auto getter) const;
    ComPtr<adox::Columns> piGetColumns() const;

    const CAdoxTableEntry& m_owner;
    ComPtr<adox::Index> m_index;
    mutable CNatString m_name;
};

}  // namespace zdoldb
