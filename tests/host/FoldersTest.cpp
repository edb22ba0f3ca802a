/*
 * Checks the folder helpers against a real temporary directory tree. The emptying tests build
 * files below a root of their own, call emptyFolder and then look at both the returned status and
 * what is left on disk. Two tests change HOME or XDG_DATA_HOME, which belong to the whole process,
 * so they save the old values first and put them back at the end.
 */
#include "host/Folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/TempFolder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class FoldersTest : public ::testing::Test {
 protected:
    // Makes the parent folders first, because an ofstream does not create them and would fail
    // without a word.
    static void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    testing_support::TempFolder folder_{"zq-folders"};
    // Initialised from folder_, so it has to stay declared after it.
    const fs::path root_ = folder_.path();
};

TEST_F(FoldersTest, EmptyingDeletesEverythingInsideButNothingALinkPointsAt) {
    fs::path writable = root_ / "writable";
    fs::path outside = root_ / "outside";
    touch(writable / "ZQ" / "data" / "a.xml");
    touch(writable / ".cache" / "b");
    touch(outside / "keep.txt");
    // The link sits inside the emptied folder. Following it would delete keep.txt, which lies
    // outside.
    fs::create_directory_symlink(outside, writable / "link");

    const engine::Status emptied = emptyFolder(writable.string());
    ASSERT_TRUE(emptied.ok()) << emptied.reason();
    EXPECT_TRUE(fs::is_directory(writable));
    EXPECT_TRUE(fs::is_empty(writable));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(FoldersTest, EmptyingAMissingFolderCreatesIt) {
    const engine::Status emptied = emptyFolder((root_ / "new" / "deep").string());
    ASSERT_TRUE(emptied.ok()) << emptied.reason();
    EXPECT_TRUE(fs::is_directory(root_ / "new" / "deep"));
}

TEST_F(FoldersTest, TheRootAndTheHomeFolderAreNeverEmptied) {
    fs::path home = root_ / "home";
    touch(home / "precious");
    const char* oldHome = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. Later oldHome serves
    // just to tell an unset variable from an empty one.
    std::string saved = oldHome ? oldHome : "";
    ::setenv("HOME", home.c_str(), 1);
    // Different spellings of the root and of the home folder: a plain string comparison would let
    // "/tmp/.." or "home/../home" through.
    for (std::string spelled :
         {std::string("/"), std::string("//"), std::string("/tmp/.."), home.string(), home.string() + "/",
          home.string() + "/./", (home / ".." / "home").string()}) {
        const engine::Status emptied = emptyFolder(spelled);
        EXPECT_FALSE(emptied.ok()) << spelled;
        EXPECT_NE(emptied.reason().find("refusing"), std::string::npos) << spelled << ": " << emptied.reason();
    }
    EXPECT_TRUE(fs::exists(home / "precious"));
    if (oldHome)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST_F(FoldersTest, AFileInPlaceOfTheFolderIsAnError) {
    touch(root_ / "file");
    const engine::Status emptied = emptyFolder((root_ / "file").string());
    EXPECT_FALSE(emptied.ok());
    EXPECT_NE(emptied.reason().find("is not a folder"), std::string::npos) << emptied.reason();
    EXPECT_TRUE(fs::exists(root_ / "file"));
}

TEST(Folders, DefaultWritableFolderFollowsTheDataDirectory) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    std::string error;
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    // An absolute XDG_DATA_HOME is used as it is. The relative one below is passed over, and the
    // path is built from HOME.
    EXPECT_EQ(defaultWritableFolder(error), "/data/home/zq-host/");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/h", 1);
    EXPECT_EQ(defaultWritableFolder(error), "/h/.local/share/zq-host/");
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    // Repeated slashes at the end collapse into one before the subfolder is added.
    EXPECT_EQ(cachesFolderFor("/w//"), "/w/.cache/");
    EXPECT_EQ(secretsFolderFor("/w//"), "/w/.secrets/");
}

}  // namespace
}  // namespace host
