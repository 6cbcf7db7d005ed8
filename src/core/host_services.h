// The runtime's services, as the start notification binds them. They are null until then.
#pragma once

#include "zdoldb/services.h"

namespace zdoldb {

inline IHostObjectService* gpHostObjectService = nullptr;
inline IHostLocaleService* gpHostLocaleService = nullptr;
inline IHostAllocator* gpHostAllocator = nullptr;

}  // namespace zdoldb
