/*
 * Maps the class ids served here to the functions that make their objects. ServedClasses hands out
 * a view of the table, which is constant and lives as long as the module, so callers need not copy
 * it.
 */
#include "ado_on_odbc/classes.h"

#include "ado_on_odbc/catalog/catalog.h"
#include "ado_on_odbc/catalog/table.h"
#include "ado_on_odbc/objects/command.h"
#include "ado_on_odbc/objects/enumerator.h"
#include "ado_on_odbc/objects/recordset.h"

namespace zdoldb::odbc {
namespace {

template <class Object>
HRESULT Create(REFIID id, void** object) {
    return CreateObject<Object>(id, object);
}

// Supplies the list of providers, for which the common signature of the table's functions has no
// parameter.
HRESULT CreateOwnEnumerator(REFIID id, void** object) { return CreateEnumerator(kOwnProviders, id, object); }

constexpr ServedClass kClasses[] = {
    {ado::kRecordsetClass.classId, Create<OdbcRecordset>},
    {ado::kCommandClass.classId, Create<OdbcCommand>},
    {ado::kConnectionClass.classId, Create<OdbcConnection>},
    {adox::kCatalogClass.classId, Create<OdbcCatalog>},
    {adox::kTableClass.classId, Create<OdbcTable>},
    {adox::kColumnClass.classId, Create<OdbcColumn>},
    {adox::kIndexClass.classId, Create<OdbcIndex>},
    {oledb::kEnumeratorClass.classId, CreateOwnEnumerator},
};

}  // namespace

std::span<const ServedClass> ServedClasses() { return kClasses; }

}  // namespace zdoldb::odbc
