/*
 * Turns an SQL text into an ADO command and runs it, with its parameters either bound or written
 * into the text as literals. Which value families are written as literals starts from what the
 * connection has learned. If the provider refuses the binding, bRunAsCommand has the text
 * translated again with one more family inlined at a time, and the connection remembers the family
 * that brought success. The translation collects the bind items, so it must come before anything
 * that reads them.
 */
#include "oledb/sql_text.h"

#include "oledb/column_buffer.h"
#include "oledb/connection.h"

namespace zdoldb {
namespace {

// The order in which families are given up for binding when a provider refuses; the first one here
// is tried first.
constexpr ValueFamily kInliningOrder[] = {ValueFamily::Text, ValueFamily::DateTime, ValueFamily::Decimal,
                                          ValueFamily::Real, ValueFamily::Integer,  ValueFamily::Boolean};

// Runs a step that reports its failure, and throws that failure.
void ThrowUnless(auto step) {
    CNatErrorInfo error;
    if (!step(&error)) Failure(error.error()).Throw();
}

}  // namespace

bool bIsBindingRefusal(HRESULT result) {
    return bIsOneOf(result, DB_E_ERRORSOCCURRED, DB_E_BADTYPENAME, DB_E_BADTYPE);
}

CAdoConnection& CNatOleDbSqlText::AdoConnection() const {
    return CNatOleDbConnection::Of(Connection()).AdoConnection();
}

bool CNatOleDbSqlText::bWriteParameterLiteral(CNatSqlParameter& parameter, ValueFamilies inlined,
                                              CNatErrorInfo* error) {
    if (bParameterAsLiteral(parameter.Value(), inlined))
        return CNatSqlText::bWriteParameterLiteral(parameter, inlined, error);
    // Each marker is recorded together with its bind item. The markers have no names, so the order
    // of the items is what ties a value to its place.
    nAddBindItem(parameter, AdoConnection().Provider().Dbms().boundInParentheses ? u"( ? )" : u"? ");
    return true;
}

TextView CNatOleDbSqlText::TranslatedSql() {
    const CNatTextBuffer* sql = nullptr;
    // A null buffer counts as the failure here, so the pointer is set when the next line uses it.
    ThrowUnless([&](CNatErrorInfo* error) { return sql = pGetTranslatedBuffer(kAllValueFamilies, error); });
    return sql->pszGetTextW();
}

Ref<CAdoCommand> CNatOleDbSqlText::piPrepareAdoCommand(ValueFamilies inlined, Ref<CAdoCommand> reusable) {
    // The inlined families decide which markers the text has, so a translation made for another
    // set must go before the new one is built.
    ClearTranslatedText();
    ThrowUnless([&](CNatErrorInfo* error) { return pGetTranslatedBuffer(inlined, error); });
    if (reusable && bRefillsCommand(*reusable)) return reusable;

    auto command = MakeRef<CAdoCommand>(AdoConnection(), TranslatedSql());
    // Parameters are added in the order of the bind items, which is that of the markers.
    for (const Ref<CNatItemRef>& item : BindItems()) {
        auto& value = CNatOleDbColumnBuffer::Of(*item->pGetValue());
        ThrowUnless([&](CNatErrorInfo* error) { return value.bPrepareParameter(error); });
        command->AddParameter(value.GetVariant(), value.GetParameterSize());
    }
    return command;
}

// A command that stops on the way is of no more use, since some of its values are new.
bool CNatOleDbSqlText::bRefillsCommand(CAdoCommand& command) {
    // A command can be refilled if it runs the same text with as many parameters, and each of them
    // takes its new value. Otherwise the caller builds a new command.
    if (!command.bRunsText(TranslatedSql(), BindItems().size())) return false;
    size_t index = 0;
    for (const Ref<CNatItemRef>& item : BindItems()) {
        auto& value = CNatOleDbColumnBuffer::Of(*item->pGetValue());
        ThrowUnless([&](CNatErrorInfo* error) { return value.bPrepareParameter(error); });
        if (!command.bTakesValue(index, value.GetVariant(), value.GetParameterSize())) return false;
        command.PutParameterValue(index++, value.GetVariant());
    }
    return true;
}

ValueFamilies CNatOleDbSqlText::nGetParameterTypeFlags() const {
    ValueFamilies families;
    for (const Ref<CNatSqlParameter>& parameter : Parameters())
        families.set(nValueTypeFamily(parameter->Value().type()));
    return families;
}

bool CNatOleDbSqlText::bRetryWithInlinedFamilies(const std::function<bool(ValueFamilies)>& attempt) {
    CAdoConnection& connection = AdoConnection();
    ValueFamilies inlined = connection.nGetInlinedFamilies();
    // Families already inlined are left out, since trying them again would send the same text.
    const ValueFamilies bound = nGetParameterTypeFlags().without(inlined);
    for (const ValueFamily family : kInliningOrder) {
        if (!bound.has(family) || connection.bIsLost()) continue;
        // The set grows from one attempt to the next. With text and integer values bound, the
        // first attempt inlines text, the second text and integer.
        inlined.set(family);
        if (attempt(inlined)) {
            // Later commands on this connection start with this family inlined, and are spared the
            // refusal.
            connection.AddInlinedFamilies(family);
            return true;
        }
    }
    return false;
}

bool CNatOleDbSqlText::bRunAsCommand(int64_t& affectedRows, CNatErrorInfo* error) {
    HRESULT refusal = S_OK;
    const auto run = [&](ValueFamilies inlined) {
        try {
            affectedRows = piPrepareAdoCommand(inlined)->ExecuteAdoCommand();
            return true;
        } catch (const _CXErrorModule17& caught) {
            refusal = nAdoCodeOf(caught);
            return bReportCaught(caught, &Connection(), error);
        }
    };
    if (run(AdoConnection().nGetInlinedFamilies())) return true;

    // Some databases answer a refused binding with a bare E_FAIL, which counts as one for them
    // alone. After any other refusal the statement is not tried again.
    const bool mayBeBinding = bIsBindingRefusal(refusal) ||
                              (AdoConnection().Provider().Dbms().vagueBindingRefusals && refusal == E_FAIL);
    return mayBeBinding && bRetryWithInlinedFamilies(run);
}

}  // namespace zdoldb
