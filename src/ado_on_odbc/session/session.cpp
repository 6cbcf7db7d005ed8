#include "ado_on_odbc/session/session.h"

#include <algorithm>
#include <limits>

#include "ado_on_odbc/data/conversion.h"
#include "ado_on_odbc/drivers/connect.h"

namespace zdoldb::odbc {
namespace {

// Where only a column makes a number of a text, a decimal that meets none goes as a real if it can.
void MakeReal(OwnedCell& value) {
    const Cell cell = value.get();
    if (cell.kind == CellKind::Decimal &&
        nSignificantDigits(cell.bytes) <= std::numeric_limits<double>::digits10) {
        value.Set(Cell::OfReal(ParseNumber<double>(cell.bytes).value()));
    }
}

}  // namespace

Session::Session(const Login& login) : m_driver(Connect(login)), m_isReadOnly(login.isReadOnly) {}

void Session::Close() { m_driver->link().Close(); }

void Session::FinishOpenResult() {
    const std::shared_ptr<Result> result = m_openResult.lock();
    m_openResult.reset();
    try {
        if (result) result->FetchAll();
    } catch (const ProviderError&) {
        // The result reports it to whoever reads on.
    }
}

Driver& Session::ReadyDriver() {
    FinishOpenResult();
    m_transactions.CheckNotLost();
    return *m_driver;
}

void Session::CheckWritable() const {
    if (m_isReadOnly) Fail(DB_SEC_E_PERMISSIONDENIED, "The connection is read-only.");
}

void Session::ConvertParameters(const Plan& plan, std::span<const VARIANT> parameters) {
    if (parameters.size() != plan.parameterCount) {
        Fail(DB_E_PARAMNOTOPTIONAL, "The statement has " + std::to_string(plan.parameterCount) +
                                        " markers, but " + std::to_string(parameters.size()) +
                                        " parameters.");
    }
    if (m_values.size() < plan.markers.size()) m_values.resize(plan.markers.size());
    m_cells.clear();
    for (const Marker& marker : plan.markers) {
        OwnedCell& value = m_values[m_cells.size()];
        ConvertParameter(parameters[marker.parameter], marker.column ? &*marker.column : nullptr,
                         marker.dateUse, value);
        if (!marker.column && m_driver->link().traits().isTypeless) MakeReal(value);
        m_cells.push_back(value.get());
    }
}

StatementLease Session::Prepare(const Plan& plan, std::span<const VARIANT> parameters) {
    if (plan.kind != Plan::Kind::Query) CheckWritable();
    ConvertParameters(plan, parameters);

    if (plan.kind == Plan::Kind::Other) {
        m_planner.Forget();
        if (m_cells.empty()) return m_driver->link().PrepareOnce(plan.sql);
    }
    return m_driver->link().Prepare(plan.sql);
}

// A query that fails on a statement prepared before may fail for that alone: MariaDB's connector refuses
// a result whose columns the server counts otherwise than when it prepared the statement.
bool Session::bMayBeOutdated(const Plan& plan, bool wasPreparedBefore) {
    if (wasPreparedBefore && plan.kind == Plan::Kind::Query && !m_driver->link().bHasLostTransaction()) {
        m_planner.Forget();
        return true;
    }
    return m_planner.bIsOutdated(plan);
}

// Answers nothing when the plan or its statement was made for a table that has changed since. Only a
// query has such a plan, so running it again does no harm.
std::optional<Outcome> Session::TryPlan(Planner::Entry& entry, std::span<const VARIANT> parameters,
                                        int64_t maxRows) {
    StatementLease statement;
    bool wasPreparedBefore = false;
    try {
        statement = Prepare(entry.plan, parameters);
        wasPreparedBefore = statement->bHasRun();
        statement->Execute(m_cells);
    } catch (const ProviderError& error) {
        const bool isOfItsText = error.result == DB_E_ERRORSINCOMMAND || error.result == E_FAIL;
        if (isOfItsText && bMayBeOutdated(entry.plan, wasPreparedBefore)) return std::nullopt;
        throw;
    }
    if (statement->nColumnCount() == 0) return Outcome{nullptr, statement->nAffectedRows()};
    if (!m_planner.bLayOut(entry, *statement)) return std::nullopt;

    const auto result = std::make_shared<Result>(entry.layout, std::move(statement), maxRows);
    if (m_driver->link().traits().isTypeless) result->WidenGuessedIntegers();
    if (entry.layout->source) {
        result->selectValues().assign(m_values.begin(),
                                      m_values.begin() + entry.layout->source->selectMarkers);
    }
    if (!m_driver->facts().buffersResults) m_openResult = result;
    return Outcome{result};
}

// A conversion that fails on the way leaves no text taken.
void Session::TakeText(std::u16string_view text) {
    if (m_textAsGiven && std::ranges::equal(*m_textAsGiven, text)) return;
    m_textAsGiven.reset();
    AssignExactUtf8(m_text, text);
    m_textAsGiven.emplace(text);
}

Outcome Session::Execute(std::u16string_view text, std::span<const VARIANT> parameters, int64_t maxRows) {
    constexpr int kAttempts = 2;
    ReadyDriver();
    TakeText(text);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (auto outcome = TryPlan(*m_planner.pPlan(m_text, maxRows), parameters, maxRows))
            return std::move(*outcome);
    }
    Fail(E_FAIL, "The table keeps changing while it is read.");
}

LONG Session::nBeginTransaction() {
    FinishOpenResult();
    return m_transactions.nBegin();
}

void Session::CommitTransaction() {
    FinishOpenResult();
    m_transactions.Commit();
}

// A rollback may undo the change of a table, too.
void Session::RollbackTransaction() {
    FinishOpenResult();
    m_planner.Forget();
    m_transactions.Rollback();
}

void Session::ChangeSchema(std::initializer_list<std::string> statements) {
    CheckWritable();
    Link& link = ReadyDriver().link();
    m_planner.Forget();
    if (statements.size() == 1) {
        link.Run(*statements.begin());
        return;
    }
    m_transactions.nBegin();
    try {
        for (const std::string& statement : statements) link.Run(statement);
        m_transactions.Commit();
    } catch (...) {
        m_transactions.Rollback();
        throw;
    }
}

std::shared_ptr<const TableFacts> Session::pReadTable(const std::string& name) {
    ReadyDriver();
    return m_planner.pReadTable({{}, name});
}

}  // namespace zdoldb::odbc
