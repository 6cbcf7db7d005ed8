// The members of ADOX that the library calls. What `ado_api.h` says of all members holds here too.
// Names are given and answered raw, without quotes.
#pragma once

#include "platform/posix/ado_api.h"

namespace zdoldb::adox {

struct Catalog;

struct Column : IDispatch {
    virtual HRESULT put_ParentCatalog(Catalog* catalog) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_Type(DataTypeEnum* type) = 0;
    virtual HRESULT put_Type(DataTypeEnum type) = 0;
    virtual HRESULT get_DefinedSize(LONG* size) = 0;
    virtual HRESULT put_DefinedSize(LONG size) = 0;
    virtual HRESULT get_Precision(LONG* precision) = 0;
    virtual HRESULT put_Precision(LONG precision) = 0;
    virtual HRESULT get_NumericScale(BYTE* scale) = 0;
    virtual HRESULT put_NumericScale(BYTE scale) = 0;
    virtual HRESULT get_Attributes(ColumnAttributesEnum* attributes) = 0;
    virtual HRESULT put_Attributes(ColumnAttributesEnum attributes) = 0;

    // For a column of a foreign key, the column that it refers to.
    virtual HRESULT get_RelatedColumn(BSTR* name) = 0;

    // For a column of an index, the way that the index sorts it.
    virtual HRESULT get_SortOrder(SortOrderEnum* order) = 0;

    // The one property is "AutoIncrement".
    virtual HRESULT get_Properties(ado::Properties** properties) = 0;
};

struct Columns : ado::Collection<Column> {
    // The item is a column, or the name of one that gets this type and size. A table of the database
    // gains the column at once. A type that is refused gives `DB_E_BADTYPE` and changes nothing.
    virtual HRESULT Append(VARIANT item, DataTypeEnum type, LONG definedSize) = 0;

    // Only for a table or an index that is not in the database yet.
    virtual HRESULT Delete(VARIANT index) = 0;
};

struct Index : IDispatch {
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_PrimaryKey(VARIANT_BOOL* primary) = 0;
    virtual HRESULT get_Unique(VARIANT_BOOL* unique) = 0;
    virtual HRESULT put_Unique(VARIANT_BOOL unique) = 0;
    virtual HRESULT get_Columns(Columns** columns) = 0;
};

// The primary index comes first, then the unique ones.
struct Indexes : ado::Collection<Index> {
    // Creates an index on a table of the database. Its name need only be unique in that table.
    virtual HRESULT Append(VARIANT index, VARIANT columns) = 0;
};

struct Key : IDispatch {
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_Type(KeyTypeEnum* type) = 0;
    virtual HRESULT get_RelatedTable(BSTR* name) = 0;
    virtual HRESULT get_UpdateRule(RuleEnum* rule) = 0;
    virtual HRESULT get_DeleteRule(RuleEnum* rule) = 0;
    virtual HRESULT get_Columns(Columns** columns) = 0;
};

// The foreign keys only.
using Keys = ado::Collection<Key>;

struct Table : IDispatch {
    virtual HRESULT put_ParentCatalog(Catalog* catalog) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;

    // "TABLE", "VIEW" or "SYSTEM TABLE".
    virtual HRESULT get_Type(BSTR* type) = 0;

    virtual HRESULT get_Columns(Columns** columns) = 0;
    virtual HRESULT get_Indexes(Indexes** indexes) = 0;
    virtual HRESULT get_Keys(Keys** keys) = 0;
};

// The views are among the tables. Counting lists them afresh, and a position refers to that list. A
// name is asked of the database each time.
struct Tables : ado::Collection<Table> {
    // Creates the table with the columns that it has, and fails when one of its name exists.
    virtual HRESULT Append(VARIANT table) = 0;
    virtual HRESULT Delete(VARIANT index) = 0;
};

struct View : IDispatch {
    virtual HRESULT get_Name(BSTR* name) = 0;
};

using Views = ado::Collection<View>;

struct Catalog : IDispatch {
    virtual HRESULT put_ActiveConnection(VARIANT connection) = 0;

    // Creates the database of a connection string, and answers a connection to it. It fails when the
    // database exists.
    virtual HRESULT Create(BSTR connectionString, VARIANT* connection) = 0;

    virtual HRESULT get_Tables(Tables** tables) = 0;
    virtual HRESULT get_Views(Views** views) = 0;

    // The schema that holds a table or a view. Empty where the database has none.
    virtual HRESULT GetObjectOwner(BSTR name, ObjectTypeEnum type, VARIANT typeId, BSTR* owner) = 0;
};

}  // namespace zdoldb::adox
