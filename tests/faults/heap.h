// The program's own operator new, which counts the blocks that are live and can refuse the n-th request,
// as a full heap would. It serves the library and everything else in the program alike.
#pragma once

#include <cstdint>

namespace zdoldb::test::heap {

// False in a build under a sanitizer, which brings an operator new of its own.
bool bIsCounting();

// The blocks that operator new has given and operator delete has not taken back.
int64_t nLiveBlocks();

// The requests since the program started.
int64_t nRequests();

// Refuses the n-th request from now, once: 1 is the next, and 0 refuses none.
void FailRequest(int64_t n);

// Whether the request that was armed has not come yet.
bool bIsPending();

}  // namespace zdoldb::test::heap
