/*
 * Checks how enum and set column types are parsed and what rank the parsed list gives a value. A
 * type must parse before ranks can be asked of it, and a malformed or different type gives no list
 * at all.
 */
#include "engine/record/listed_values.h"

#include <gtest/gtest.h>

namespace zdoldb {
namespace {

TEST(ListedValues, RanksAValueAsTheDatabaseOrdersIt) {
    // An enum ranks by position from 1, a set by adding one bit per member: 'a,c' is 1 + 4 = 5.
    // The empty value ranks 0, and an unlisted one has no rank.
    const struct {
        std::u16string type;
        std::u16string value;
        std::optional<int64_t> rank;
    } kCases[] = {
        {u"enum('G','PG','PG-13','R','NC-17')", u"NC-17", 5},
        {u"enum('G','PG','PG-13','R','NC-17')", u"G", 1},
        {u"enum('G','PG','PG-13','R','NC-17')", u"pg", 2},
        {u"enum('G','PG','PG-13','R','NC-17')", u"", 0},
        {u"enum('G','PG','PG-13','R','NC-17')", u"X", std::nullopt},
        {u"ENUM('it''s','a,b')", u"a,b", 2},
        {u"enum('it''s','a,b')", u"it's", 1},
        {u"set('a','b','c')", u"a,c", 5},
        {u"set('a','b','c')", u"c", 4},
        {u"set('a','b','c')", u"", 0},
        {u"set('a','b','c')", u"a,d", std::nullopt},
    };
    for (const auto& test : kCases) {
        const std::optional<CNatListedValues> listed = CNatListedValues::Parse(test.type);
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->nRankOf(test.value), test.rank);
    }
}

TEST(ListedValues, TakesNoOtherType) {
    for (const TextView type :
         {u"varchar(9)", u"enum(", u"enum('a'", u"enum('a')x", u"enum(a)", u"set('a',)"}) {
        EXPECT_FALSE(CNatListedValues::Parse(type));
    }
}

}  // namespace
}  // namespace zdoldb
