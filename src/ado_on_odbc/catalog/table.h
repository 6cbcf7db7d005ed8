// A table of the catalog. A new one collects its columns; once it is in the database, each change is
// a statement, and what it answers comes from there.
#pragma once

#include "ado_on_odbc/catalog/index.h"

namespace zdoldb::odbc {

class OdbcTable final : public ConnectedObject<adox::Table>, public ColumnOwner {
public:
    OdbcTable() : ConnectedObject(nullptr, adox::kTableClass.interfaceId) {}
    OdbcTable(ComPtr<OdbcConnection> connection, TableEntry entry)
        : ConnectedObject(std::move(connection), adox::kTableClass.interfaceId),
          m_entry(std::move(entry)),
          m_isInDatabase(true) {}

    HRESULT put_ParentCatalog(adox::Catalog* catalog) override;
    HRESULT get_Name(BSTR* name) override { return GetValue(name, m_entry.name); }
    HRESULT put_Name(BSTR name) override;
    HRESULT get_Type(BSTR* type) override;
    HRESULT get_Columns(adox::Columns** columns) override;
    HRESULT get_Indexes(adox::Indexes** indexes) override;
    HRESULT get_Keys(adox::Keys** keys) override;

    const List& columns() override;
    void AppendColumn(ComPtr<OdbcColumn> column) override;
    void DeleteColumn(size_t position) override;

    void CreateIn(ComPtr<OdbcConnection> connection);

private:
    class IndexList;
    class KeyList;

    void CheckNew() const;
    void ReadFromDatabase();
    const std::vector<IndexFacts>& indexes();
    void AppendIndex(OdbcIndex& index);

    std::string QuotedName() const;
    std::string IndexPrefix() const;
    std::string Definition(const ColumnRequest& column) const;
    void CreateAgainWith(const std::string& definitions);

    TableEntry m_entry;
    bool m_isInDatabase = false;
    bool m_isRead = false;  // whether the columns and the indexes are those of the database
    std::vector<IndexFacts> m_indexes;

    // The columns of a table that was created through this object, for as long as it has nothing else.
    std::string m_definitions;
};

}  // namespace zdoldb::odbc
