// What the tables and the views of a catalog have in common, and the view itself.
#pragma once

#include "core/ref.h"
#include "core/text.h"
#include "oledb/ado/guard.h"
#include "platform/adox.h"

namespace zdoldb {

class CAdoxCatalog;

// Failures are thrown.
class CAdoxCatalogEntry : public CNatRefCounted, public AdoCaller {
public:
    CAdoConnection* pGetConnection() const final;

    // Read once.
    const CNatString& pszGetName() const;

    // The provider's word for it, such as "TABLE" or "VIEW".
    virtual CNatString GetTypeText() const = 0;
    virtual CNatString GetOwner() const = 0;

protected:
    explicit CAdoxCatalogEntry(const CAdoxCatalog& catalog, TextView name = {})
        : m_catalog(catalog), m_name(name) {}

    const CAdoxCatalog& Catalog() const { return m_catalog; }

    // Empty until it has been read.
    TextView pszGetKeptName() const { return m_name; }

private:
    // For use inside a guarded call.
    virtual CNatString LoadName() const = 0;

    const CAdoxCatalog& m_catalog;
    mutable CNatString m_name;
};

bool bIsTable(const CAdoxCatalogEntry& entry);
bool bIsSystemTable(const CAdoxCatalogEntry& entry);

class CAdoxViewEntry final : public CAdoxCatalogEntry {
public:
    CAdoxViewEntry(const CAdoxCatalog& catalog, ComPtr<adox::View> view)
        : CAdoxCatalogEntry(catalog), m_view(std::move(view)) {}

    CNatString GetTypeText() const override { return u"VIEW"; }
    CNatString GetOwner() const override;

private:
    AdoOrigin Origin() const override { return {Unit::AdoxView}; }
    CNatString LoadName() const override;

    ComPtr<adox::View> m_view;
};

}  // namespace zdoldb
