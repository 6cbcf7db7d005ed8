/*
 * Supplies the runtime with the OLE DB version of each object that the general component asks for,
 * and answers its questions about providers, tables and foreign keys. The factories return
 * base-class handles, and the rest of the code casts these back with helpers such as
 * CNatOleDbConnection::Of. Those casts hold only as long as each factory here makes the OLE DB
 * class, so a factory must not return another kind.
 */
#include "oledb/component.h"

#include <new>

#include "oledb/adox/foreign_keys.h"
#include "oledb/column_buffer.h"
#include "oledb/column_value.h"
#include "oledb/connection.h"
#include "oledb/data_file.h"
#include "oledb/provider_list.h"
#include "oledb/result.h"
#include "oledb/sql_functions.h"
#include "oledb/sql_result.h"
#include "oledb/sql_text.h"
#include "oledb/table_desc.h"
#include "values/item_traits.h"

namespace zdoldb {

IComponent* CNatOleDbComponent::piCreate() noexcept {
    try {
        // The function is noexcept, so only a failed allocation becomes null; another exception
        // that left the constructor or piHandOut would end the process.
        return (new CNatOleDbComponent)->piHandOut();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- Factories ----

Ref<CNatValue> CNatOleDbComponent::piCreateValueObject(CNatValueContext* context) {
    return MakeRef<CNatOleDbColumnBuffer>(context);
}

Ref<CNatSqlText> CNatOleDbComponent::piCreateSqlDialect(CNatConnection& connection) {
    return MakeRef<CNatOleDbSqlText>(connection);
}

Ref<CNatSqlResult> CNatOleDbComponent::piCreateResult(CNatConnection& connection) {
    return MakeRef<CNatOleDbSqlResult>(connection);
}

Ref<CNatTableDesc> CNatOleDbComponent::piCreateTableDesc(CNatConnection& connection) {
    return MakeRef<CNatOleDbTableDesc>(connection);
}

Ref<CNatColumnValue> CNatOleDbComponent::piCreateColumnValue(IItemDesc& item) {
    return MakeRef<CNatOleDbColumnValue>(item);
}

std::unique_ptr<IProviderFile> CNatOleDbComponent::piCreateProviderFile(CNatDataFile& file) {
    return std::make_unique<CNatOleDbFile>(file);
}

std::unique_ptr<IProviderResult> CNatOleDbComponent::piCreateProviderResult(CNatBrowse& browse) {
    return std::make_unique<CNatOleDbResult>(browse);
}

Ref<CNatConnection> CNatOleDbComponent::piCreateConnection(TextView key, IConnectionDesc& description) {
    return MakeRef<CNatOleDbConnection>(key, description);
}

Ref<CNatSqlFunctions> CNatOleDbComponent::piCreateSqlFunctions() { return MakeRef<CNatOleDbSqlFunctions>(); }

// ---- What the provider tells ----

void CNatOleDbComponent::ListInstalledProviders(CNatTypedValue& list) { ListOleDbProviders(list); }

bool CNatOleDbComponent::bTableExistsOnConnection(bool& exists, TextView name, CNatConnection& connection,
                                                  CNatErrorInfo* error) {
    // The answer arrives in `exists`, apart from the returned bool, so a caller has to look at
    // both.
    return CNatOleDbTableDesc::bOpenDescriptionRecordset(exists, nullptr, name,
                                                         CNatOleDbConnection::Of(connection), error);
}

bool CNatOleDbComponent::bListForeignKeys(CNatTypedValue& list, CNatConnection& connection, TextView name,
                                          ITableDesc* table, ListFlags flags, CNatErrorInfo* error) {
    CAdoConnection& ado = CNatOleDbConnection::Of(connection).AdoConnection();
    return bCatchErrors(&connection, error, [&] {
        // A given table description takes precedence over `name`. The catalog is read before
        // SetText is called, so an exception during the reading reaches bCatchErrors with the old
        // list still in place.
        list.SetText(ListCatalogForeignKeys(ado, table ? SqlNameOf(*table) : name, flags));
    });
}

}  // namespace zdoldb
