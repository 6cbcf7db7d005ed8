// The types of columns and of expressions.
#pragma once

#include "host/query/syntax.h"

namespace zdoldb::host {

inline constexpr ItemShape kIntegerShape{HostItemType::Int64, sizeof(int64_t)};
inline constexpr ItemShape kRealShape{HostItemType::Double, sizeof(double)};
inline constexpr ItemShape kTextShape{HostItemType::UnicodeText, 256 * sizeof(char16_t)};

ItemShape ShapeOf(const IItemDesc& item);

// What an operator, a function or a value gives, once its arguments have their own shapes. A function
// that the stand-in does not know is of unknown type.
ItemShape ShapeOf(const Node& node);

}  // namespace zdoldb::host
