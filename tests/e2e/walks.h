// Short ways to say what a browse has met.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/fixture.h"

namespace zdoldb::test {

// The values of `item` from the record on, with a blank between them. `reached` is the answer of the
// read that began the walk; `between` runs on each record, after its value is taken.
inline std::string Walk(Table& table, Browse browse, TextView item, bool reached,
                        Direction move = Direction::Next, const std::function<void()>& between = {}) {
    constexpr size_t kEndless = 4000;
    std::string met;
    for (; reached && met.size() < kEndless; reached = browse.Read(move)) {
        met += (met.empty() ? "" : " ") + table[item].ToString();
        if (between) between();
    }
    return met;
}

inline std::string Forwards(Table& table, Browse browse, TextView item,
                            const std::function<void()>& between = {}) {
    return Walk(table, browse, item, browse.First(), Direction::Next, between);
}

inline std::string Backwards(Table& table, Browse browse, TextView item,
                             const std::function<void()>& between = {}) {
    return Walk(table, browse, item, browse.Last(), Direction::Previous, between);
}

// The words of a walk, last first.
inline std::string Reversed(const std::string& walk) {
    std::vector<std::string> words;
    for (size_t start = 0; start <= walk.size();) {
        const size_t end = std::min(walk.find(' ', start), walk.size());
        words.push_back(walk.substr(start, end - start));
        start = end + 1;
    }
    std::string reversed;
    for (auto word = words.rbegin(); word != words.rend(); ++word)
        reversed += (reversed.empty() ? "" : " ") + *word;
    return reversed;
}

// A transaction's end takes every browse's result away, so that its next move has to seek.
inline std::function<void()> Committing(Connection& connection) {
    return [&connection] {
        connection.Begin();
        connection.Commit();
    };
}

}  // namespace zdoldb::test
