// A table of a catalog, or one that is being built for it.
#pragma once

#include <cstdint>

#include "oledb/adox/catalog_entry.h"
#include "oledb/adox/column_info.h"
#include "oledb/adox/index_info.h"

namespace zdoldb {

// It outlives the columns and the indexes that it hands out. Their positions count from 0.
class CAdoxTableEntry final : public CAdoxCatalogEntry {
public:
    CAdoxTableEntry(const CAdoxCatalog& catalog, ComPtr<adox::Table> table)
        : CAdoxCatalogEntry(catalog), m_table(std::move(table)), m_isAppended(true) {}

    // A table without columns, which the database does not have yet.
    CAdoxTableEntry(const CAdoxCatalog& catalog, TextView name);

    const ComPtr<adox::Table>& GetAdoxTable() const { return m_table; }

    // Whether the database has it.
    bool bIsAppended() const { return m_isAppended; }
    void SetAppended() { m_isAppended = true; }

    CNatString GetTypeText() const override;
    CNatString GetOwner() const override;

    uint32_t nGetColumnCount() const;
    Ref<CAdoxColumnInfo> piGetColumn(uint32_t index) const;
    Ref<CAdoxColumnInfo> piGetColumnByName(TextView name) const;

    uint32_t nGetIndexCount() const;
    Ref<CAdoxIndexInfo> piGetIndex(uint32_t index) const;

    // For use inside a guarded call.
    ComPtr<adox::Columns> piGetColumns() const;
    ComPtr<adox::Indexes> piGetIndexes() const;

private:
    AdoOrigin Origin() const override { return {Unit::AdoxTable, pszGetKeptName()}; }
    CNatString LoadName() const override;

    void CreateAdoxTableObject();

    // Reads the name first, so that an error can give it.
    auto ReadStructure(Site site, auto read) const;
    Failure DataSourceFailure() const;

    ComPtr<adox::Table> m_table;
    bool m_isAppended = false;
};

}  // namespace zdoldb
