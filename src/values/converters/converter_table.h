// The converter class of each type code.
#pragma once

#include "zdoldb/types.h"

namespace zdoldb {

struct ConverterClass {
    // The code that a value of this type carries.
    TypeCode type;
    // Constructs the converter.
    void (*place)(void* memory);
    // Fills a zeroed value area with the initial value. It throws when memory runs out.
    void (*initialise)(void* area);
};

// Null for a code that no value can have. Only the low byte counts.
const ConverterClass* pFindConverterClass(TypeCode type);

}  // namespace zdoldb
