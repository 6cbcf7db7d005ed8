// The command: a statement's text and its parameters.
#pragma once

#include "ado_on_odbc/objects/connection.h"

namespace zdoldb::odbc {

class OdbcParameter;

class OdbcCommand final : public ConnectedObject<ado::Command> {
public:
    OdbcCommand();

    HRESULT putref_ActiveConnection(ado::Connection* connection) override;
    HRESULT put_CommandType(CommandTypeEnum type) override;
    HRESULT put_NamedParameters(VARIANT_BOOL named) override;
    HRESULT get_CommandText(BSTR* text) override;
    HRESULT put_CommandText(BSTR text) override;
    HRESULT CreateParameter(BSTR name, DataTypeEnum type, ParameterDirectionEnum direction, ADO_LONGPTR size,
                            VARIANT value, ado::Parameter** parameter) override;
    HRESULT get_Parameters(ado::Parameters** parameters) override;
    HRESULT Execute(VARIANT* affected, VARIANT* parameters, LONG options, ado::Recordset** rows) override;

    // The connection keeps every statement prepared.
    HRESULT put_Prepared(VARIANT_BOOL) override { return S_OK; }

    Outcome Run(int64_t maxRows);

private:
    class ParameterList;

    ~OdbcCommand() override;

    std::u16string m_text;
    std::vector<ComPtr<OdbcParameter>> m_parameters;
    std::vector<VARIANT> m_values;  // those of the parameters, borrowed by a run and kept for their room
};

}  // namespace zdoldb::odbc
