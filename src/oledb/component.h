// The component that the runtime receives: all that it makes works through OLE DB.
#pragma once

#include "component/component.h"

namespace zdoldb {

class CNatOleDbComponent final : public CNatComponent {
public:
    // A new component, with a reference for the runtime. Null when there is no memory for one.
    static IComponent* piCreate() noexcept;

    Ref<CNatValue> piCreateValueObject(CNatValueContext* context) override;
    Ref<CNatSqlText> piCreateSqlDialect(CNatConnection& connection) override;
    Ref<CNatSqlResult> piCreateResult(CNatConnection& connection) override;
    Ref<CNatTableDesc> piCreateTableDesc(CNatConnection& connection) override;
    Ref<CNatColumnValue> piCreateColumnValue(IItemDesc& item) override;
    std::unique_ptr<IProviderFile> piCreateProviderFile(CNatDataFile& file) override;
    std::unique_ptr<IProviderResult> piCreateProviderResult(CNatBrowse& browse) override;

private:
    CNatOleDbComponent() = default;

    Ref<CNatConnection> piCreateConnection(TextView key, IConnectionDesc& description) override;
    Ref<CNatSqlFunctions> piCreateSqlFunctions() override;

    void ListInstalledProviders(CNatTypedValue& list) override;
    bool bTableExistsOnConnection(bool& exists, TextView name, CNatConnection& connection,
                                  CNatErrorInfo* error) override;

    // From the catalog. A failure leaves `list` alone.
    bool bListForeignKeys(CNatTypedValue& list, CNatConnection& connection, TextView name, ITableDesc* table,
                          ListFlags flags, CNatErrorInfo* error) override;
};

}  // namespace zdoldb
