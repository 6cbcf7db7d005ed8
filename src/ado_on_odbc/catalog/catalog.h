// The catalog of a connection's database.
#pragma once

#include "ado_on_odbc/objects/connection.h"
#include "platform/adox.h"

namespace zdoldb::odbc {

class OdbcCatalog final : public ConnectedObject<adox::Catalog> {
public:
    OdbcCatalog() : ConnectedObject(nullptr, adox::kCatalogClass.interfaceId) {}

    HRESULT put_ActiveConnection(VARIANT connection) override;
    HRESULT Create(BSTR connectionString, VARIANT* connection) override;
    HRESULT get_Tables(adox::Tables** tables) override;
    HRESULT get_Views(adox::Views** views) override;
    HRESULT GetObjectOwner(BSTR name, ObjectTypeEnum type, VARIANT typeId, BSTR* owner) override;

private:
    // Callers fetch a collection anew for each item, so the list that positions refer to is kept here.
    using Listing = std::optional<std::vector<TableEntry>>;

    template <class Item, class Interface>
    class EntryList;
    class TableList;
    class ViewList;

    void Attach(ComPtr<OdbcConnection> connection);
    TableEntry FindEntry(BSTR name);

    Listing m_tables;
    Listing m_views;
};

}  // namespace zdoldb::odbc
