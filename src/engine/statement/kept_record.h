// Reading rows that the runtime is not to see.
#pragma once

#include "engine/record/record_context.h"

namespace zdoldb {

// Runs `work`, and puts the record back as it was however that ends. A record that is left with the
// values of another row could otherwise be written over its own.
bool bLeavingRecordAlone(CNatRecordContext& record, CNatErrorInfo* error, auto work) {
    KeptRecord kept;
    if (!record.bKeepRecord(kept, error)) return false;
    bool done = false;
    try {
        done = work();
    } catch (...) {
        record.bPutBack(kept, nullptr);
        throw;
    }
    return record.bPutBack(kept, error) && done;
}

}  // namespace zdoldb
