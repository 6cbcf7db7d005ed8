// A provider that does what a test tells it, for what no database here can show.
//
// While it lives, every ADO and ADOX object that this program creates stands in for a real one. Each
// call is recorded, then answered by the first rule that fits, or else by the real object.
//
//     ScriptedProvider provider;
//     provider.Can("FROM SYS.ALL_INDEXES", {{{"INDEX_NAME"}}, {{Variant::Text(u"I1")}}});
//     provider.On("Recordset.get_RecordCount").Answer(Variant::Int32(-1));
//     provider.On("Field.get_Type").Of("price").Answer(Variant::Int32(adCurrency));
//     provider.On("Recordset.Update").Once().Refuse(E_FAIL, {{"ORA-00001", "23000", 1}});
//
// It reaches only code that is linked into the test, and must outlive the objects that it makes.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado_on_odbc/failure.h"
#include "ado_on_odbc/objects/enumerator.h"
#include "platform/adox.h"

namespace zdoldb::test {

// What a recordset was opened on, or a command executed.
struct SentStatement {
    std::string text;
    std::vector<std::string> parameters;  // as `Show` writes them
    CursorLocationEnum location = adUseServer;
    CursorTypeEnum cursorType = adOpenUnspecified;
    LockTypeEnum lockType = adLockUnspecified;
    ADO_LONGPTR maxRecords = 0;
};

struct ProviderCall {
    // "Recordset.MoveNext", "Field.get_Value", "Tables.Append". Creating an object is "Recordset.New".
    std::string member;

    // The name of the field, table, column, index, key or view that is called.
    std::string subject;

    // Those that go in. A number or an enumerator is a VT_I8, and an object is VT_EMPTY.
    std::vector<Variant> arguments;

    // For a recordset, its fields and a command that is executed. Null before there is one.
    std::shared_ptr<const SentStatement> statement;
    int64_t row = adPosUnknown;  // the recordset's position, from 1

    int64_t number(size_t argument) const { return arguments.at(argument).llVal; }
};

struct CannedField {
    std::string name;
    DataTypeEnum type = adVarWChar;
    ADO_LONGPTR size = 255;
    LONG attributes = adFldUpdatable | adFldIsNullable;
    BYTE precision = 0;
    BYTE scale = 0;
};

// Its values are given as they are. It can be browsed and read in chunks, but not written.
struct CannedResult {
    std::vector<CannedField> fields;  // none for a statement that gives no rows to read
    std::vector<std::vector<Variant>> rows = {};
};

class ProviderRule {
public:
    using Condition = std::function<bool(const ProviderCall&)>;

    // These narrow the calls that it is for.
    ProviderRule& When(Condition condition);
    ProviderRule& Of(std::string subject);
    ProviderRule& After(int calls);  // lets so many that fit go by first
    ProviderRule& Once();

    // One of these says what happens instead of the real call. The records replace the connection's
    // errors, and the first is the thread's error information. An answer is converted to the type that
    // the member gives.
    ProviderRule& Refuse(HRESULT result,
                         std::vector<odbc::Diagnostic> records = {{"Refused by the script.", {}, 0}});
    ProviderRule& Answer(Variant value);
    ProviderRule& Succeed() { return Answer({}); }
    ProviderRule& Crash();  // throws what is neither a COM failure nor an error of the library

    int nTimesApplied() const { return m_applied; }

private:
    friend class ScriptedProvider;

    bool bApplies(const ProviderCall& call);

    std::vector<Condition> m_conditions;
    int m_toSkip = 0;
    bool m_isOnce = false;
    int m_applied = 0;

    bool m_crashes = false;
    odbc::ProviderError m_failure{S_OK, {}};
    Variant m_answer;
};

class ScriptedProvider {
public:
    // A database of each connection's own, which starts empty.
    static constexpr std::u16string_view kScratchDatabase = u"Driver=SQLite3;Database=:memory:";
    static constexpr std::u16string_view kAsGiven = u"";

    // Whatever provider a connection string names, the connection goes to `target`: one of the two
    // above, or the `AdoConnectionString` of a test database.
    explicit ScriptedProvider(std::u16string_view target = kScratchDatabase);
    ScriptedProvider(const ScriptedProvider&) = delete;
    ScriptedProvider& operator=(const ScriptedProvider&) = delete;
    ~ScriptedProvider();

    // A new rule for one member, or without a name for all. The rule stays where it is until `ClearRules`.
    ProviderRule& On(std::string member = {});
    void ClearRules() { m_rules.clear(); }

    // The n-th call from now on fails, counting from 1. `nTimesApplied` tells whether it came.
    ProviderRule& FailCall(int n) { return On().After(n - 1).Once().Refuse(E_FAIL); }

    // Refuses, with nothing run, each statement with a parameter whose text starts so, such as "BSTR:".
    ProviderRule& RefuseBindings(HRESULT result = DB_E_ERRORSOCCURRED, std::string start = {});

    // A statement whose text holds `piece` is not run, and gives this result. The last that fits counts.
    void Can(std::string piece, CannedResult result);
    void Can(SchemaEnum schema, CannedResult result);

    // What the enumerator lists. The texts must outlive the provider.
    std::vector<odbc::Source> sources{std::begin(odbc::kOwnProviders), std::end(odbc::kOwnProviders)};

    // All that was asked for, refused or not.
    std::vector<ProviderCall> calls;
    std::vector<SentStatement> statements;

    std::vector<ProviderCall> CallsOf(std::string_view member) const;
    std::vector<std::string> StatementTexts() const;

    // For the stand-ins. The verdict of a rule is its HRESULT and its answer.
    struct Verdict {
        HRESULT result;
        Variant answer;
    };
    static ScriptedProvider& Current();
    std::optional<Verdict> Judge(ProviderCall call, odbc::ProviderError* errors);
    std::shared_ptr<const CannedResult> pCanned(const std::string& text) const;
    static std::string SchemaText(SchemaEnum schema);
    const std::u16string& target() const { return m_target; }

private:
    std::u16string m_target;
    std::deque<ProviderRule> m_rules;
    std::vector<std::pair<std::string, std::shared_ptr<const CannedResult>>> m_canned;
};

// Has the classes of ADO, ADOX and the enumerator make stand-ins, or the real objects again.
void RegisterStandIns(bool on);

}  // namespace zdoldb::test
