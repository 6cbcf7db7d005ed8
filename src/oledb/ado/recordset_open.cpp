// How a recordset is opened: which cursor is asked for, and how the values get to the provider.
#include <vector>

#include "oledb/ado/com_errors.h"
#include "oledb/ado/recordset.h"

namespace zdoldb {
namespace {

constexpr Capabilities kBrowsable = Capabilities(adFind) | adBookmark | adMovePrevious;

// The cursors to try, in order, as far as `settings` leaves the choice.
std::vector<CursorSettings> LadderOf(const CursorSettings& settings, LockTypeEnum lock) {
    std::vector<CursorSettings> ladder;
    for (const CursorLocationEnum location : {adUseServer, adUseClient}) {
        if (settings.location != adUseNone && settings.location != location) continue;
        if (settings.type != adOpenUnspecified) {
            ladder.push_back({lock, location, settings.type});
        } else if (location == adUseClient) {
            ladder.push_back({lock, location, adOpenStatic});
        } else {
            for (const CursorTypeEnum type : {adOpenKeyset, adOpenStatic, adOpenDynamic, adOpenForwardOnly}) {
                ladder.push_back({lock, location, type});
            }
        }
    }
    return ladder;
}

// These providers refuse a binding without saying so.
bool bMayHideBindingRefusal(const ProviderIdentity& provider, HRESULT result) {
    return provider.Driver().hidesBindingRefusals ||
           (provider.Dbms().vagueBindingRefusals && result == E_FAIL);
}

// One site for each option, but the two in the middle share theirs.
Site nProbeSite(size_t place) {
    constexpr size_t kFirstSite = 50;
    constexpr size_t kSharedPlace = 6;
    return static_cast<Site>(kFirstSite + (place > kSharedPlace ? place - 1 : place));
}

}  // namespace

// ---- Choosing the cursor ----

bool CAdoRecordset::bOpenTableRecordset(CNatOleDbSqlText& text, const OpenRequest& request) {
    PrepareToOpen(request.need, request.maxRecords);
    CursorSettings& settings = m_connection->Cursors().ForLock(request.lock);
    settings.bIsSettled() ? OpenAsSettled(text, settings) : OpenByLadder(text, request.lock);
    return m_isOpen;
}

bool CAdoRecordset::bOpenRecordsetWith(CNatOleDbSqlText& text, CursorLocationEnum location,
                                       CursorTypeEnum type) {
    PrepareToOpen(CursorNeed::Browsable, 0);
    OpenRecordset(text, {adLockOptimistic, location, type});
    return m_isOpen;
}

void CAdoRecordset::OpenStructureOnly(TextView table) {
    PrepareToOpen(CursorNeed::Any, 1);
    const CursorSettings& settings = m_connection->Cursors().ForLock(adLockOptimistic);
    const CursorLocationEnum location = settings.location == adUseNone ? adUseClient : settings.location;
    const CursorTypeEnum type = settings.type == adOpenKeyset ? adOpenStatic : settings.type;
    const Variant sql = Variant::Text(
        Concat(u"SELECT * FROM ", m_connection->QuoteIdentifierForProvider(table), u" WHERE 0=1"));

    Guard(Err::RecordsetOpenFailed, Site{63}, [&] { return Rows().put_CursorLocation(location); });
    const auto open = [&] {
        return Rows().Open(sql, m_connection->GetAdoConnectionVariant(), type, adLockOptimistic, adCmdText);
    };
    GuardWithFaultSite(Site{46}, Site{47}, open, [&](const FailedCall& failed) {
        return failed.As(FailureOf(Err::RecordsetOpenFailed));
    });
    m_holdsStructure = true;
}

void CAdoRecordset::PrepareToOpen(CursorNeed need, int64_t maxRecords) {
    CloseIfOpen();
    if (!m_recordset) {
        ComPtr<ado::Recordset> created =
            piCreateObject(ado::kRecordsetClass, Err::RecordsetOpenFailed, Site{2});
        Guard(Err::StructureReadFailed, Site{33}, Detail{Msg::CacheSize, m_cacheSize},
              [&] { return created->put_CacheSize(m_cacheSize); });
        m_recordset = std::move(created);
    }
    Guard(Err::StructureReadFailed, Site{32}, Detail{Msg::MaxRecords, maxRecords},
          [&] { return Rows().put_MaxRecords(maxRecords); });
    m_need = need;
}

// What served one statement may not serve the next. A static cursor on the client serves them all.
void CAdoRecordset::OpenAsSettled(CNatOleDbSqlText& text, CursorSettings& settled) {
    OpenRecordset(text, settled);
    if (!m_isOpen || m_need == CursorNeed::Any) return;

    if (!settled.locationIsForced) {
        if (bIsBrowsable()) return;
        CloseRecordset();
        OpenRecordset(text, {settled.lock, adUseClient, adOpenStatic});
    } else if (!settled.capabilities) {
        settled.capabilities = nGetCapabilities();
        m_connection->Cursors().SetCursorSetting(settled);
    }
}

void CAdoRecordset::OpenByLadder(CNatOleDbSqlText& text, LockTypeEnum lock) {
    for (const CursorSettings& wanted : LadderOf(m_connection->Cursors().ForLock(lock), lock)) {
        if (bTryOpen(text, wanted)) return;
    }
    Locate(Failure(Err::NoUsableCursor, m_connection->pszGetProvider()), Site{7}).Throw();
}

bool CAdoRecordset::bTryOpen(CNatOleDbSqlText& text, const CursorSettings& wanted) {
    try {
        OpenRecordset(text, wanted);
    } catch (_CXErrorModule17& caught) {
        caught.AppendMessage(Msg::CursorSettings, wanted.location, wanted.type, wanted.lock);
        throw;
    }
    if (!m_isOpen || m_need == CursorNeed::Any) return true;

    const bool isBrowsable = bIsBrowsable();
    m_connection->Cursors().SetCursorSetting(m_wanted);
    if (isBrowsable) {
        m_connection->Cursors().ForLock(wanted.lock) = m_wanted;
    } else {
        CloseRecordset();
    }
    return isBrowsable;
}

// ---- One open ----

void CAdoRecordset::OpenRecordset(CNatOleDbSqlText& text, const CursorSettings& wanted) {
    Guard(Err::RecordsetOpenFailed, Site{8}, [&] { return Rows().put_CursorLocation(wanted.location); });
    m_wanted = {wanted.lock, wanted.location, wanted.type};
    text.nGetParameterCount() > 0 ? OpenThroughCommand(text) : OpenWithText(text);
    try {
        ReadOpenState(text);
    } catch (...) {
        Discard();
        throw;
    }
}

void CAdoRecordset::OpenWithText(CNatOleDbSqlText& text) {
    const Variant sql = Variant::Text(text.TranslatedSql());
    const auto open = [&] {
        return Rows().Open(sql, m_connection->GetAdoConnectionVariant(), m_wanted.type, m_wanted.lock,
                           adCmdText);
    };
    GuardDescribed(Site{5}, open,
                   [&](const FailedCall& failed) { return failed.As(OpenFailure(text, sql.text())); });
}

void CAdoRecordset::OpenThroughCommand(CNatOleDbSqlText& text) {
    try {
        OpenCommandWithFamilies(text, m_connection->nGetInlinedFamilies());
    } catch (_CXErrorModule17& refusal) {
        const HRESULT result = nAdoCodeOf(refusal);
        const bool isAboutBinding = bIsBindingRefusal(result);
        if (!isAboutBinding && !bMayHideBindingRefusal(m_connection->Provider(), result)) throw;

        const bool isOpened = text.bRetryWithInlinedFamilies([&](ValueFamilies inlined) {
            try {
                OpenCommandWithFamilies(text, inlined);
                return true;
            } catch (const _CXErrorModule17& next) {
                if (isAboutBinding) refusal.AddNested(next);
                return false;
            }
        });
        if (isOpened) return;
        if (isAboutBinding) refusal.PrependMessage(Msg::BindingRefused);
        throw;
    }
}

void CAdoRecordset::OpenCommandWithFamilies(CNatOleDbSqlText& text, ValueFamilies inlined) {
    const Ref<CAdoCommand> command = text.piPrepareAdoCommand(inlined, std::move(m_lastCommand));
    const Variant source = command->GetCommandVariant();
    const auto open = [&] {
        return Rows().Open(source, Variant::Missing(), m_wanted.type, m_wanted.lock, CAdoCommand::kOptions);
    };
    const auto failure = [&] { return OpenFailure(text, command->pszGetCommandDiagnostics()); };
    try {
        GuardDescribed(Site{6}, open, [&](const FailedCall& failed) { return failed.As(failure()); });
    } catch (const _CXErrorModule17& caught) {
        if (caught.nGetId() == Err::ProviderFault) Locate(failure(), Site{49}).Throw();
        throw;
    }
    m_lastCommand = command;
}

Failure CAdoRecordset::OpenFailure(const CNatOleDbSqlText& text, TextView sent) const {
    Failure failure = FailureOf(Err::RecordsetOpenFailed).On(m_name);
    AddProviderMessages(failure.error(), text.DumpCursorParameters(), sent);
    return failure;
}

void CAdoRecordset::ReadOpenState(CNatOleDbSqlText& text) {
    LONG state = adStateClosed;
    const auto describeState = [&](const FailedCall& failed) {
        return failed.As(FailureOf(Err::RecordsetOpenFailed))
            .WithDetail(Msg::RecordsetText, text.TranslatedSql());
    };
    GuardDescribed(
        Site{18}, [&] { return Rows().get_State(&state); }, describeState);
    if ((state & ~adStateConnecting) == 0) return;

    m_isOpen = true;
    m_isEmpty = bIsBOF() && bIsEOF();
    const auto describe = [&](const FailedCall& failed) { return failed.As(OpenFailure(text)); };
    if (!m_isEmpty)
        GuardDescribed(
            Site{40}, [&] { return Rows().get_LockType(&m_got.lock); }, describe);
    GuardDescribed(
        Site{44}, [&] { return Rows().get_CursorLocation(&m_got.location); }, describe);
    GuardDescribed(
        Site{43}, [&] { return Rows().get_CursorType(&m_got.type); }, describe);
}

// ---- Capabilities ----

Capabilities CAdoRecordset::ProbeCapabilities() const {
    Capabilities capabilities;
    for (size_t place = 0; place < std::size(kCapabilities); ++place) {
        const CursorOptionEnum option = kCapabilities[place].option;
        VARIANT_BOOL supported = VARIANT_FALSE;
        Guard(Err::RecordsetOpenFailed, nProbeSite(place), Detail{Msg::CursorOption, option},
              [&] { return Rows().Supports(option, &supported); });
        if (supported != VARIANT_FALSE) capabilities.set(option);
    }
    return capabilities;
}

bool CAdoRecordset::bIsBrowsable() {
    m_wanted.capabilities = nGetCapabilities();
    return m_wanted.capabilities->has(kBrowsable);
}

Capabilities CAdoRecordset::nGetCapabilities() {
    if (!m_got.capabilities) m_got.capabilities = ProbeCapabilities();
    return *m_got.capabilities;
}

Capabilities CAdoRecordset::nGetCapabilitiesSafe() {
    if (!m_got.capabilities && m_need != CursorNeed::Any)
        bCatchErrors(nullptr, nullptr, [&] { nGetCapabilities(); });
    return m_got.capabilities.value_or(Capabilities());
}

}  // namespace zdoldb
