// An ADO Command: a text with "?" markers, and a parameter for each.
#pragma once

#include <cstdint>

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

    Ref<CAdoConnection> m_connection;
    ComPtr<ado::Command> m_command;
    Bstr m_text;
    bool m_textIsSent = false;
    CNatString m_diagnostics;
};

}  // namespace zdoldb
