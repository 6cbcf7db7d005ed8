/*
 * Turns statement texts into plans and keeps them, with the facts of the tables they rest on, for
 * the next run. A text is planned only when it is not remembered; once it has run, its columns are
 * matched with a layout that stays in the entry. Plans and table facts are dropped together when a
 * table is found to differ.
 */
#include "ado_on_odbc/session/planner.h"

namespace zdoldb::odbc {
namespace {

constexpr size_t kMostPlans = 64;
constexpr size_t kMostTables = 256;
constexpr size_t kLongestKeptText = 0x4000;

// A write finds each value in its place whatever has become of its table, or else it fails. A query is
// described, which a driver that describes before running does as the table was.
bool bIsWrite(const Plan& plan) { return plan.kind == Plan::Kind::Write; }

}  // namespace

void Planner::CatchUpWithSchema() {
    if (m_driver.bCatchUpWithSchema()) Forget();
}

std::shared_ptr<Planner::Entry> Planner::pPlan(const std::string& text, int64_t maxRows) {
    std::shared_ptr<Entry> entry = pRemembered(text, maxRows);
    if (entry && bIsWrite(entry->plan)) return entry;
    CatchUpWithSchema();
    // Catching up may have emptied `m_entries`, so the entry found above may be stale and is
    // looked up again.
    entry = pRemembered(text, maxRows);
    return entry ? entry : pNewEntry(text, maxRows);
}

std::shared_ptr<Planner::Entry> Planner::pRemembered(const std::string& text, int64_t maxRows) {
    for (auto kept = m_entries.rbegin(); kept != m_entries.rend(); ++kept) {
        if ((*kept)->maxRows != maxRows || (*kept)->text != text) continue;
        // Moves the entry to the end and keeps the order of the rest: with A, B, C kept and B
        // found, A, C, B remain. The front is thus the one longest unused.
        std::rotate(m_entries.rbegin(), kept, kept + 1);
        return m_entries.back();
    }

    return nullptr;
}

std::shared_ptr<Planner::Entry> Planner::pNewEntry(const std::string& text, int64_t maxRows) {
    const Tokens tokens(text, m_driver.facts().lexicon);
    if (tokens.size() == 0) Fail(DB_E_NOCOMMAND, "The statement is empty.");
    if (text.find('\0') != text.npos) Fail(DB_E_ERRORSINCOMMAND, "The statement holds a zero character.");

    const std::optional<SelectShape> shape = SelectShape::Parse(tokens);
    const bool onlyDescribes = shape && shape->onlyDescribes;
    // One unreadable table is enough to keep the plan out of `m_entries`, so the next run looks
    // for the table again.
    bool knowsAllTables = true;
    const auto lookUp = [&](const TableName& name) {
        auto table = pTryTable(name, onlyDescribes ? Freshness::Current : Freshness::Remembered);
        knowsAllTables = knowsAllTables && table;
        return table;
    };
    const auto entry = std::make_shared<Entry>(
        Entry{text, maxRows, Plan::Make(text, tokens, maxRows, m_driver, lookUp), 0, {}});

    if (knowsAllTables && !onlyDescribes && entry->plan.kind != Plan::Kind::Other &&
        text.size() <= kLongestKeptText) {
        if (m_entries.size() == kMostPlans) m_entries.erase(m_entries.begin());
        m_entries.push_back(entry);
    }
    return entry;
}

bool Planner::bLayOut(Entry& entry, Statement& statement) {
    const size_t digest = statement.nColumnDigest();
    if (entry.layout && digest == entry.columnDigest) return true;

    const std::vector<DriverColumn> result = statement.Describe();
    // The order matters: `bIsOutdated` reads the table from the database and may forget
    // everything, so it comes last, after the cheap comparison has failed.
    if (entry.plan.source && !bAgrees(*entry.plan.source, result) && m_driver.facts().buffersResults &&
        bIsOutdated(entry.plan)) {
        return false;
    }
    const auto lookUp = [&](const TableName& name) { return pTryTable(name, Freshness::Remembered); };
    entry.layout = std::make_shared<Layout>(Layout::Make(entry.plan, result, m_driver, lookUp));
    entry.columnDigest = digest;
    return true;
}

bool Planner::bIsOutdated(const Plan& plan) {
    if (!plan.source) return false;
    // This read may itself clear `m_entries`, so the caller must hold the entry that owns `plan`.
    // A table that cannot be read counts as not outdated.
    const std::shared_ptr<const TableFacts> now = pTryTable(plan.source->table->name, Freshness::Current);
    if (!now || *now == *plan.source->table) return false;
    Forget();
    return true;
}

std::shared_ptr<const TableFacts> Planner::pReadTable(const TableName& name) {
    CatchUpWithSchema();
    const auto table = std::make_shared<const TableFacts>(m_driver.ReadTable(name));
    const auto bIsOfName = [&](const auto& kept) { return bSameName(kept->name.name, name.name); };
    // One table may be kept under names qualified differently, so an equal `name.name` with other
    // columns counts as a change; the remaining facts are compared only under the same full name.
    const auto bDiffers = [&](const auto& kept) {
        return bIsOfName(kept) &&
               (kept->columns != table->columns || (kept->name == name && *kept != *table));
    };
    if (m_tables.size() >= kMostTables || std::ranges::any_of(m_tables, bDiffers)) Forget();

    std::erase_if(m_tables, [&](const auto& kept) { return kept->name == name; });
    m_tables.push_back(table);
    return table;
}

// The statement that names the table reports what is wrong with it.
std::shared_ptr<const TableFacts> Planner::pTryTable(const TableName& name, Freshness freshness) {
    for (const auto& kept : m_tables) {
        if (freshness == Freshness::Remembered && kept->name == name) return kept;
    }
    try {
        return pReadTable(name);
    } catch (const ProviderError& error) {
        if (error.result == DB_E_NOTABLE && freshness == Freshness::Current) Forget();
        return nullptr;
    }
}

void Planner::Forget() {
    m_entries.clear();
    m_tables.clear();
    m_driver.link().ForgetPreparedStatements();
}

}  // namespace zdoldb::odbc
