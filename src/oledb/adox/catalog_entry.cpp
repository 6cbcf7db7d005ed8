/*
 * Gives tables and views one shared way to reach the connection, through their catalog, and to
 * load their name on first use.
 */
#include "oledb/adox/catalog_entry.h"

#include "oledb/ado/properties.h"
#include "oledb/adox/catalog.h"

namespace zdoldb {

CAdoConnection* CAdoxCatalogEntry::pGetConnection() const { return m_catalog.pGetConnection(); }

const CNatString& CAdoxCatalogEntry::pszGetName() const {
    // An empty name counts as not yet read, so a failed load throws, keeps nothing and is tried
    // again at the next call.
    if (m_name.empty()) m_name = GuardRead(Err::StructureReadFailed, Site{1}, [&] { return LoadName(); });
    return m_name;
}

bool bIsTable(const CAdoxCatalogEntry& entry) { return entry.GetTypeText().bEqualsHost(u"TABLE"); }

bool bIsSystemTable(const CAdoxCatalogEntry& entry) {
    return entry.GetTypeText().bEqualsHost(u"SYSTEM TABLE");
}

CNatString CAdoxViewEntry::LoadName() const { return GetProperty(m_view, &adox::View::get_Name); }

CNatString CAdoxViewEntry::GetOwner() const {
    return Catalog().GetCatalogObjectOwner(pszGetName(), adPermObjView);
}

}  // namespace zdoldb
