// One ADO Connection, and all that is known about the provider behind it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "oledb/ado/connection_target.h"
#include "oledb/ado/cursor_settings.h"
#include "oledb/ado/guard.h"
#include "sql/identifier.h"
#include "sql/like_pattern.h"
#include "sql/value_family.h"

namespace zdoldb {

// What the provider says it writes SQL with. A text that it does not give is empty.
struct ProviderLiterals {
    IdentifierQuotes quotes;
    LikeTexts like;
};

// Recordsets, commands and catalogs share it, and the last of them to go closes it. Failures are thrown.
class CAdoConnection final : public CNatRefCounted, public AdoCaller {
public:
    // Touches no provider yet.
    explicit CAdoConnection(AdoConnectionParameters parameters);
    ~CAdoConnection() override;

    CAdoConnection* pGetConnection() const override { return const_cast<CAdoConnection*>(this); }

    // ---- What it leads to ----

    const ConnectionTarget& Target() const { return m_target; }
    const ProviderIdentity& Provider() const { return m_target.Provider(); }

    // Asked after every call, so kept from the start.
    bool bChangesLocale() const { return m_changesLocale; }

    // As an error may show them: without any password.
    CNatString pszGetDataSource() const;
    CNatString pszGetProvider() const;

    // ---- Opening and closing. Every open reads the provider's literals and its NULL order. ----

    bool bIsConnectionOpen() const { return m_isOpen; }
    void EnsureConnectionOpen();

    // Hands back the provider's refusal to open, or S_OK. Any other failure is still thrown.
    ComError EnsureConnectionOpenNoThrow();

    // Throws the error of such a refusal.
    [[noreturn]] void RaiseOpenFailure(const ComError& refusal, Unit unit, Site site) const;

    // Stays open when it fails.
    void CloseAdoConnection();

    // Runs after every open, whoever asked for it. May be null.
    void SetOpenListener(std::function<void()> listener) { m_openListener = std::move(listener); }

    // Once a provider has faulted, nothing of it is asked to close.
    bool bIsLost() const { return m_isLost; }
    void SetConnectionLost() { m_isLost = true; }

    // Null until the first attempt to open.
    const ComPtr<ado::Connection>& GetAdoConnectionPtr() const { return m_connection; }
    Variant GetAdoConnectionVariant() const { return Variant::Object(m_connection.get()); }

    // The records of the last call that failed; none when they cannot be read.
    std::vector<ComPtr<ado::Error>> GetAdoErrors() const;

    // ---- Transactions ----

    void BeginAdoTransaction();
    void CommitAdoTransaction();
    void RollbackAdoTransaction();

    // ---- What the provider tells ----

    const ProviderLiterals& Literals() const { return m_literals; }

    // Whether NULL comes before every value in an ascending order. Nothing where the provider does not
    // tell it, or before the first open.
    std::optional<bool> NullsSortFirst() const { return m_nullsSortFirst; }

    CNatString QuoteIdentifierForProvider(TextView name) const;

    // A line for each of its data types: the name, a tab, and the code under which the runtime lists it.
    CNatString LoadProviderTypes() const;

    // The name of the provider's long binary type that holds the most. Nothing where it lists none, or
    // cannot list its types.
    std::optional<CNatString> LongBinaryTypeName() const;

    // ---- What has been learnt by trying ----

    CursorSettingsTable& Cursors() { return m_cursors; }
    const CursorSettingsTable& Cursors() const { return m_cursors; }

    // The families whose values go into the SQL text, because the provider cannot bind them; and those
    // of them that a refusal has shown.
    ValueFamilies nGetInlinedFamilies() const { return m_inlinedFamilies; }
    ValueFamilies nGetCheckedFamilies() const { return m_checkedFamilies; }
    void AddInlinedFamilies(ValueFamilies families);

private:
    AdoOrigin Origin() const override { return {Unit::AdoConnection}; }
    Failure FailureOf(Err id) const override;

    void OpenAdoConnectionObject();
    void LoadProviderLiterals();
    void LoadNullCollation();

    ConnectionTarget m_target;
    bool m_changesLocale;
    ComPtr<ado::Connection> m_connection;
    bool m_isOpen = false;
    bool m_isLost = false;
    std::function<void()> m_openListener;

    ProviderLiterals m_literals;
    std::optional<bool> m_nullsSortFirst;
    CursorSettingsTable m_cursors;
    ValueFamilies m_inlinedFamilies;
    ValueFamilies m_checkedFamilies;
};

}  // namespace zdoldb
