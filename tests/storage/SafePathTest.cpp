/*
 * Checks the rules that keep a relative name inside a root folder. isSafeRelative judges the name
 * alone, and join applies the same verdict, giving the joined path or nullopt. isReservedName is a
 * separate question, about names that belong to the writable folder's own files.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/SafePath.h"

namespace {

TEST(SafePath, PlainRelativeNamesJoinUnderTheRoot) {
    // Dots are refused only as a whole path component, so "..a" and "a.." pass. A colon is refused
    // after a single leading letter, as in a drive name, so "ab:c" and "1:x" pass.
    const std::string accepted[] = {"a.txt",     "ZQ/Image/avatar/1001.png", "a/b/c", "..a", "a..",
                                    ".hidden/x", "name with blanks.txt",     "ab:c",  "1:x"};
    for (const std::string& name : accepted) {
        EXPECT_TRUE(SafePath::isSafeRelative(name)) << name;
        EXPECT_EQ(SafePath::join("/root", name), "/root/" + name) << name;
    }
    // A root that already ends in a slash does not get a second one.
    EXPECT_EQ(SafePath::join("/root/", "a"), "/root/a");
}

TEST(SafePath, NamesThatCouldLeaveTheRootOrReadDifferentlyAreRefused) {
    // The last two strings pass their length, 10, because a plain literal would end at the NUL and
    // test only "a" or "a.txt".
    const std::string refused[] = {"",
                                   "/etc/passwd",
                                   "../escape.txt",
                                   "a/../../escape.txt",
                                   "a/..",
                                   "..",
                                   ".",
                                   "./a",
                                   "a/./b",
                                   "a//b",
                                   "a/",
                                   "a\\b",
                                   "..\\escape.txt",
                                   "C:escape.txt",
                                   "c:/escape.txt",
                                   "Z:\\escape.txt",
                                   std::string("a\0/../../b", 10),
                                   std::string("a.txt\0.png", 10)};
    for (const std::string& name : refused) {
        EXPECT_FALSE(SafePath::isSafeRelative(name)) << name;
        EXPECT_EQ(SafePath::join("/root", name), std::nullopt) << name;
    }
}

TEST(SafePath, EmptyRootIsRefusedRatherThanMadeRelativeToTheWorkingFolder) {
    EXPECT_EQ(SafePath::join("", "a.txt"), std::nullopt);
}

TEST(SafePath, TheWritableFoldersOwnFilesAndWhatLiesBelowThemAreReserved) {
    const std::string reserved[] = {"ZQ/ZQUserGameData.xml", "ZQ/ZQUserGameData.xml/x", "UserDefault.xml",
                                    "UserDefault.xml/a", ".secrets", ".secrets/secret.key", ".secrets/secrets"};
    for (const std::string& name : reserved) EXPECT_TRUE(SafePath::isReservedName(name)) << name;
    // A reserved name matches whole and case-sensitively from the start of the path, either alone
    // or followed by a slash. So "UserDefault.xml2" and "a/.secrets" are free, and so is the
    // parent folder "ZQ".
    const std::string free[] = {"ZQ/ZQUserGameData.xml.corrupt", "ZQ/ZQUserGameData.xm", "ZQ/Image/a.png",
                                "UserDefault.xml2", ".secretsx/a", "a/.secrets", "ZQ", "zq/ZQUserGameData.xml"};
    for (const std::string& name : free) EXPECT_FALSE(SafePath::isReservedName(name)) << name;
}

}  // namespace
