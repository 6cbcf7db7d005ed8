// The ADO types that can hold an item, for a provider to choose from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/ado.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

// The best comes first.
using CAdoTypeCandidates = std::span<const DataTypeEnum>;

// None for a type of which no column can be made.
CAdoTypeCandidates GetAdoTypeCandidates(ColumnType type);

struct DecimalDigits {
    uint32_t precision = 0;
    std::optional<uint32_t> scale = {};  // else the provider's default
};

// What a decimal column needs to hold the item's values.
DecimalDigits GetDecimalDigits(const IItemDesc& item);

}  // namespace zdoldb
