// How an object of the scripted provider passes a call to the script, and then to the real object.
#pragma once

#include <tuple>

#include "ado_on_odbc/objects/connection.h"
#include "platform/utf8.h"
#include "tests/support/posix/scripted_provider.h"

namespace zdoldb::test {

// What a recordset shares with its fields.
struct OpenedRows {
    // Null for a command's rows, which have no recordset to ask for a position.
    ComPtr<ado::Recordset> real;
    std::shared_ptr<const SentStatement> statement;
    std::shared_ptr<const CannedResult> canned;

    int64_t nPosition() const;
};

// What a stand-in hands down to those that it answers.
struct Surroundings {
    ComPtr<odbc::OdbcConnection> connection;  // whose errors a refusal replaces
    // Shared rather than copied, so that a field sees the recordset move.
    std::shared_ptr<OpenedRows> rows;
};

// Has a specialisation for each interface.
template <class Interface>
class StandInFor;

// What its calls are recorded under: "Recordset" in "Recordset.Open".
struct StandInName {
    // Holds up to 15 characters and a terminator. The constructor lets a string literal serve as a
    // template argument.
    char text[16];
    template <size_t kSize>
    constexpr StandInName(const char (&name)[kSize]) : text{} {
        std::ranges::copy(name, text);
    }
};

template <class Interface, StandInName kName>
class StandIn : public odbc::ComObject<Interface> {
public:
    using Real = Interface;
    static constexpr const char* kRecordedName = kName.text;

    StandIn(ComPtr<Interface> real, Surroundings surroundings)
        : m_real(std::move(real)), m_surroundings(std::move(surroundings)) {}

    // The real objects find each other behind their stand-ins.
    HRESULT QueryInterface(REFIID id, void** object) override {
        const HRESULT result = m_real->QueryInterface(id, object);
        if (FAILED(result) || id == odbc::kImplementationId) return result;
        static_cast<IUnknown*>(*object)->Release();
        *object = static_cast<Interface*>(this);
        this->AddRef();
        return S_OK;
    }

protected:
    // Answers the HRESULT of a rule that has dealt with the call.
    template <class... Arguments>
    std::optional<HRESULT> Script(const std::string& member, Arguments... arguments) {
        ProviderCall call{kName.text + ("." + member), Subject(), {}, nullptr};
        (Record(call, arguments), ...);
        if (const auto& rows = m_surroundings.rows) {
            call.statement = rows->statement;
            // Read from the real recordset, so asking for the position is no recorded call.
            call.row = rows->nPosition();
        }
        const ComPtr<odbc::OdbcConnection>& connection = m_surroundings.connection;
        const auto verdict =
            ScriptedProvider::Current().Judge(std::move(call), connection ? &connection->log() : nullptr);
        if (!verdict) return std::nullopt;
        // After a refusal the out arguments stay as the caller left them.
        if (SUCCEEDED(verdict->result)) (Fill(arguments, verdict->answer), ...);
        return verdict->result;
    }

    // `type_identity_t` leaves the deduction to the member pointer, so that the arguments convert
    // to its parameter types.
    template <class Owner, class... Arguments>
    HRESULT CallReal(HRESULT (Owner::*member)(Arguments...), std::type_identity_t<Arguments>... arguments) {
        const HRESULT result = (*m_real.*member)(arguments...);
        if (SUCCEEDED(result)) (Wrap(arguments), ...);
        return result;
    }

    HRESULT Forward(const char* name, auto member, auto... arguments) {
        const std::optional<HRESULT> scripted = Script(name, arguments...);
        return scripted ? *scripted : CallReal(member, arguments...);
    }

    // Takes the connection of the real object behind `object`.
    template <class Object>
    void JoinConnectionOf(const auto& object) {
        m_surroundings.connection = odbc::piOwnObject<Object>(object)->piConnection();
    }

    std::string Subject() const {
        Bstr name;
        // An interface without a name gives an empty subject.
        if constexpr (requires { m_real->get_Name(name.put()); }) m_real->get_Name(name.put());
        return ToUtf8(name.view());
    }

    ComPtr<Interface> m_real;
    Surroundings m_surroundings;

private:
    // Pointers that are neither a BSTR nor an interface count as out arguments and leave no entry,
    // so the index counts just what goes in: in `Command.Execute`, `number(0)` is the options.
    template <class Argument>
    static void Record(ProviderCall& call, Argument argument) {
        if constexpr (std::is_same_v<Argument, VARIANT>) {
            call.arguments.push_back(argument.vt == VT_DISPATCH ? Variant() : Variant(argument));
        } else if constexpr (std::is_same_v<Argument, BSTR>) {
            call.arguments.push_back(Variant::Text(BstrText(argument)));
        } else if constexpr (!std::is_pointer_v<Argument>) {
            Variant& number = call.arguments.emplace_back();
            number.vt = VT_I8;
            number.llVal = argument;
        } else if constexpr (std::is_base_of_v<IUnknown, std::remove_pointer_t<Argument>>) {
            call.arguments.emplace_back();
        }
    }

    // Passes over the arguments that `Record` takes as going in. An object out argument becomes
    // null, and a number goes through VT_I8: an Int32 of -1 arrives in a LONG as -1.
    template <class Argument>
    static void Fill(Argument out, const Variant& answer) {
        using Value = std::remove_pointer_t<Argument>;
        if constexpr (std::is_pointer_v<Argument> && !std::is_same_v<Argument, BSTR> &&
                      !std::is_base_of_v<IUnknown, Value>) {
            if (!out) return;
            if constexpr (std::is_same_v<Value, VARIANT>) {
                *out = Variant(answer).Detach();
            } else if constexpr (std::is_same_v<Value, BSTR>) {
                *out = Bstr(answer.text()).Detach();
            } else if constexpr (std::is_pointer_v<Value>) {
                *out = nullptr;
            } else {
                Variant number;
                VariantChangeType(&number, &answer, 0, VT_I8);
                *out = static_cast<Value>(number.llVal);
            }
        }
    }

    void Wrap(const auto&) {}

    template <std::derived_from<IUnknown> Object>
    void Wrap(Object** out) {
        if (!out) return;
        ComPtr<Object> real;
        *real.put() = *out;
        *out = odbc::piNew<StandInFor<Object>>(std::move(real), m_surroundings).Detach();
    }
};

// Needs no body, as it is named just inside `decltype`: index 0 of a member that takes a `LONG*`
// gives `LONG*`.
template <size_t kIndex, class Owner, class... Arguments>
std::tuple_element_t<kIndex, std::tuple<Arguments...>> ArgumentOf(HRESULT (Owner::*)(Arguments...));

// Each defines a member of so many arguments that is only forwarded.
#define ARGUMENT(member, index) decltype(ArgumentOf<index>(&Real::member))
// `this->` is needed where the base class depends on a template parameter, as in
// `CollectionStandIn`.
#define FORWARD(member, ...) return this->Forward(#member, &Real::member __VA_OPT__(, ) __VA_ARGS__)
#define FORWARD_0(member) \
    HRESULT member() override { FORWARD(member); }
#define FORWARD_1(member) \
    HRESULT member(ARGUMENT(member, 0) a) override { FORWARD(member, a); }
#define FORWARD_2(member) \
    HRESULT member(ARGUMENT(member, 0) a, ARGUMENT(member, 1) b) override { FORWARD(member, a, b); }

}  // namespace zdoldb::test
