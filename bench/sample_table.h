// The table that every workload runs on, and the sum by which two ways of reading it are compared.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zdoldb::bench {

// Names are all different and in no order. Cities are few, so each is shared by very many rows.
struct SampleRow {
    int32_t id;
    int32_t qty;
    int64_t big;
    double price;
    std::string name;
    std::string city;
};
using SampleRows = std::vector<SampleRow>;

inline constexpr const char* kCreateTable =
    "CREATE TABLE t (id INTEGER PRIMARY KEY, qty INTEGER, big BIGINT, price DOUBLE,"
    " name VARCHAR(40), city VARCHAR(40))";

// The rows from `firstId` on. An id always gives the same row.
SampleRows MakeRows(int32_t firstId, int32_t count);

// Ids from 1 to `rows`, in no order.
std::vector<int32_t> ScatteredIds(int32_t count, int32_t rows);

// Takes in every value, and next to no time. The order of the values does not count.
class Sum {
public:
    void AddInteger(int64_t number) { m_total += static_cast<uint64_t>(number); }
    void AddReal(double number) { AddInteger(std::bit_cast<int64_t>(number)); }

    template <class Char>
    void AddText(std::basic_string_view<Char> text) {
        if (!text.empty()) AddInteger(std::ssize(text) + text.front() + text.back());
    }

    friend bool operator==(const Sum&, const Sum&) = default;

private:
    uint64_t m_total = 0;
};

Sum SumOf(const SampleRows& rows);

}  // namespace zdoldb::bench
