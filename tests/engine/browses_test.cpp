#include "engine/file/browses.h"

#include <iterator>

#include "tests/engine/test_file.h"

namespace zdoldb {
namespace {

// A browse is found under its name as the runtime spells it in any case, and under its new name alone.
TEST(Browses, FindsEachBrowseUnderItsOneName) {
    TestFile file(DbmsKind::Generic);
    CNatBrowses browses;
    CNatBrowse& byName = browses.GetOrCreate(u"Name", *file);
    EXPECT_EQ(&browses.GetOrCreate(u"NAME", *file), &byName);
    EXPECT_EQ(browses.pCurrent(), nullptr);

    CNatBrowse& chosen = browses.Choose(u"city", {}, *file);
    EXPECT_EQ(browses.pCurrent(), &chosen);
    browses.Rename(chosen, u"Town");
    EXPECT_EQ(browses.pFind(u"city"), nullptr);
    EXPECT_EQ(browses.pFind(u"town"), &chosen);
    EXPECT_EQ(browses.pFind(u"name"), &byName);
    EXPECT_EQ(chosen.pszGetName().view(), TextView(u"Town"));
    EXPECT_EQ(std::distance(browses.begin(), browses.end()), 2);

    browses.Clear();
    EXPECT_TRUE(browses.bIsEmpty());
    EXPECT_EQ(browses.pCurrent(), nullptr);
    EXPECT_EQ(browses.pFind(u"town"), nullptr);
}

}  // namespace
}  // namespace zdoldb
