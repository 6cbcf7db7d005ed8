/*
 * Offers the tables and views of a database as ADOX collections. A catalog first needs a
 * connection, from put_ActiveConnection or Create, and both end in Attach. Each request for a
 * collection makes a new object, but its numbered listing stays in the catalog: counting reads it
 * anew from the driver, and positions refer to the last one read. Lookups by name pass over the
 * listing and ask the driver through FindEntry.
 */
#include "ado_on_odbc/catalog/catalog.h"

#include "ado_on_odbc/catalog/table.h"
#include "ado_on_odbc/drivers/connect.h"
#include "ado_on_odbc/objects/collection.h"

namespace zdoldb::odbc {
namespace {

class OdbcView final : public ConnectedObject<adox::View> {
public:
    OdbcView(ComPtr<OdbcConnection> connection, std::string name)
        : ConnectedObject(std::move(connection)), m_name(std::move(name)) {}

    HRESULT get_Name(BSTR* name) override { return GetValue(name, m_name); }

private:
    std::string m_name;
};

}  // namespace

// It holds the catalog by a counted pointer because m_listing refers to a member of it. The next
// collection made for the same catalog therefore finds the positions unchanged.
template <class Item, class Interface>
class OdbcCatalog::EntryList : public CollectionObject<Item, Interface> {
public:
    EntryList(OdbcCatalog* catalog, Listing& listing)
        : CollectionObject<Item, Interface>(catalog->m_connection), m_catalog(catalog), m_listing(listing) {}

protected:
    virtual bool bShows(const TableEntry&) const { return true; }
    virtual ComPtr<Item> piItemOf(const TableEntry& entry) = 0;

    TableEntry EntryAt(const VARIANT& index) {
        if (index.vt == VT_BSTR) {
            TableEntry entry = m_catalog->FindEntry(index.bstrVal);
            // FindEntry does not look at the kind, so a plain table asked of the views has to be
            // refused here.
            if (!bShows(entry)) FailAsNotFound();
            return entry;
        }
        // Without a listing, nCount reads one first, so the access below finds it filled. An
        // existing one is used as it stands: after counting A, B, C, position 1 is still B even if
        // another table has appeared since.
        const size_t position = nPositionOf(index, m_listing ? m_listing->size() : nCount(), {});
        return (*m_listing)[position];
    }

private:
    size_t nCount() final {
        m_listing = this->session().ReadyDriver().ListTables();
        std::erase_if(*m_listing, [&](const TableEntry& entry) { return !bShows(entry); });
        return m_listing->size();
    }

    ComPtr<Item> piItem(size_t position) final { return piItemOf((*m_listing)[position]); }
    ComPtr<Item> piFind(const VARIANT& index) final { return piItemOf(EntryAt(index)); }

    ComPtr<OdbcCatalog> m_catalog;
    Listing& m_listing;
};

class OdbcCatalog::TableList final : public EntryList<adox::Table, adox::Tables> {
public:
    using EntryList::EntryList;

    HRESULT Append(VARIANT table) override {
        return Do([&] { piOwnObject<OdbcTable>(table)->CreateIn(m_connection); });
    }

    HRESULT Delete(VARIANT index) override {
        return Do([&] {
            session().ChangeSchema({"DROP TABLE " + session().ReadyDriver().Quoted(EntryAt(index).name)});
        });
    }

private:
    ComPtr<adox::Table> piItemOf(const TableEntry& entry) override {
        return piNew<OdbcTable>(m_connection, entry);
    }
};

class OdbcCatalog::ViewList final : public EntryList<adox::View, adox::Views> {
public:
    using EntryList::EntryList;

private:
    bool bShows(const TableEntry& entry) const override { return entry.kind == TableKind::View; }
    ComPtr<adox::View> piItemOf(const TableEntry& entry) override {
        return piNew<OdbcView>(m_connection, entry.name);
    }
};

void OdbcCatalog::Attach(ComPtr<OdbcConnection> connection) {
    m_connection = std::move(connection);
    // The positions in both listings belong to the database of the previous connection.
    m_tables.reset();
    m_views.reset();
}

HRESULT OdbcCatalog::put_ActiveConnection(VARIANT connection) {
    return CatchAsHResult(nullptr, [&] { Attach(piOwnObject<OdbcConnection>(connection)); });
}

HRESULT OdbcCatalog::Create(BSTR connectionString, VARIANT* connection) {
    return Answer(nullptr, connection, [&] {
        const Login login = Login::Parse(BstrText(connectionString));
        // The connection object is made before the database, so that failing to make it leaves no
        // new database behind. Attach comes last: if an earlier step fails, the catalog keeps its
        // former connection and listings.
        const auto created = piNew<OdbcConnection>();
        CreateDatabase(login);
        created->Connect(login);
        Attach(created);
        return Variant::Object(created.get());
    });
}

HRESULT OdbcCatalog::get_Tables(adox::Tables** tables) {
    return Get(tables, [&] { return piNew<TableList>(this, m_tables); });
}

HRESULT OdbcCatalog::get_Views(adox::Views** views) {
    return Get(views, [&] { return piNew<ViewList>(this, m_views); });
}

TableEntry OdbcCatalog::FindEntry(BSTR name) {
    const std::string text = ExactUtf8(BstrText(name));
    // An empty name is not put to the driver and ends as not found, like a name the driver does
    // not know.
    std::optional<TableEntry> entry = text.empty() ? std::nullopt : session().ReadyDriver().FindTable(text);
    if (!entry) FailAsNotFound();
    return std::move(*entry);
}

HRESULT OdbcCatalog::GetObjectOwner(BSTR name, ObjectTypeEnum, VARIANT, BSTR* owner) {
    return Get(owner, [&] { return FindEntry(name).owner; });
}

}  // namespace zdoldb::odbc
