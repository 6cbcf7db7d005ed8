/*
 * Derives every column of a sample row from its id alone, so rows can be made again at will
 * instead of being stored. MakeRows builds a run of such rows, ScatteredIds picks ids to look for,
 * and SumOf reduces rows in memory to a total that can be compared with another.
 */
#include "bench/sample_table.h"

#include <iterator>

namespace zdoldb::bench {
namespace {

constexpr const char* kCities[] = {"Lyon",    "Marseille", "Saint-Etienne", "Toulouse", "Clermont-Ferrand",
                                   "Rennes",  "Bordeaux",  "Strasbourg",    "Lille",    "Aix-en-Provence",
                                   "Limoges", "Grenoble",  "Montpellier"};

// Maps the numbers one to one, and leaves no two neighbours together.
uint32_t nScatter(uint32_t number) {
    constexpr uint32_t kGoldenRatio = 0x9E3779B1;
    // An odd factor and a rotation can both be undone in 32 bits, so no two numbers meet. The
    // names differ from each other only because of this.
    return std::rotl(number * kGoldenRatio, 16) * kGoldenRatio;
}

SampleRow MakeRow(int32_t id) {
    constexpr uint32_t kQuantities = 1000;
    constexpr int64_t kBigStep = 10'000'000'019;
    constexpr uint32_t kPrices = 40'000;
    constexpr double kPriceStep = 0.25;  // exact in binary and in decimal

    // If this were 40'003, the quantity would be 3, the price 3 * 0.25 = 0.75, and the city the
    // one at index 2, Saint-Etienne.
    const uint32_t random = nScatter(id);
    return {id,
            static_cast<int32_t>(random % kQuantities),
            id * kBigStep,
            random % kPrices * kPriceStep,
            "Customer " + std::to_string(random),
            kCities[random % std::size(kCities)]};
}

}  // namespace

SampleRows MakeRows(int32_t firstId, int32_t count) {
    SampleRows rows;
    rows.reserve(count);
    for (int32_t id = firstId; id < firstId + count; ++id) rows.push_back(MakeRow(id));
    return rows;
}

std::vector<int32_t> ScatteredIds(int32_t count, int32_t rows) {
    std::vector<int32_t> ids;
    // The remainder can repeat an id, and `rows` must be above 0. As 0 scatters to 0, the first id
    // is 1.
    for (int32_t i = 0; i < count; ++i) ids.push_back(static_cast<int32_t>(nScatter(i) % rows) + 1);
    return ids;
}

Sum SumOf(const SampleRows& rows) {
    Sum sum;
    for (const SampleRow& row : rows) {
        sum.AddInteger(row.id + row.qty + row.big);
        sum.AddReal(row.price);
        // A string does not deduce a string_view's character type, so it is named. "Lyon" adds 4 +
        // 76 + 110 = 190.
        sum.AddText<char>(row.name);
        sum.AddText<char>(row.city);
    }
    return sum;
}

}  // namespace zdoldb::bench
