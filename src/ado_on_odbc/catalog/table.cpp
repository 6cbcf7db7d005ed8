/*
 * Takes a table through its two states. While it is new, its columns gather in m_columns and its
 * name can change; CreateIn turns them into one CREATE TABLE statement. From then on the columns
 * and indexes are a copy that ReadFromDatabase fetches when first needed, and a change sends its
 * statement and then clears m_isRead, so that the copy is fetched again. m_definitions remembers
 * the text of the columns for the one case in which the table has to be dropped and created again.
 */
#include "ado_on_odbc/catalog/table.h"

#include "ado_on_odbc/catalog/catalog.h"
#include "ado_on_odbc/objects/collection.h"

namespace zdoldb::odbc {

class OdbcTable::IndexList final : public CollectionObject<adox::Index, adox::Indexes> {
public:
    explicit IndexList(OdbcTable* table) : CollectionObject(table->m_connection), m_table(table) {}

    HRESULT Append(VARIANT index, VARIANT) override {
        return Do([&] { m_table->AppendIndex(*piOwnObject<OdbcIndex>(index)); });
    }

private:
    size_t nCount() override { return m_table->indexes().size(); }
    std::string_view NameOf(size_t position) override { return m_table->indexes()[position].name; }
    ComPtr<adox::Index> piItem(size_t position) override {
        return piNew<OdbcIndex>(m_connection, m_table->indexes()[position]);
    }

    // Keeps the table alive, because the answers come from its list of indexes.
    ComPtr<OdbcTable> m_table;
};

class OdbcTable::KeyList final : public CollectionObject<adox::Key, adox::Keys> {
public:
    explicit KeyList(const OdbcTable& table) : CollectionObject(table.m_connection) {
        // The keys are read once, so this collection does not follow later changes. A new table
        // has none to read.
        if (table.m_isInDatabase) m_keys = session().ReadyDriver().ReadForeignKeys(table.m_entry.name);
    }

private:
    size_t nCount() override { return m_keys.size(); }
    std::string_view NameOf(size_t position) override { return m_keys[position].name; }
    ComPtr<adox::Key> piItem(size_t position) override {
        return piNew<OdbcKey>(m_connection, m_keys[position]);
    }

    std::vector<ForeignKey> m_keys;
};

void OdbcTable::CheckNew() const {
    if (m_isInDatabase)
        Fail(adErrFeatureNotAvailable, "This is possible only for a table that is not yet in the database.");
}

HRESULT OdbcTable::put_ParentCatalog(adox::Catalog* catalog) {
    return CatchAsHResult(nullptr, [&] {
        CheckNew();
        m_connection = piOwnObject<OdbcCatalog>(catalog)->piConnection();
    });
}

HRESULT OdbcTable::put_Name(BSTR name) {
    const HRESULT result = Do([&] { CheckNew(); });
    return FAILED(result) ? result : SetText(m_entry.name, name);
}

HRESULT OdbcTable::get_Type(BSTR* type) {
    // Indexed by the number of the kind, so the order must be that of TableKind.
    constexpr std::string_view kTypeOfKind[] = {"TABLE", "VIEW", "SYSTEM TABLE"};
    return GetValue(type, kTypeOfKind[static_cast<size_t>(m_entry.kind)]);
}

HRESULT OdbcTable::get_Columns(adox::Columns** columns) {
    return Get(columns, [&] { return piColumns(m_connection, this); });
}

HRESULT OdbcTable::get_Indexes(adox::Indexes** indexes) {
    return Get(indexes, [&] { return piNew<IndexList>(this); });
}

HRESULT OdbcTable::get_Keys(adox::Keys** keys) {
    return Get(keys, [&] { return piNew<KeyList>(*this); });
}

std::string OdbcTable::QuotedName() const { return session().ReadyDriver().Quoted(m_entry.name); }

// Where the tables share the names of their indexes, each table's get a prefix that callers never see.
std::string OdbcTable::IndexPrefix() const {
    return session().ReadyDriver().facts().sharesIndexNames ? m_entry.name + "$$" : std::string();
}

void OdbcTable::ReadFromDatabase() {
    if (!m_isInDatabase || m_isRead) return;
    // This comes before the lists are cleared, so that a failed read leaves them as they were,
    // with m_isRead still false.
    const std::shared_ptr<const TableFacts> facts = session().pReadTable(m_entry.name);
    m_columns.clear();
    for (const ColumnFacts& column : facts->columns) {
        // A row id column is left out, so positions count only the columns that callers see.
        if (!column.isRowId) m_columns.push_back(piNew<OdbcColumn>(column));
    }
    m_indexes = facts->indexes;
    const std::string prefix = IndexPrefix();
    for (IndexFacts& index : m_indexes) {
        // Where index names are shared, Orders$$ByDate of the table Orders becomes ByDate.
        // Otherwise the prefix is empty and nothing is erased.
        if (bBeginsWith(index.name, prefix)) index.name.erase(0, prefix.size());
    }
    m_isRead = true;
}

const ColumnOwner::List& OdbcTable::columns() {
    ReadFromDatabase();
    return m_columns;
}

const std::vector<IndexFacts>& OdbcTable::indexes() {
    ReadFromDatabase();
    return m_indexes;
}

std::string OdbcTable::Definition(const ColumnRequest& column) const {
    const Driver& driver = session().ReadyDriver();
    const std::optional<std::string> declaration = driver.Declaration(column);
    if (!declaration) Fail(DB_E_BADTYPE, "The database has no such type for the column " + column.name + ".");
    return driver.Quoted(column.name) + " " + *declaration + (column.isNullable ? "" : " NOT NULL");
}

void OdbcTable::CreateIn(ComPtr<OdbcConnection> connection) {
    if (m_isInDatabase) Fail(adErrObjectInCollection, "The table is in the database already.");
    // Must be set before Definition and QuotedName are called, as both ask the driver of this
    // connection.
    m_connection = std::move(connection);
    std::string definitions;
    for (const ComPtr<OdbcColumn>& column : m_columns) AppendItem(definitions, Definition(column->request()));

    session().ChangeSchema({"CREATE TABLE " + QuotedName() + " (" + definitions + ")"});
    // Reached only once the statement has succeeded. After a failure the table still counts as
    // new, so it can be changed and appended again.
    m_definitions = std::move(definitions);
    m_isInDatabase = true;
}

// The way to a column that cannot be added. It is open only while there is nothing to lose.
void OdbcTable::CreateAgainWith(const std::string& definitions) {
    const std::string name = QuotedName();
    // Empty definitions mean that the table was not created through this object or has gained an
    // index since. The rows are then not even counted.
    if (m_definitions.empty() ||
        session().ReadyDriver().link().Query("SELECT COUNT(*) FROM " + name).at(0).number(0) > 0) {
        Fail(adErrFeatureNotAvailable, "An automatic identifier can be added only to a new, empty table.");
    }
    session().ChangeSchema({"DROP TABLE " + name, "CREATE TABLE " + name + " (" + definitions + ")"});
}

void OdbcTable::AppendColumn(ComPtr<OdbcColumn> column) {
    if (!m_isInDatabase) return ColumnOwner::AppendColumn(std::move(column));

    const std::string definition = Definition(column->request());
    // Unknown definitions stay unknown, as the new column alone would not describe the table. With
    // a INT remembered and b INT added, the text becomes a INT, b INT. It replaces m_definitions
    // only after the statement has succeeded.
    std::string definitions = m_definitions.empty() ? "" : m_definitions + ", " + definition;
    if (column->request().isIdentity && !session().ReadyDriver().facts().addsIdentityColumns) {
        CreateAgainWith(definitions);
    } else {
        session().ChangeSchema({"ALTER TABLE " + QuotedName() + " ADD " + definition});
    }
    m_definitions = std::move(definitions);
    m_isRead = false;
}

void OdbcTable::DeleteColumn(size_t position) {
    CheckNew();
    ColumnOwner::DeleteColumn(position);
}

void OdbcTable::AppendIndex(OdbcIndex& index) {
    if (!m_isInDatabase)
        Fail(adErrIllegalOperation, "An index can be added only to a table that is in the database.");
    const Driver& driver = session().ReadyDriver();
    std::string list;
    for (const ComPtr<OdbcColumn>& column : index.columns()) {
        const std::string& name = column->request().name;
        // Each column of the index must be one of the table's, and a missing one ends the call
        // before any statement is sent.
        if (std::ranges::none_of(columns(),
                                 [&](const auto& own) { return bSameName(own->request().name, name); })) {
            FailAsNotFound();
        }
        AppendItem(list, driver.Quoted(name));
    }
    session().ChangeSchema({std::string(index.bIsUnique() ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                            driver.Quoted(IndexPrefix() + index.name()) + " ON " + QuotedName() + " (" +
                            list + ")"});
    // Creating the table again would lose the index, so emptying this closes the way through
    // CreateAgainWith.
    m_definitions.clear();
    m_isRead = false;
}

}  // namespace zdoldb::odbc
