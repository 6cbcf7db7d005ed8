// An SQL text whose values are bound as the parameters of an ADO command.
#pragma once

#include <cstdint>
#include <functional>

#include "core/ref.h"
#include "oledb/ado/command.h"
#include "sql/sql_text.h"

namespace zdoldb {

class CNatOleDbSqlText final : public CNatSqlText {
public:
    using CNatSqlText::CNatSqlText;

    // The component makes no other kind of SQL text.
    static CNatOleDbSqlText& Of(CNatSqlText& dialect) { return static_cast<CNatOleDbSqlText&>(dialect); }

    // Runs an INSERT, UPDATE or DELETE. Values that the provider refuses to bind are sent again as
    // literals; `error` then keeps the refusal, also when that succeeds.
    bool bRunAsCommand(int64_t& affectedRows, CNatErrorInfo* error);

    // ---- For the wrappers, which throw ----

    // The translated text, with every value as a literal unless it is translated already.
    TextView TranslatedSql();

    // Translates the text anew, with the values of the `inlined` families as literals, and binds the rest.
    // `reusable`, a command that ran before, serves again when it has the same text and its parameters take
    // the new values as they are: a search that changes only its value then makes no new command.
    Ref<CAdoCommand> piPrepareAdoCommand(ValueFamilies inlined, Ref<CAdoCommand> reusable = {});

    // The families of all the parameters.
    ValueFamilies nGetParameterTypeFlags() const;

    // Has `attempt` run the text with one more of its families inlined at a time. At the first success the
    // connection keeps the family that was added last. Binary values are always bound.
    bool bRetryWithInlinedFamilies(const std::function<bool(ValueFamilies)>& attempt);

private:
    bool bWriteParameterLiteral(CNatSqlParameter& parameter, ValueFamilies inlined,
                                CNatErrorInfo* error) override;

    bool bRefillsCommand(CAdoCommand& command);

    CAdoConnection& AdoConnection() const;
};

// Whether a provider says by this result that it cannot bind a value.
bool bIsBindingRefusal(HRESULT result);

}  // namespace zdoldb
