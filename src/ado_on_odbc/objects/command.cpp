/*
 * Runs a statement's text with positional input parameters through the session of its connection.
 * CreateParameter only makes a parameter; it takes part once it is appended to the list from
 * get_Parameters, which is a view on the command's own vector. Run collects the values in that
 * order and passes them to the session, and Execute puts the result into a recordset. Text and
 * parameters can be set without a connection, but a run needs an open one.
 */
#include "ado_on_odbc/objects/command.h"

#include <limits>

#include "ado_on_odbc/objects/collection.h"
#include "ado_on_odbc/objects/recordset.h"

namespace zdoldb::odbc {

// The declared type is only kept and given back: a run passes the value alone, with the VARIANT
// type that it carries. A precision is accepted and dropped.
class OdbcParameter final : public ConnectedObject<ado::Parameter> {
public:
    OdbcParameter(ComPtr<OdbcConnection> connection, DataTypeEnum type, const VARIANT& value)
        : ConnectedObject(std::move(connection)), m_type(type), m_value(value) {}

    HRESULT get_Type(DataTypeEnum* type) override { return GetValue(type, m_type); }
    HRESULT get_Value(VARIANT* value) override { return GetValue(value, m_value); }
    HRESULT put_Value(VARIANT value) override {
        return Do([&] { m_value = Variant(value); });
    }
    HRESULT put_Precision(BYTE) override { return S_OK; }

    const VARIANT& value() const { return m_value; }

private:
    DataTypeEnum m_type;
    Variant m_value;
};

// Refers back to the command, so it works on after the caller has released that one. The command
// keeps no reference to the list, which avoids a cycle. Its failures go to the connection that the
// command had when the list was made.
class OdbcCommand::ParameterList final : public CollectionObject<ado::Parameter, ado::Parameters> {
public:
    explicit ParameterList(OdbcCommand* command)
        : CollectionObject(command->m_connection), m_command(command) {}

    HRESULT Append(IDispatch* parameter) override {
        // Null and foreign objects are refused before the vector changes. A parameter appended
        // twice takes two positions.
        return Do([&] { m_command->m_parameters.push_back(piOwnObject<OdbcParameter>(parameter)); });
    }

private:
    size_t nCount() override { return m_command->m_parameters.size(); }
    ComPtr<ado::Parameter> piItem(size_t position) override { return m_command->m_parameters[position]; }

    ComPtr<OdbcCommand> m_command;
};

OdbcCommand::OdbcCommand() : ConnectedObject(nullptr, ado::kCommandClass.interfaceId) {}
OdbcCommand::~OdbcCommand() = default;

HRESULT OdbcCommand::putref_ActiveConnection(ado::Connection* connection) {
    // Do would pick the log of the old connection, which the assignment may destroy, so no log is
    // used here. If the argument is refused, the old connection stays.
    return CatchAsHResult(nullptr, [&] { m_connection = piOwnObject<OdbcConnection>(connection); });
}

HRESULT OdbcCommand::put_CommandType(CommandTypeEnum type) {
    return Do([&] {
        if (type != adCmdText) Fail(adErrFeatureNotAvailable, "A command is the text of a statement.");
    });
}

HRESULT OdbcCommand::put_NamedParameters(VARIANT_BOOL named) {
    return Do([&] {
        if (named) Fail(adErrFeatureNotAvailable, "Parameters go by their position.");
    });
}

HRESULT OdbcCommand::get_CommandText(BSTR* text) {
    return Get(text, [&] { return Bstr(m_text); });
}

HRESULT OdbcCommand::put_CommandText(BSTR text) {
    return Do([&] { m_text = BstrText(text); });
}

HRESULT OdbcCommand::CreateParameter(BSTR, DataTypeEnum type, ParameterDirectionEnum direction, ADO_LONGPTR,
                                     VARIANT value, ado::Parameter** parameter) {
    return Get(parameter, [&] {
        if (direction != adParamInput) Fail(adErrFeatureNotAvailable, "There are only input parameters.");
        return piNew<OdbcParameter>(m_connection, type, value);
    });
}

HRESULT OdbcCommand::get_Parameters(ado::Parameters** parameters) {
    return Get(parameters, [&] { return piNew<ParameterList>(this); });
}

Outcome OdbcCommand::Run(int64_t maxRows) {
    // The entries are plain copies of the parameters' VARIANTs and own nothing: a string in one
    // still belongs to its parameter. They are gathered again at each run, since a put_Value in
    // between may have replaced what they point to.
    m_values.clear();
    for (const ComPtr<OdbcParameter>& parameter : m_parameters) m_values.push_back(parameter->value());
    return session().Execute(m_text, m_values, maxRows);
}

// The recordset is made first: once a write has run, a failure would hide that it has.
HRESULT OdbcCommand::Execute(VARIANT* affected, VARIANT*, LONG, ado::Recordset** rows) {
    // Cleared outside the body, so that the caller finds null even when the body fails or never
    // starts.
    if (rows) *rows = nullptr;
    return Do([&] {
        ComPtr<OdbcRecordset> recordset = rows ? piNew<OdbcRecordset>(m_connection) : nullptr;
        Outcome outcome = Run(0);
        if (recordset) recordset->Show(std::move(outcome.result), adLockReadOnly);

        // The answer has 32 bits: 3,000,000,000 rows are reported as 2,147,483,647 instead of
        // wrapping to a negative number.
        const int64_t count = std::min<int64_t>(outcome.affectedRows, std::numeric_limits<int32_t>::max());
        if (affected) Give(affected, Variant::Int32(static_cast<int32_t>(count)));
        if (rows) Give(rows, std::move(recordset));
    });
}

}  // namespace zdoldb::odbc
