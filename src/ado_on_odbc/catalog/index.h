// The indexes and the foreign keys of a table. Both only carry values.
#pragma once

#include "ado_on_odbc/catalog/column.h"

namespace zdoldb::odbc {

// It is filled either from the facts of a database index or, starting from the defaults, by a
// caller who then appends it to the indexes of a table. OdbcTable::AppendIndex takes from it the
// name, the uniqueness and the names of the columns. Changing an index that was read from the
// database alters this object alone.
class OdbcIndex final : public ConnectedObject<adox::Index>, public ColumnOwner {
public:
    explicit OdbcIndex(ComPtr<OdbcConnection> connection = nullptr, const IndexFacts& facts = {})
        : ConnectedObject(std::move(connection), adox::kIndexClass.interfaceId),
          m_name(facts.name),
          m_isPrimary(facts.isPrimary),
          m_isUnique(facts.isUnique) {
        for (size_t i = 0; i < facts.columns.size(); ++i) {
            // There may be fewer flags than columns, and a column without one ascends: columns A
            // and B with the single flag true give A descending and B ascending.
            const bool descends = i < facts.descending.size() && facts.descending[i];
            m_columns.push_back(piNew<OdbcColumn>(ColumnRequest{facts.columns[i]}, std::string(),
                                                  descends ? adSortDescending : adSortAscending));
        }
    }

    HRESULT get_Name(BSTR* name) override { return GetValue(name, m_name); }
    HRESULT put_Name(BSTR name) override { return SetText(m_name, name); }
    HRESULT get_PrimaryKey(VARIANT_BOOL* primary) override { return GetValue(primary, m_isPrimary); }
    HRESULT get_Unique(VARIANT_BOOL* unique) override { return GetValue(unique, m_isUnique); }
    // Any value but 0 counts as true, not just VARIANT_TRUE, which is -1.
    HRESULT put_Unique(VARIANT_BOOL unique) override { return SetValue(m_isUnique, unique != VARIANT_FALSE); }
    HRESULT get_Columns(adox::Columns** columns) override {
        return Get(columns, [&] { return piColumns(m_connection, this); });
    }

    const std::string& name() const { return m_name; }
    bool bIsUnique() const { return m_isUnique; }

private:
    std::string m_name;
    bool m_isPrimary;
    bool m_isUnique;
};

class OdbcKey final : public ConnectedObject<adox::Key>, public ColumnOwner {
public:
    OdbcKey(ComPtr<OdbcConnection> connection, ForeignKey key)
        : ConnectedObject(std::move(connection)), m_key(std::move(key)) {
        // This reads m_key, since key has been moved from. The lists are parallel: relatedColumns
        // needs at least as many names as columns, because column i refers to relatedColumns[i].
        for (size_t i = 0; i < m_key.columns.size(); ++i) {
            m_columns.push_back(piNew<OdbcColumn>(ColumnRequest{m_key.columns[i]}, m_key.relatedColumns[i]));
        }
    }

    HRESULT get_Name(BSTR* name) override { return GetValue(name, m_key.name); }
    HRESULT get_Type(KeyTypeEnum* type) override { return GetValue(type, adKeyForeign); }
    HRESULT get_RelatedTable(BSTR* name) override { return GetValue(name, m_key.relatedTable); }
    HRESULT get_UpdateRule(RuleEnum* rule) override { return GetValue(rule, m_key.updateRule); }
    HRESULT get_DeleteRule(RuleEnum* rule) override { return GetValue(rule, m_key.deleteRule); }
    HRESULT get_Columns(adox::Columns** columns) override {
        return Get(columns, [&] { return piColumns(m_connection, this); });
    }

private:
    ForeignKey m_key;
};

}  // namespace zdoldb::odbc
