// The system's sources of chance.
#pragma once

#include <cstdint>
#include <span>

namespace zdoldb {

// From the system's cryptographic generator. Answers false when it has none that works.
bool bFillSystemRandom(std::span<uint8_t> out);

uint32_t nCurrentProcessId();

}  // namespace zdoldb
