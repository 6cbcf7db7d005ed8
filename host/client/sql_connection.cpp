/*
 * Runs SQL text as it stands through the library's SQL functions, which know connections and
 * results by number. SqlConnection obtains its number on connecting and gives it back in its
 * destructor; Execute wraps the number of a new result in a SqlResult, which frees it in the same
 * way. Most operations go through Call and so throw on failure, while fetching a row needs a check
 * of its own.
 */
#include "host/client/sql_connection.h"

#include <stdexcept>

#include "host/parameter_list.h"
#include "zdoldb/descriptions.h"

namespace zdoldb::host {
namespace {

constexpr TextView kPlaceHolder = u"?";

HostRef<ISqlFunctions> piSqlFunctionsOf(IComponent& component) {
    IHostInterface* functions = component.piGetSubInterface(SubInterface::SqlFunctions);
    // The cast would keep a null as null, so a missing interface is caught here, before anything
    // uses it.
    if (!functions) throw std::bad_alloc();
    return HostRef<ISqlFunctions>::Adopt(static_cast<ISqlFunctions*>(functions));
}

}  // namespace

SqlResult::~SqlResult() {
    if (m_functions) m_functions->bFreeResult(kUnused, m_number);
}

bool SqlResult::Next() {
    ErrorOut error;
    // An answer of 0 can mean the end of the rows as well as a failure. Call would throw for both,
    // so the error information decides.
    const bool hasRow = m_functions->bFetchNext(kUnused, m_number, kUnused, error);
    if (error.get()) throw Error(error.get());
    return hasRow;
}

uint32_t SqlResult::ColumnCount() {
    uint32_t count = 0;
    // The answer is not checked: the count stays 0 if the operation writes nothing.
    m_functions->nGetColumnCount(&count, kUnused, m_number);
    return count;
}

CNatString SqlResult::ColumnName(int32_t column) {
    CNatTypedValue name;
    Call(*m_functions, &ISqlFunctions::bGetColumnText, &name, kUnused, m_number, column, kUnused);
    return name.text();
}

HostRef<ITableDesc> SqlResult::Describe() {
    return HostRef<ITableDesc>::Adopt(
        Call(*m_functions, &ISqlFunctions::piDescribeResult, kUnused, m_number, kUnused));
}

Value SqlResult::Text(int32_t column) {
    Value value;
    // The library writes straight into the typed value inside `value`.
    Call(*m_functions, &ISqlFunctions::bGetColumnValueText, &value.typed(), kUnused, m_number, column,
         kUnused);
    return value;
}

Value SqlResult::Binary(int32_t column) {
    Value value;
    Call(*m_functions, &ISqlFunctions::bGetColumnValueBytes, &value.typed(), kUnused, m_number, column,
         kUnused);
    return value;
}

CNatString SqlResult::RowText(const CNatString& separator, int32_t limit) {
    CNatTypedValue text;
    Call(*m_functions, &ISqlFunctions::bGetRowText, &text, kUnused, m_number, separator.psz(), limit,
         kUnused);
    return text.text();
}

// The functions come from the member, as the argument has been moved from by then. This needs
// `m_component` to be declared before `m_functions`.
SqlConnection::SqlConnection(HostRef<IComponent> component, ConnectionParameters parameters)
    : m_component(std::move(component)), m_functions(piSqlFunctionsOf(*m_component)) {
    // The temporary description lives until the whole call is over. If connecting fails, the
    // destructor does not run and nothing is disconnected.
    Call(*m_functions, &ISqlFunctions::nConnect, &m_number, MakeConnectionDesc(std::move(parameters)).get());
}

SqlConnection::~SqlConnection() {
    if (m_functions) m_functions->bDisconnect(m_number);
}

SqlResult SqlConnection::Execute(const CNatString& sql, const std::vector<Value>& values) {
    ParameterList parameters;
    size_t searched = 0;
    for (const Value& value : values) {
        // Values take the place holders from left to right. In "a = ? AND b = ?" the first is
        // found at 4, the search goes on from 5, and the second is found at 14. Only a surplus of
        // values is refused here.
        const size_t start = sql.nFind(kPlaceHolder, searched);
        if (start == kNotFound) throw std::invalid_argument("There are more values than place holders");
        parameters.Add(value.typed(), start, kPlaceHolder.size());
        searched = start + kPlaceHolder.size();
    }

    uint32_t result = 0;
    // Without values the operation gets a null pointer, not an empty list.
    Call(*m_functions, &ISqlFunctions::nExecute, &result, m_number, sql.psz(),
         values.empty() ? nullptr : parameters.get(), kUnused);
    return SqlResult(m_functions, result);
}

void SqlConnection::Begin() {
    // The connection's number comes second here, but first in Commit and Rollback. Both arguments
    // are plain numbers, so the compiler would not notice a swap.
    Call(*m_functions, &ISqlFunctions::bStartTransaction, kUnused, m_number, kUnused);
}

void SqlConnection::Commit() {
    Call(*m_functions, &ISqlFunctions::bCommitTransaction, m_number, kUnused, kUnused);
}

void SqlConnection::Rollback() {
    Call(*m_functions, &ISqlFunctions::bRollbackTransaction, m_number, kUnused, kUnused);
}

HostRef<ITableDesc> SqlConnection::Describe(const CNatString& table) {
    // Describes a table by its name, whereas SqlResult::Describe takes the columns of a result
    // that is already there.
    return HostRef<ITableDesc>::Adopt(
        Call(*m_functions, &ISqlFunctions::piDescribeTable, m_number, table.psz(), kUnused));
}

CNatString SqlConnection::ListTables(ListFlags flags) {
    CNatTypedValue list;
    Call(*m_functions, &ISqlFunctions::bListTables, &list, m_number, nullptr, flags.bits());
    return list.text();
}

CNatString SqlConnection::ListColumns(const CNatString& table) {
    CNatTypedValue list;
    Call(*m_functions, &ISqlFunctions::bListColumns, &list, m_number, table.psz(), kUnused);
    return list.text();
}

}  // namespace zdoldb::host
