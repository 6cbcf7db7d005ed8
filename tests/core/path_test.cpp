/*
 * Checks how a path is split into directory and extension, and from which length a Windows path is
 * given the long-path prefix.
 */
#include "core/path.h"

#include <gtest/gtest.h>

#include <string>

namespace zdoldb {
namespace {

TEST(Path, SplitsAfterTheRootAndAtTheFirstDot) {
    // A name of 257 characters before its dot gives neither part, although `.txt` is there.
    const std::u16string tooLong = std::u16string(257, u'a') + u".txt";
    const struct {
        TextView path, directory, extension;
    } kCases[] = {
        {uR"(C:\dir\sub\file.txt)", uR"(\dir\sub\)", u".txt"},
        {u"C:file.txt", u"", u".txt"},
        {uR"(\\srv\share\a.b)", uR"(\)", u".b"},
        {u"//srv/share.x", u"", u""},
        {u"dir.d/archive.tar.gz", u"dir.d/", u".tar.gz"},
        {u"name", u"", u""},
        {u"", u"", u""},
        {tooLong, u"", u""},
    };
    // The directory starts after the root, which for a share is `\\srv\share`. A dot in a
    // directory, as in `dir.d/`, does not start the extension.
    for (const auto& c : kCases) {
        EXPECT_EQ(SplitPath(c.path).directory, c.directory);
        EXPECT_EQ(pszPathExtension(c.path), c.extension);
    }
}

TEST(Path, OnlyALongOneOfWindowsGetsThePrefix) {
    const struct {
        TextView start;
        size_t length;
        PathKind kind;
        TextView newStart;
    } kCases[] = {
        {uR"(C:\)", 260, PathKind::File, uR"(C:\)"},
        {uR"(C:\)", 261, PathKind::File, uR"(\\?\C:\)"},
        {uR"(C:\)", 248, PathKind::Directory, uR"(\\?\C:\)"},
        {uR"(\\?\C:\)", 300, PathKind::File, uR"(\\?\C:\)"},
        {uR"(\\server\share\)", 300, PathKind::File, uR"(\\?\UNC\server\share\)"},
        {u"/home/", 300, PathKind::File, u"/home/"},
    };
    for (const auto& c : kCases) {
        // Fills the path up to exactly `length`: a file keeps its form at 260 and changes at 261,
        // a directory has already changed at 248.
        const CNatString name(c.length - c.start.size(), u'n');
        EXPECT_EQ(LongPathForm(c.start + name, c.kind).view(), (c.newStart + name).view());
    }
}

}  // namespace
}  // namespace zdoldb
