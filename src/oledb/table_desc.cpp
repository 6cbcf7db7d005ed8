/*
 * Opens a table by asking the provider for an empty result of it and turns the fields into column
 * items. Where the provider refuses that with a code its traits name, the ADOX catalog supplies
 * the columns instead, together with the keys. Otherwise the keys are read in a second step, from
 * the catalog or from Oracle's dictionary, and `m_hasKeys` keeps them from being read twice.
 * Columns have to be in the description before indexes, which look them up by name, and the record
 * layout is computed last.
 */
#include "oledb/table_desc.h"

#include "oledb/ado/data_types.h"
#include "oledb/ado/recordset.h"
#include "oledb/adox/catalog.h"
#include "oledb/table_keys.h"

namespace zdoldb {
namespace {

// Some providers refuse the empty result also of tables that their catalog can describe.
bool bCatalogMayKnowBetter(ProviderKind provider, HRESULT refusal) {
    const HRESULT known = TraitsOf(provider).catalogKnowsBetter;
    // S_OK in the traits means that this provider has no such code, so its refusals do not lead to
    // the catalog.
    return known != S_OK && refusal == known;
}

// A name that the database cannot give a table names no table.
bool bNamesNoTable(HRESULT refusal) { return refusal == DB_E_NOTABLE || refusal == DB_E_BADTABLEID; }

CNatString TableTypeOf(const CAdoxTableEntry& table) {
    CNatString type = u"UNKNOWN";
    // A failure here is dropped and leaves UNKNOWN, so that it cannot stop the reading of the
    // columns and keys.
    bCatchErrors(nullptr, nullptr, [&] { type = table.GetTypeText(); });
    return type;
}

}  // namespace

bool CNatOleDbTableDesc::bReadNamedTable(Describe what, CNatErrorInfo* error) {
    bool found = false;
    if (!bOpenDescriptionRecordset(found, this, pszGetSqlTableName(), Connection(), error) || !found)
        return false;

    // The keys are there already when the columns had to come from the catalog.
    if (what == Describe::ColumnsAndKeys && !m_hasKeys) bReadIndexesAndKeys(FromCatalog::Keys, error);
    ComputeRecordLayout();
    return true;
}

// True with `found` unset means that the table is missing, false that the question could not be
// answered or the columns not be read.
bool CNatOleDbTableDesc::bOpenDescriptionRecordset(bool& found, CNatOleDbTableDesc* description,
                                                   TextView name, CNatOleDbConnection& connection,
                                                   CNatErrorInfo* error) {
    found = false;
    if (!connection.bCheckTableName(name, error) || !connection.bOpen(error)) return false;

    HRESULT refusal = S_OK;
    try {
        const auto recordset =
            MakeRef<CAdoRecordset>(name, connection.AdoConnection(), connection.Settings().cacheSize);
        recordset->OpenStructureOnly(name);
        // Set before the columns are read: if that fails, the table still counts as found, and the
        // catalog is not tried.
        found = true;
        return !description || description->bFillFromRecordset(*recordset, error);
    } catch (const _CXErrorModule17& caught) {
        bReportCaught(caught, &connection, error);
        refusal = nAdoCodeOf(caught);
    }
    if (!bCatalogMayKnowBetter(connection.Provider().kind, refusal) || connection.bReadsNameAsSql(name))
        return bNamesNoTable(refusal);
    return bOpenDescriptionThroughCatalog(found, description, name, connection, error);
}

bool CNatOleDbTableDesc::bOpenDescriptionThroughCatalog(bool& found, CNatOleDbTableDesc* description,
                                                        TextView name, CNatOleDbConnection& connection,
                                                        CNatErrorInfo* error) {
    CNatErrorInfo ownError;
    // The return below judges the failure by the code in `error`, so one is needed even if the
    // caller wants none.
    if (!error) error = &ownError;

    if (description) {
        found = description->bReadIndexesAndKeys(FromCatalog::ColumnsAndKeys, error);
    } else {
        found = bCatchErrors(nullptr, error, [&] {
            CAdoxCatalog catalog(connection.AdoConnection());
            catalog.EnsureCatalog(MissingDatabase::Fail);
            catalog.piRequireTable(name);
        });
    }
    return found || bIsMissingTable(error->nGetAdoCode());
}

bool CNatOleDbTableDesc::bFillFromRecordset(const CAdoRecordset& recordset, CNatErrorInfo* error) {
    return bCatchErrors(pGetConnection(), error, [&] {
        for (uint32_t index = 0, count = recordset.nGetFieldCount(); index < count; ++index) {
            AddColumnItem(*recordset.piNewFieldInfo(index));
        }
    });
}

bool CNatOleDbTableDesc::bReadIndexesAndKeys(FromCatalog what, CNatErrorInfo* error) {
    m_hasKeys = true;
    const bool fromDictionary = Connection().Dbms().indexesFromDictionary;
    // With a dictionary, the catalog is opened just for columns; if keys alone are wanted, it is
    // skipped, and the table type is not set here.
    if (!fromDictionary || what == FromCatalog::ColumnsAndKeys) {
        if (!bCatchErrors(pGetConnection(), error, [&] { ReadCatalogTable(what); })) return false;
    }
    return !fromDictionary || bReadOracleIndexes(*this, error);
}

void CNatOleDbTableDesc::ReadCatalogTable(FromCatalog what) {
    CAdoxCatalog catalog(Connection().AdoConnection());
    catalog.EnsureCatalog(MissingDatabase::Fail);
    const Ref<CAdoxTableEntry> table = catalog.piRequireTable(pszGetSqlTableName());
    SetTableType(TableTypeOf(*table));

    if (what == FromCatalog::ColumnsAndKeys) {
        for (uint32_t index = 0, count = table->nGetColumnCount(); index < count; ++index) {
            AddColumnItem(*table->piGetColumn(index));
        }
    }
    if (Connection().Dbms().indexesFromDictionary) return;
    ReadCatalogIndexes(*this, *table);
    // Goes through the keys that ReadCatalogIndexes has filed, so it has to come second.
    MarkAutoIncrementKeys(*this, *table);
}

void CNatOleDbTableDesc::AddColumnItem(const CAdoColumnInfo& column) {
    const TextView name = column.pszGetColumnName();
    ColumnShape shape = column.MapAdoTypeToItemType();

    // A scale above the precision stands for a floating point, and so gives more digits than a decimal has.
    shape.decimals = column.nGetNumericScale();
    // Counts the digits before the point: precision 10 and scale 2 give 8 digits and 2 decimals.
    shape.digits = static_cast<uint32_t>(column.nGetPrecision()) - shape.decimals;

    const auto item = MakeRef<CNatColumnDesc>(
        ColumnDefinition{.name = name, .tableName = pszGetName(), .sqlName = name, .shape = shape});
    item->SetProviderType(column.nGetColumnAdoType(), pszAdoTypeName(column.nGetColumnAdoType()));
    // Caught on its own, so a column that cannot tell whether it takes nulls is still added.
    bCatchErrors(nullptr, nullptr, [&] { item->SetNullable(column.bIsNullableColumn()); });
    AddItem(item);
}

}  // namespace zdoldb
