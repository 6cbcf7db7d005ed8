// The objects that only the runtime can make, and its words for a failed conversion.
#pragma once

#include "zdoldb/services.h"

namespace zdoldb::host {

class ObjectService final : public IHostObjectService {
public:
    void FillError(CXError* error, Status status, uint32_t sourceType, uint32_t targetType) override;
    IHostCopiedObject* piCreateObject(uint32_t, uint32_t) override;
    IHostDecimal* piCreateDecimal(uint32_t flags, uint32_t precision, uint32_t scale) override;
    void ReleaseDecimal(IHostDecimal* decimal) override;
};

}  // namespace zdoldb::host
