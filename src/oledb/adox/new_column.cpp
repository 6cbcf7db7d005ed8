/*
 * Turns an item into a table column by trying the candidate types in turn until the provider
 * accepts one. The name, size and nullability are set once on a column object, and each try then
 * sets a type and appends the object to the table. As long as the table is not in the database, a
 * try also creates it there, and a failed creation takes the column out again before the next
 * type.
 */
#include "oledb/adox/new_column.h"

#include "oledb/ado/properties.h"
#include "oledb/adox/type_candidates.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

// Serves a single call of AddAdoxColumn. It holds references to the caller's catalog, table and
// item, and must not outlive them.
class NewColumn final : public AdoCaller {
public:
    NewColumn(CAdoxCatalog& catalog, CAdoxTableEntry& table, const IItemDesc& item);

    CAdoConnection* pGetConnection() const override { return m_catalog.pGetConnection(); }

    void Append();

private:
    AdoOrigin Origin() const override { return {Unit::AdoxTable, m_tableName, m_name}; }

    void SetAdoxColumnBasics();
    void SetAdoxAutoIncrement();
    void SetAdoxColumnNullable();
    void SetAdoxColumnPrecision(DataTypeEnum type);

    bool bIsAcceptedAs(DataTypeEnum type);
    void AppendAdoxColumnAs(DataTypeEnum type);
    void AppendTableAfterFirstColumn(DataTypeEnum type);

    CAdoxCatalog& m_catalog;
    CAdoxTableEntry& m_table;
    const IItemDesc& m_item;
    TextView m_tableName;
    TextView m_name;
    ComPtr<adox::Column> m_column;
};

NewColumn::NewColumn(CAdoxCatalog& catalog, CAdoxTableEntry& table, const IItemDesc& item)
    : m_catalog(catalog),
      m_table(table),
      m_item(item),
      m_tableName(table.pszGetName()),
      m_name(SqlNameOf(item)) {
    m_column = piCreateObject(adox::kColumnClass, Err::TableDefinitionFailed, Site{3});
    // Comes before the other settings, because the provider's own properties, which
    // SetAdoxAutoIncrement looks for, need a column that knows its catalog. A refusal is passed
    // over, and the column is then defined without them.
    bSucceeds([&] { return m_column->put_ParentCatalog(catalog.GetAdoxCatalog().get()); });
    SetAdoxColumnBasics();
    SetAdoxColumnNullable();
}

void NewColumn::SetAdoxColumnBasics() {
    Guard(Err::TableDefinitionFailed, Site{4}, [&] { return m_column->put_Name(Bstr(m_name).get()); });
    // A key of several components has no single column to stand for it. A count of 0 or 1 passes.
    if (m_item.nGetComponentCount() > 1) {
        Failure(Err::CompositeKeyAsColumn, m_tableName, m_name).At(Unit::AdoxTable, Site{5}).Throw();
    }

    constexpr int32_t kOneElement = 0;
    const auto size = static_cast<LONG>(m_item.nGetDataSize(kOneElement));
    GuardDescribed(
        Site{6}, [&] { return m_column->put_DefinedSize(size); },
        [&](const FailedCall& failed) -> Failure {
            return failed.As(FailureOf(Err::TableDefinitionFailed)).WithDetail(Msg::ColumnSize, m_name, size);
        });
    if (bIsAutoIdType(m_item.nGetTypeCode())) SetAdoxAutoIncrement();
}

// A provider without the property still gets the column.
void NewColumn::SetAdoxAutoIncrement() {
    const auto set = [&] {
        const ComPtr<ado::Properties> properties = GetProperty(m_column, &adox::Column::get_Properties);
        ComPtr<ado::Property> property;
        const HRESULT found =
            RequireCom(properties).get_Item(Variant::Text(kAutoIncrementProperty), property.put());
        // A missing property leaves `property` empty, and the next line then does nothing. Other
        // failures are thrown.
        if (!bIsAdoError(found, adErrItemNotFound)) CheckCom(found);
        if (property) CheckCom(property->put_Value(Variant::Int16(VARIANT_TRUE)));
    };
    GuardWithFaultSite(Site{7}, Site{28}, set, [&](const FailedCall& failed) {
        return failed.As(FailureOf(Err::TableDefinitionFailed));
    });
}

void NewColumn::SetAdoxColumnNullable() {
    Guard(Err::TableDefinitionFailed, Site{8}, [&] { return m_column->put_Attributes(adColNullable); });
}

void NewColumn::SetAdoxColumnPrecision(DataTypeEnum type) {
    const DecimalDigits digits = GetDecimalDigits(m_item);
    const auto describe = [&](const FailedCall& failed) -> Failure {
        // Reported as ColumnAppendFailed, which bIsAcceptedAs takes as a refusal, so digits that
        // the provider rejects lead on to the next type.
        return failed.As(FailureOf(Err::ColumnAppendFailed)).WithDetail(Msg::ColumnType, m_name, type);
    };
    const auto putPrecision = [&] { return m_column->put_Precision(static_cast<LONG>(digits.precision)); };
    const auto putScale = [&] { return m_column->put_NumericScale(static_cast<BYTE>(*digits.scale)); };

    GuardDescribed(Site{22}, putPrecision, describe);
    // The scale is optional, and putScale reads it without a test of its own.
    if (digits.scale) GuardDescribed(Site{30}, putScale, describe);
}

void NewColumn::Append() {
    const CAdoTypeCandidates candidates = GetAdoTypeCandidates(m_item.nGetTypeCode());
    if (candidates.empty()) {
        FailureOf(Err::TableDefinitionFailed)
            .On(m_tableName, m_name)
            .At(Unit::AdoTypeCandidates, Site{1})
            .WithDetail(Msg::ColumnType, m_name, m_item.nGetTypeCode())
            .Throw();
    }
    // If A, B and C are the candidates and all are refused, the tries are A, B, C and then A
    // again. The last one runs outside bIsAcceptedAs, so its error reaches the caller.
    for (const DataTypeEnum type : candidates) {
        if (bIsAcceptedAs(type)) return;
    }
    // What the provider has against the best type says most.
    AppendAdoxColumnAs(candidates.front());
}

bool NewColumn::bIsAcceptedAs(DataTypeEnum type) {
    try {
        AppendAdoxColumnAs(type);
        return true;
    } catch (const _CXErrorModule17& caught) {
        // Only these two errors speak against the type and let the search go on. Others end it at
        // once.
        if (caught.nGetId() != Err::ColumnTypeRefused && caught.nGetId() != Err::ColumnAppendFailed) throw;
        return false;
    }
}

void NewColumn::AppendAdoxColumnAs(DataTypeEnum type) {
    GuardDescribed(
        Site{9}, [&] { return m_column->put_Type(type); },
        [&](const FailedCall& failed) -> Failure {
            return failed.As(Failure(Err::ColumnTypeRefused, m_tableName, m_name))
                .WithDetail(Msg::ColumnType, m_name, type);
        });
    // The digits are part of the definition, so they are set before the column is appended.
    if (type == adNumeric || type == adDecimal) SetAdoxColumnPrecision(type);

    constexpr LONG kOwnSize = 0;
    const auto append = [&] {
        CheckCom(RequireCom(m_table.piGetColumns()).Append(Variant::Object(m_column.get()), type, kOwnSize));
    };
    GuardDescribed(Site{10}, append, [&](const FailedCall& failed) -> Failure {
        return failed.As(Failure(Err::ColumnAppendFailed, m_tableName, m_name))
            .WithDetail(Msg::ColumnDefinition, m_tableName, m_name, m_item.nGetTypeCode(), type);
    });
    // Holds for the first column only, since SetAppended has been called by the time the second
    // one comes.
    if (!m_table.bIsAppended()) AppendTableAfterFirstColumn(type);
}

void NewColumn::AppendTableAfterFirstColumn(DataTypeEnum type) {
    // Until the table is appended, the column just added is its only one, hence position 0 below.
    // A failed removal is ignored, so that the error rethrown is the one from the creation, by
    // which bIsAcceptedAs decides.
    try {
        m_catalog.AppendCatalogTable(m_table, {m_name, m_item.nGetTypeCode(), type});
    } catch (...) {
        // The next type starts from a table without columns.
        bSucceeds([&] { return RequireCom(m_table.piGetColumns()).Delete(ItemAt(0)); });
        throw;
    }
    // Set only once the database has the table. bCreateCatalogTable relies on this when it cleans
    // up: set too early, it would make a failed creation drop an older table of the same name.
    m_table.SetAppended();
}

}  // namespace

void AddAdoxColumn(CAdoxCatalog& catalog, CAdoxTableEntry& table, const IItemDesc& item) {
    NewColumn(catalog, table, item).Append();
}

}  // namespace zdoldb
