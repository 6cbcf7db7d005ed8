#include "tests/support/posix/scripted_provider.h"

#include <algorithm>
#include <ranges>
#include <stdexcept>

#include "ado_on_odbc/objects/com_object.h"

namespace zdoldb::test {
namespace {

ScriptedProvider* gpCurrent = nullptr;

struct MachineFault {};

HRESULT Report(const odbc::ProviderError& failure, odbc::ProviderError* errors) {
    // With records, `CatchAsHResult` turns the exception into an HRESULT. Without any, the
    // thread's old error information is cleared, so that it is not taken for this failure's.
    if (!failure.records.empty()) return odbc::CatchAsHResult(errors, [&] { throw failure; });
    SetErrorInfo(0, nullptr);
    if (errors) *errors = failure;
    return failure.result;
}

}  // namespace

ProviderRule& ProviderRule::When(Condition condition) {
    m_conditions.push_back(std::move(condition));
    return *this;
}

ProviderRule& ProviderRule::Of(std::string subject) {
    return When([subject](const ProviderCall& call) { return call.subject == subject; });
}

ProviderRule& ProviderRule::After(int calls) {
    m_toSkip = calls;
    return *this;
}

ProviderRule& ProviderRule::Once() {
    m_isOnce = true;
    return *this;
}

ProviderRule& ProviderRule::Refuse(HRESULT result, std::vector<odbc::Diagnostic> records) {
    m_failure = {result, std::move(records)};
    return *this;
}

ProviderRule& ProviderRule::Answer(Variant value) {
    m_answer = std::move(value);
    return *this;
}

ProviderRule& ProviderRule::Crash() {
    m_crashes = true;
    return *this;
}

bool ProviderRule::bApplies(const ProviderCall& call) {
    if (m_isOnce && m_applied > 0) return false;
    if (!std::ranges::all_of(m_conditions, [&](const Condition& fits) { return fits(call); })) return false;
    // Counted last, so that just the calls that fit use up the skips: after `After(2)` the count
    // goes 2, 1, 0, and the third fitting call applies.
    if (m_toSkip-- > 0) return false;
    ++m_applied;
    return true;
}

ScriptedProvider::ScriptedProvider(std::u16string_view target) : m_target(target) {
    if (gpCurrent) throw std::logic_error("There is a scripted provider already.");
    gpCurrent = this;
    RegisterStandIns(true);
}

ScriptedProvider::~ScriptedProvider() {
    RegisterStandIns(false);
    gpCurrent = nullptr;
}

ScriptedProvider& ScriptedProvider::Current() {
    if (!gpCurrent) throw std::logic_error("An object has outlived its scripted provider.");
    return *gpCurrent;
}

ProviderRule& ScriptedProvider::On(std::string member) {
    // A deque keeps the returned reference valid while more rules are added.
    return m_rules.emplace_back().When(
        [member](const ProviderCall& call) { return member.empty() || call.member == member; });
}

ProviderRule& ScriptedProvider::RefuseBindings(HRESULT result, std::string start) {
    const auto isRefused = [start](const std::string& parameter) { return parameter.starts_with(start); };
    return On().Refuse(result).When([isRefused](const ProviderCall& call) {
        // The member is tested first: `Open` and `Execute` set the statement before they ask the
        // script, while for other calls it may be null.
        return (call.member == "Recordset.Open" || call.member == "Command.Execute") &&
               std::ranges::any_of(call.statement->parameters, isRefused);
    });
}

std::string ScriptedProvider::SchemaText(SchemaEnum schema) {
    return "<schema " + std::to_string(schema) + ">";
}

void ScriptedProvider::Can(std::string piece, CannedResult result) {
    m_canned.emplace_back(std::move(piece), std::make_shared<CannedResult>(std::move(result)));
}

void ScriptedProvider::Can(SchemaEnum schema, CannedResult result) {
    Can(SchemaText(schema), std::move(result));
}

std::shared_ptr<const CannedResult> ScriptedProvider::pCanned(const std::string& text) const {
    const bool isSchema = text.starts_with("<schema ");
    for (const auto& [piece, result] : std::views::reverse(m_canned)) {
        // Schema requests must match whole, so that a piece meant for SQL text cannot catch them.
        if (isSchema ? text == piece : text.find(piece) != text.npos) return result;
    }
    return nullptr;
}

std::vector<ProviderCall> ScriptedProvider::CallsOf(std::string_view member) const {
    std::vector<ProviderCall> found;
    std::ranges::copy_if(calls, std::back_inserter(found),
                         [&](const ProviderCall& call) { return call.member == member; });
    return found;
}

std::vector<std::string> ScriptedProvider::StatementTexts() const {
    std::vector<std::string> texts;
    for (const SentStatement& statement : statements) texts.push_back(statement.text);
    return texts;
}

std::optional<ScriptedProvider::Verdict> ScriptedProvider::Judge(ProviderCall call,
                                                                 odbc::ProviderError* errors) {
    calls.push_back(std::move(call));
    for (ProviderRule& rule : m_rules) {
        if (!rule.bApplies(calls.back())) continue;
        if (rule.m_crashes) throw MachineFault();
        // A rule without an action also ends here, with S_OK and an empty answer. Rules after the
        // one that applies do not see the call, so their skip counts stand still.
        return Verdict{FAILED(rule.m_failure.result) ? Report(rule.m_failure, errors) : S_OK, rule.m_answer};
    }
    return std::nullopt;
}

}  // namespace zdoldb::test
