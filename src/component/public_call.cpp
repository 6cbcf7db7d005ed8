#include "component/public_call.h"

#include <new>
#include <stdexcept>

#include "core/failure.h"

namespace zdoldb {

void StoreCurrentException(CNatErrorInfo& error) noexcept {
    try {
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

}  // namespace zdoldb
