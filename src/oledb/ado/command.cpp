/*
 * Builds an ADO command, gives it parameters, and runs it or hands it out as the source of a
 * recordset. The constructor binds it to the connection, AddParameter appends in marker order, and
 * SendText passes the SQL text to ADO once, just before the first use. For another run, bRunsText
 * and bTakesValue tell whether the kept command fits, and PutParameterValue then replaces just the
 * value. The diagnostics are read back from ADO on request and kept until PutParameterValue clears
 * them.
 */
#include "oledb/ado/command.h"

#include "oledb/ado/data_types.h"
#include "oledb/ado/properties.h"
#include "sql/dump_labels.h"

namespace zdoldb {
namespace {

// Appends straight to `text`, so when a property cannot be read and this throws, the lines written
// before it remain.
void DumpParameter(CNatString& text, uint32_t index, const ComPtr<ado::Parameter>& parameter) {
    text += Concat(kNewLine, DumpLabel(Msg::LabelParameter), IntegerToText(index));

    const DataTypeEnum type = GetProperty(parameter, &ado::Parameter::get_Type);
    text.AppendFormat(u"\r\n\t%s : <%d> = <%s>", DumpLabel(Msg::LabelAdoType), type, pszAdoTypeName(type));

    Variant value;
    CheckCom(parameter->get_Value(value.put()));
    text.AppendFormat(u"\r\n\t%s : <%s>", DumpLabel(Msg::LabelValue),
                      VariantToTraceText(value, kMaxTraceLength));
}

}  // namespace

CAdoCommand::CAdoCommand(CAdoConnection& connection, TextView text)
    : m_connection(&connection), m_madeOn(connection.GetAdoConnectionPtr().get()), m_text(text) {
    try {
        CreateAdoCommand();
    } catch (_CXErrorModule17& caught) {
        // The exception is caught by reference, so `throw;` passes on the same object with this
        // change in it.
        caught.SetErrorKeep(Err::CommandFailed);
        throw;
    }
}

void CAdoCommand::CreateAdoCommand() {
    constexpr Err kId = Err::CommandCreateFailed;
    m_command = piCreateObject(ado::kCommandClass, kId, Site{1});
    // Parameters are matched by position and not by name, which is why AddParameter can leave the
    // name empty and must follow the order of the markers.
    Guard(kId, Site{2}, [&] { return m_command->put_NamedParameters(VARIANT_FALSE); });
    Guard(kId, Site{3}, [&] { return m_command->put_Prepared(VARIANT_FALSE); });
    // Declares the text to be SQL, so ADO need not work out whether it names a table or a
    // procedure.
    Guard(kId, Site{4}, [&] { return m_command->put_CommandType(adCmdText); });
    // The connection's ADO object is null until the first attempt to open, so the connection has
    // to be opened before a command is made on it.
    Guard(kId, Site{5}, [&] {
        return m_command->putref_ActiveConnection(&RequireCom(m_connection->GetAdoConnectionPtr()));
    });
}

void CAdoCommand::AddParameter(const VARIANT& value, VariantSize size) {
    const DataTypeEnum type = nVarTypeToAdoType(value.vt);
    const Bstr noName(u"");
    ComPtr<ado::Parameter> parameter;
    Guard(Err::CommandFailed, Site{9}, [&] {
        return m_command->CreateParameter(noName.get(), type, adParamInput,
                                          static_cast<ADO_LONGPTR>(size.size), value, parameter.put());
    });
    Guard(Err::CommandFailed, Site{10}, [&] {
        CheckCom(RequireCom(parameter).put_Value(value));
        // CreateParameter has no argument for the precision, so it takes a call of its own. Zero
        // leaves ADO's default.
        if (type == adDecimal && size.precision != 0)
            CheckCom(parameter->put_Precision(static_cast<BYTE>(size.precision)));
    });
    Guard(Err::CommandFailed, Site{11}, [&] {
        return RequireCom(GetProperty(m_command, &ado::Command::get_Parameters)).Append(parameter.get());
    });
    // Recorded only once ADO has accepted the parameter, so an index here is also its position in
    // ADO's collection.
    m_parameters.push_back({std::move(parameter), type, size});
}

// A command made with two parameters does not fit a text that brings three, and one made on an ADO
// connection that has since been replaced no longer fits at all.
bool CAdoCommand::bRunsText(TextView text, size_t parameterCount) const {
    return !m_connection->bIsLost() && m_connection->GetAdoConnectionPtr().get() == m_madeOn &&
           m_parameters.size() == parameterCount && bSameText(m_text.view(), text);
}

bool CAdoCommand::bTakesValue(size_t index, const VARIANT& value, VariantSize size) const {
    // An index past the end throws std::out_of_range, so bRunsText should have matched the count
    // first.
    const Parameter& kept = m_parameters.at(index);
    // The ADO types are compared, not the variant types. A parameter made with size 10 refuses a
    // value of size 12.
    return kept.type == nVarTypeToAdoType(value.vt) && kept.size.size == size.size &&
           kept.size.precision == size.precision;
}

void CAdoCommand::PutParameterValue(size_t index, const VARIANT& value) {
    // Cleared before the call, so a dump of the old values is not returned even if the new value
    // is refused. The fit is not checked here; that is for bTakesValue.
    m_diagnostics.Clear();
    Guard(Err::CommandFailed, Site{10},
          [&] { return RequireCom(m_parameters.at(index).parameter).put_Value(value); });
}

// The text comes after the parameters, or ADO would ask the provider to describe them.
void CAdoCommand::SendText(Site site) {
    if (!m_textIsSent)
        Guard(Err::CommandFailed, site, [&] { return m_command->put_CommandText(m_text.get()); });
    // Set after the guarded call: if the text is refused the flag stays false, and the next run
    // sends it again.
    m_textIsSent = true;
}

Variant CAdoCommand::GetCommandVariant() {
    SendText(Site{8});
    return Variant::Object(m_command.get());
}

int64_t CAdoCommand::ExecuteAdoCommand() {
    SendText(Site{13});
    Variant affected;
    Guard(Err::CommandFailed, Site{14}, [&] {
        ComPtr<ado::Recordset> rows;
        // The null argument makes ADO use the values in the command's own collection. Rows that
        // come back are released at the end of the block.
        CheckCom(m_command->Execute(affected.put(), nullptr, kOptions, rows.put()));
    });
    // The statement has run, so a count that cannot be read is no failure.
    return SUCCEEDED(VariantChangeType(&affected, &affected, 0, VT_I4)) ? affected.lVal : 0;
}

const CNatString& CAdoCommand::pszGetCommandDiagnostics() {
    // DumpCommand fills the member as it goes, so a failure leaves the part already read. That
    // part is no longer empty and is returned as it is until the diagnostics are cleared.
    if (m_diagnostics.empty()) bSucceeds([&] { DumpCommand(); });
    return m_diagnostics;
}

void CAdoCommand::DumpCommand() {
    m_diagnostics = DumpLabel(Msg::LabelQueryText);
    m_diagnostics += GetProperty(m_command, &ado::Command::get_CommandText) + kNewLine;

    const ComPtr<ado::Parameters> parameters = GetProperty(m_command, &ado::Command::get_Parameters);
    const uint32_t count = nGetCount(parameters);
    m_diagnostics += DumpLabel(Msg::LabelParameterCount) + IntegerToText(count);
    for (uint32_t i = 0; i < count; ++i)
        DumpParameter(m_diagnostics, i, piGetItem<ado::Parameter>(parameters, ItemAt(i)));
}

}  // namespace zdoldb
