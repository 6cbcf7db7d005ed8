// An ADO Command: a text with "?" markers, and a parameter for each.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "oledb/ado/connection.h"
#include "oledb/ado/guard.h"
#include "values/variant.h"

namespace zdoldb {

// It is either opened as a recordset or executed. Failures are thrown.
class CAdoCommand final : public CNatRefCounted, public AdoCaller {
public:
    // The options of an execution and of an open.
    static constexpr LONG kOptions = adOptionUnspecified;

    CAdoCommand(CAdoConnection& connection, TextView text);

    CAdoConnection* pGetConnection() const override { return m_connection.get(); }

    // In the order of the markers.
    void AddParameter(const VARIANT& value, VariantSize size);

    // Whether the command can run `text` again with as many parameters, on the connection as it is now.
    bool bRunsText(TextView text, size_t parameterCount) const;

    // Whether the parameter at `index` can take `value` as it is, with no change of type, size or precision.
    bool bTakesValue(size_t index, const VARIANT& value, VariantSize size) const;

    // Gives the parameter at `index` its value for the next run.
    void PutParameterValue(size_t index, const VARIANT& value);

    // The source for Recordset.Open.
    Variant GetCommandVariant();

    // Answers the rows that it has changed.
    int64_t ExecuteAdoCommand();

    // The text and the parameters as ADO holds them, as far as they can be read.
    const CNatString& pszGetCommandDiagnostics();

private:
    AdoOrigin Origin() const override { return {Unit::AdoCommand}; }

    void CreateAdoCommand();
    void SendText(Site site);
    void DumpCommand();

    struct Parameter {
        ComPtr<ado::Parameter> parameter;
        DataTypeEnum type;
        VariantSize size;
    };

    Ref<CAdoConnection> m_connection;
    const ado::Connection* m_madeOn;  // the ADO connection, which a reconnection replaces
    ComPtr<ado::Command> m_command;
    std::vector<Parameter> m_parameters;
    Bstr m_text;
    bool m_textIsSent = false;
    CNatString m_diagnostics;
};

}  // namespace zdoldb
