/*
 * Presents the columns of a table, an index or a key through one kind of ADOX collection, and
 * implements the column that they hold. The collection keeps no list of its own: each call goes to
 * the ColumnOwner, whose overrides decide whether a change touches a plain list or the database.
 */
#include "ado_on_odbc/catalog/column.h"

#include "ado_on_odbc/catalog/catalog.h"
#include "ado_on_odbc/objects/collection.h"

namespace zdoldb::odbc {
namespace {

class ColumnList final : public CollectionObject<adox::Column, adox::Columns> {
public:
    ColumnList(ComPtr<OdbcConnection> connection, ColumnOwner& owner, ComPtr<IUnknown> keeper)
        : CollectionObject(std::move(connection)), m_owner(owner), m_keeper(std::move(keeper)) {}

    HRESULT Append(VARIANT item, DataTypeEnum type, LONG definedSize) override {
        return Do([&] {
            // A name makes a new column from type and definedSize. A column object is taken
            // itself, not copied, and those two arguments are then ignored.
            m_owner.AppendColumn(
                item.vt == VT_BSTR
                    ? piNew<OdbcColumn>(ColumnRequest{ExactUtf8(BstrText(item.bstrVal)), type, definedSize})
                    : piOwnObject<OdbcColumn>(item));
        });
    }

    HRESULT Delete(VARIANT index) override {
        return Do([&] { m_owner.DeleteColumn(nPosition(index)); });
    }

private:
    size_t nCount() override { return m_owner.columns().size(); }
    std::string_view NameOf(size_t position) override { return m_owner.columns()[position]->request().name; }
    ComPtr<adox::Column> piItem(size_t position) override { return m_owner.columns()[position]; }

    // A plain reference, since a ColumnOwner has no reference count. It stays valid because
    // m_keeper holds the object that the owner is a part of.
    ColumnOwner& m_owner;
    ComPtr<IUnknown> m_keeper;
};

}  // namespace

OdbcColumn::OdbcColumn(ColumnRequest column, std::string relatedColumn, SortOrderEnum order)
    : ConnectedObject(nullptr, adox::kColumnClass.interfaceId),
      m_column(std::move(column)),
      m_relatedColumn(std::move(relatedColumn)),
      m_sortOrder(order) {}

OdbcColumn::OdbcColumn(const ColumnFacts& facts)
    : OdbcColumn(ColumnRequest{facts.name, facts.type.code, facts.type.size, facts.type.precision,
                               facts.type.scale, facts.isNullable, facts.isIdentity}) {}

HRESULT OdbcColumn::put_ParentCatalog(adox::Catalog* catalog) {
    return CatchAsHResult(nullptr, [&] { m_connection = piOwnObject<OdbcCatalog>(catalog)->piConnection(); });
}

HRESULT OdbcColumn::get_Attributes(ColumnAttributesEnum* attributes) {
    return GetValue(attributes, m_column.isNullable ? adColNullable : 0);
}

HRESULT OdbcColumn::put_Attributes(ColumnAttributesEnum attributes) {
    // Only the adColNullable bit is kept: 3, which is adColFixed with adColNullable, stores true
    // and reads back as 2.
    return SetValue(m_column.isNullable, (attributes & adColNullable) != 0);
}

HRESULT OdbcColumn::get_Properties(ado::Properties** properties) {
    return Get(properties,
               [&] { return piFlagProperty(m_connection, "AutoIncrement", m_column.isIdentity, this); });
}

ComPtr<adox::Columns> ColumnOwner::piColumns(ComPtr<OdbcConnection> connection, ComPtr<IUnknown> self) {
    return piNew<ColumnList>(std::move(connection), *this, std::move(self));
}

}  // namespace zdoldb::odbc
