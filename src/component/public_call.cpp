/*
 * Turns an exception into an error record and checks the arguments that a public call depends on.
 */
#include "component/public_call.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "core/failure.h"

namespace zdoldb {

void StoreCurrentException(CNatErrorInfo& error) noexcept {
    try {
        // Rethrowing lets one chain of handlers sort exceptions by type. With none in flight it
        // would end the process.
        throw;
    } catch (const CXError& thrown) {
        error.SetFirstError(ErrorCode::Failure, thrown);
    } catch (const std::bad_alloc&) {
        error.SetOutOfMemory();
    } catch (const std::length_error&) {
        error.SetOutOfMemory();
    } catch (...) {
        Failure(Err::UnexpectedFailure, u"OLE DB").bReport(&error);
    }
}

bool Needs::bIsGiven(ListWithoutHoles parameters) {
    const HostParameterList* list = parameters.list;
    // A count of 0 passes even without an array. A higher count needs the array and each of its
    // entries.
    if (!list || list->count == 0) return true;
    return list->parameters &&
           std::all_of(list->parameters, list->parameters + list->count,
                       [](const HostParameter* parameter) { return parameter != nullptr; });
}

bool Needs::bReportMissing(CNatErrorInfo* error) {
    constexpr Site kMissingArgument{20};
    return Failure(Err::InvalidValue).At(Unit::Component, kMissingArgument).bReport(error);
}

}  // namespace zdoldb
