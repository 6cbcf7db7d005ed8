// What the runtime asks of a browse, and the directions in which it asks.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "values/position_state.h"
#include "zdoldb/base.h"
#include "zdoldb/table_options.h"

namespace zdoldb {

struct ReadRequest {
    TextView browse;
    Direction direction = Direction::First;
    int64_t count = 1;  // the rows to move over, or the ordinal from an end
    LockMode lock = LockMode::Unchanged;
    ReadOptions options = {};
};

struct SearchRequest {
    TextView item;  // also the name of the browse
    const CNatTypedValue& value;
    KeyMatch match = KeyMatch::Whole;
    Direction direction = Direction::First;  // or `Last`: which of the matching rows is reached
    LockMode lock = LockMode::Unchanged;
    ReadOptions options = {};
};

struct WriteRequest {
    Word row = 0;
    WriteOptions options = {};
    LockMode lock = LockMode::Unchanged;
};

// With these the rows are read straight from the provider, and not kept.
inline constexpr ReadOptions kWithoutRowCache = ReadOption::AnyCursor | ReadOption::ForwardOnly;

// With either of these the record's own identifier and UUIDs are written.
inline constexpr WriteOptions kOwnIdentifier = WriteOption::ForceIdentifier | WriteOption::FixIdentifier;

constexpr bool bIsFromEnd(Direction direction) {
    return direction == Direction::First || direction == Direction::Last;
}

// Whether rows are counted in the order of the browse.
constexpr bool bIsForward(Direction direction) {
    return direction == Direction::First || direction == Direction::Next;
}

// The read from an end, and the move, that count rows the same way as `direction`.
constexpr Direction nFromEnd(Direction direction) {
    return bIsForward(direction) ? Direction::First : Direction::Last;
}
constexpr Direction nAsMove(Direction direction) {
    return bIsForward(direction) ? Direction::Next : Direction::Previous;
}

constexpr Direction nOpposite(Direction direction) {
    const Direction move = bIsForward(direction) ? Direction::Previous : Direction::Next;
    return bIsFromEnd(direction) ? nFromEnd(move) : move;
}

}  // namespace zdoldb
