/*
 * Keeps a connection open for as long as its object lives, and passes its description along with
 * the calls made on it. Opening and creating tables share one path: Attach obtains a table object
 * in a new context, and a second call opens or creates it. Query texts are first analysed against
 * the connection's tables; Select and Execute then both go through Run, and differ in which of its
 * two results they use.
 */
#include "host/client/connection.h"

#include <stdexcept>

#include "core/host_string.h"

namespace zdoldb::host {

Connection::Connection(HostRef<IComponent> component, ConnectionParameters parameters)
    : m_component(std::move(component)), m_description(MakeConnectionDesc(std::move(parameters))) {
    // If this throws, the destructor does not run, so a connection that was refused is not closed.
    Call(*m_component, &IComponent::bOpenConnection, description());
}

Connection::~Connection() {
    // The component is tested because a connection can be moved from. The answer is ignored, since
    // an exception leaving a destructor would end the program.
    if (m_component) m_component->bCloseConnection(description());
}

HostRef<ITableDesc> Connection::Describe(const CNatString& table) {
    return HostRef<ITableDesc>::Adopt(
        Call(*m_component, &IComponent::piDescribeTable, table.psz(), description()));
}

bool Connection::Exists(const CNatString& table) {
    Bool32 exists = false;
    // The call's own answer tells whether the question could be settled, and `exists` what the
    // result is. A missing table is thus false, not an exception.
    Call(*m_component, &IComponent::bTableExists, &exists, table.psz(), description());
    return exists;
}

// The table object is not open yet. Each caller has to follow up with the operation that opens or
// creates it.
Table Connection::Attach(ITableDesc* table) {
    return Table(
        HostRef<ITable>::Adopt(Call(*m_component, &IComponent::bGetTableObject, description(), table)),
        m_description, NewContext());
}

Table Connection::Open(const HostRef<ITableDesc>& description) {
    Table table = Attach(description.get());
    table.Call(&ITable::bOpen, m_description.get(), kUnused, kUnused);
    return table;
}

Table Connection::OpenOrCreate(const HostRef<ITableDesc>& description) {
    Table table = Attach(description.get());
    table.Call(&ITable::bOpenOrCreate, m_description.get(), kUnused, kUnused);
    return table;
}

Table Connection::Create(const HostRef<ITableDesc>& description) {
    Table table = Attach(description.get());
    table.Call(&ITable::bCreateTable, m_description.get(), kUnused);
    return table;
}

void Connection::Drop(const HostRef<ITableDesc>& table) {
    // The operation needs a context even though no table is opened here.
    TableContext context = NewContext();
    Call(*m_component, &IComponent::bDropTable, &context, description(), table->pszGetName(), table.get());
}

HostRef<Query> Connection::Analyse(TextView text, QueryValues values) {
    // Asking Exists first gives null for an unknown name, where Describe alone could throw.
    const auto findTable = [this](const CNatString& name) { return Exists(name) ? Describe(name) : nullptr; };
    return Query::Analyse(text, findTable, std::move(values));
}

std::optional<Table> Connection::Run(const Query& query, const QueryOptions& options, int64_t& rowCount) {
    // The new context's key goes into the default name: key 7 gives "query7".
    TableContext context = NewContext();
    ITable* table = nullptr;

    // The library keeps one table object, with one description, for each name in a context.
    const CNatString name = options.name.empty() ? FormatText(u"query%u", context.nTableKey()) : options.name;
    Call(*m_component, &IComponent::bOpenTable, &table, &context, name.psz(), description(),
         &query.Analysis(), options.modes.bits(), options.browse, &rowCount);
    // A failure has already thrown, so a null table means that the statement gave no columns.
    if (!table) return std::nullopt;
    return Table(HostRef<ITable>::Adopt(table), m_description, context);
}

Table Connection::Select(const Query& query, QueryOptions options) {
    int64_t rowCount = 0;
    std::optional<Table> result = Run(query, options, rowCount);
    if (!result) throw std::logic_error("The statement gives no columns");
    return std::move(*result);
}

int64_t Connection::Execute(const Query& query, QueryOptions options) {
    int64_t rowCount = 0;
    // If the statement does give columns, their table is released at once and only the count is
    // kept.
    Run(query, options, rowCount);
    return rowCount;
}

void Connection::Begin(const CNatString& name) {
    Call(*m_component, &IComponent::bStartTransaction, description(), name.psz());
}

void Connection::Commit(const CNatString& name) {
    Call(*m_component, &IComponent::bCommitTransaction, description(), name.psz());
}

void Connection::Rollback(const CNatString& name) {
    Call(*m_component, &IComponent::bRollbackTransaction, description(), name.psz());
}

CNatString Connection::ListTables(ListFlags flags) {
    CNatTypedValue list;
    Call(*m_component, &IComponent::bListTables, &list, description(), flags.bits());
    return list.text();
}

CNatString Connection::ListSchemas(ListFlags flags) {
    // This list arrives as a string of its own kind, not as the typed value that the other lists
    // use.
    CNatVmString list;
    Call(*m_component, &IComponent::bListSchemas, &list, description(), flags.bits());
    return list.view();
}

CNatString Connection::ListForeignKeys(const CNatString& table, ListFlags flags) {
    CNatTypedValue list;
    Call(*m_component, &IComponent::bGetForeignKeys, &list, table.psz(), nullptr, description(),
         flags.bits());
    return list.text();
}

CNatString Connection::ListProviderTypes() {
    CNatTypedValue list;
    // Here the description comes before the list, the other way round from the other listing
    // calls.
    Call(*m_component, &IComponent::bListProviderTypes, description(), &list);
    return list.text();
}

CNatString Connection::ReportCapabilities(const CNatString& table) {
    CNatTypedValue report;
    // The report holds for the default cursor options.
    Call(*m_component, &IComponent::bReportTableCapabilities, &report, description(), table.psz(),
         CursorOptions().bits());
    return report.text();
}

}  // namespace zdoldb::host
