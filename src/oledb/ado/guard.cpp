#include "oledb/ado/guard.h"

#include <clocale>

#include "oledb/ado/com_errors.h"
#include "oledb/ado/connection.h"

namespace zdoldb {

Failure FailedCall::As(Failure failure, Site site) const {
    Failure located = m_caller.Locate(std::move(failure), site);
    AddComErrorToError(located.error(), m_cause, m_caller.pGetConnection());
    return located;
}

Failure FailedCall::AsHResult(Failure failure) const {
    Failure located = m_caller.Locate(std::move(failure), m_site);
    AddHResultErrorToError(located.error(), m_cause, m_caller.pGetConnection());
    return located;
}

Failure AdoCaller::Locate(Failure failure, Site site) const {
    const AdoOrigin origin = Origin();
    return failure.On(origin.table, origin.item).At(origin.unit, site);
}

void AdoCaller::RaiseHResult(Failure failure, HRESULT result, Site site) const {
    Failure located = Locate(std::move(failure), site);
    SetHResultError(located.error(), result);
    AddMdacDiagnostics(located.error());
    located.Throw();
}

void AdoCaller::RestoreLocaleOfConnection() const {
    const CAdoConnection* connection = pGetConnection();
    if (connection && connection->bChangesLocale()) std::setlocale(LC_ALL, "C");
}

void AdoCaller::Raise(Failure failure) const {
    AddContextToError(failure.error());
    failure.Throw();
}

void AdoCaller::RethrowAsFault(Site site) const {
    RestoreLocale();
    try {
        throw;
    } catch (const _CXErrorModule17&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        CAdoConnection* connection = pGetConnection();
        if (connection) connection->SetConnectionLost();
        const CNatString provider = connection ? connection->pszGetProvider() : CNatString();
        Locate(Failure(Err::ProviderFault, provider), site).Throw();
    }
}

ErrorCode nErrorInfoCode(Err id) {
    switch (id) {
        case Err::DuplicateKey: return ErrorCode::DuplicateKey;
        case Err::ConstraintViolated:
        case Err::UpdateViolatesConstraint:
        case Err::DeleteViolatesConstraint:
        case Err::AddViolatesConstraint: return ErrorCode::ConstraintViolated;
        case Err::MandatoryValueMissing: return ErrorCode::MandatoryValueMissing;
        default: return ErrorCode::Failure;
    }
}

bool bReportCaught(const CXError& caught, const IErrorContext* context, CNatErrorInfo* error) {
    if (error) error->SetFirstError(nErrorInfoCode(caught.nGetId()), caught, context);
    return false;
}

HRESULT nAdoCodeOf(const CXError& error) {
    return static_cast<HRESULT>(error.GetInfoNumber(EIT_ADOCODE).value_or(S_OK));
}

}  // namespace zdoldb
