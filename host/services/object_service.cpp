#include "host/services/object_service.h"

#include "core/best_effort.h"
#include "core/error.h"

namespace zdoldb::host {

void ObjectService::FillError(CXError* error, Status status, uint32_t sourceType, uint32_t targetType) {
    error->Reset();
    error->SetLevel(ErrorLevel::Ordinary);
    bBestEffort([&] {
        error->AddMessageText(FormatText(u"A value of type %u cannot be converted to type %u (status %d).",
                                         sourceType, targetType, status));
    });
}

IHostCopiedObject* ObjectService::piCreateObject(uint32_t, uint32_t) { return nullptr; }

IHostDecimal* ObjectService::piCreateDecimal(uint32_t, uint32_t, uint32_t) { return nullptr; }

void ObjectService::ReleaseDecimal(IHostDecimal*) {}

}  // namespace zdoldb::host
