// The column of a table, an index or a key, and the collection of them.
#pragma once

#include "ado_on_odbc/objects/connection.h"
#include "platform/adox.h"

namespace zdoldb::odbc {

// It only carries values. A table reads them when it is given the column.
class OdbcColumn final : public ConnectedObject<adox::Column> {
public:
    explicit OdbcColumn(ColumnRequest column = {}, std::string relatedColumn = {},
                        SortOrderEnum order = adSortAscending);
    explicit OdbcColumn(const ColumnFacts& facts);

    HRESULT put_ParentCatalog(adox::Catalog* catalog) override;
    HRESULT get_Name(BSTR* name) override { return GetValue(name, m_column.name); }
    HRESULT put_Name(BSTR name) override { return SetText(m_column.name, name); }
    HRESULT get_Type(DataTypeEnum* type) override { return GetValue(type, m_column.type); }
    HRESULT put_Type(DataTypeEnum type) override { return SetValue(m_column.type, type); }
    HRESULT get_DefinedSize(LONG* size) override { return GetValue(size, m_column.size); }
    HRESULT put_DefinedSize(LONG size) override { return SetValue(m_column.size, size); }
    HRESULT get_Precision(LONG* precision) override { return GetValue(precision, m_column.precision); }
    HRESULT put_Precision(LONG precision) override { return SetValue(m_column.precision, precision); }
    HRESULT get_NumericScale(BYTE* scale) override { return GetValue(scale, m_column.scale); }
    HRESULT put_NumericScale(BYTE scale) override { return SetValue(m_column.scale, scale); }
    HRESULT get_Attributes(ColumnAttributesEnum* attributes) override;
    HRESULT put_Attributes(ColumnAttributesEnum attributes) override;
    HRESULT get_RelatedColumn(BSTR* name) override { return GetValue(name, m_relatedColumn); }
    HRESULT get_SortOrder(SortOrderEnum* order) override { return GetValue(order, m_sortOrder); }
    HRESULT get_Properties(ado::Properties** properties) override;

    const ColumnRequest& request() const { return m_column; }

private:
    ColumnRequest m_column;
    std::string m_relatedColumn;
    SortOrderEnum m_sortOrder;
};

// What has columns. Here they are a plain list.
class ColumnOwner {
public:
    using List = std::vector<ComPtr<OdbcColumn>>;

    virtual const List& columns() { return m_columns; }
    virtual void AppendColumn(ComPtr<OdbcColumn> column) { m_columns.push_back(std::move(column)); }
    virtual void DeleteColumn(size_t position) { m_columns.erase(m_columns.begin() + position); }

protected:
    ~ColumnOwner() = default;

    // The collection that shows them. `self` is the object that this is a part of.
    ComPtr<adox::Columns> piColumns(ComPtr<OdbcConnection> connection, ComPtr<IUnknown> self);

    List m_columns;
};

}  // namespace zdoldb::odbc
