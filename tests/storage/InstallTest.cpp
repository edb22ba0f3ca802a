/*
 * Runs the data install against a temporary tree of packaged assets and a writable folder. A stamp
 * file decides whether initializeData copies the listed files; a full step then extracts the
 * resource archive, blanks it and writes the stamp, in that order. The same counters serve copying
 * and extraction, and the progress value is derived from them. Further tests cover the single file
 * operations and existence probes that work on the same folders.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "StorageTestSupport.h"
#include "platform/BuildSettings.h"
#include "platform/CCWriteableFileSystem.h"
#include "tools/ZipBuilder.h"

namespace {

using storage_test::exists;
using storage_test::isFolder;
using storage_test::listTree;
using storage_test::readFile;
using storage_test::RootsGuard;
using storage_test::TempFolder;
using storage_test::writeFile;

// Packaged assets with a file list of three entries and the resource archive they name.
class Install : public ::testing::Test {
 protected:
    // The list and archive carry the "en" suffix because that locale applies until a test sets
    // another. The archive has four entries, two of them files, which the extraction counts below
    // rely on.
    Install() : roots_(dir_) {
        writeFile(asset("filelist_en.txt"), "./a.txt\n./ZQ/Image/b.png\n./Resources_en.zip\n");
        writeFile(asset("a.txt"), "asset a");
        writeFile(asset("ZQ/Image/b.png"), "asset b");
        tools::ZipBuilder zip;
        zip.folder("ZQ/").folder("ZQ/en/").file("ZQ/en/strings.xml", "<String/>").file("ZQ/data.xml", "<d/>");
        zip.write(asset("Resources_en.zip"));
    }

    std::string asset(const std::string& name) const { return dir_ / ("assets/" + name); }
    // Without a name this gives the writable root with its trailing slash, so callers can append a
    // file name directly.
    std::string writable(const std::string& name = "") const { return dir_ / ("writable/" + name); }
    std::string assetsRoot() const { return dir_ / "assets/"; }

    // True means that a full copy ran, false that the stamp was current and nothing was copied.
    bool install() { return CCWriteableFileSystem::initializeData(assetsRoot(), writable()); }

    TempFolder dir_;
    RootsGuard roots_;
};

TEST_F(Install, WithoutStampEverythingIsCopiedAndFoldersAreMade) {
    EXPECT_TRUE(install());
    EXPECT_EQ(CCWriteableFileSystem::maximumCount(), 3);
    EXPECT_EQ(CCWriteableFileSystem::currentCount(), 3);
    // Three of three list lines are done, and 3 / 3 gives 1.
    EXPECT_FLOAT_EQ(CCWriteableFileSystem::getProgress(), 1.0f);
    EXPECT_EQ(readFile(writable("a.txt")), "asset a");
    EXPECT_TRUE(isFolder(writable("ZQ/Image")));
    EXPECT_EQ(readFile(writable("ZQ/Image/b.png")), "asset b");
    // The copy treats the archive as an ordinary file. Its entries appear only after a separate
    // call to ExtractZip.
    EXPECT_EQ(readFile(writable("Resources_en.zip")), readFile(asset("Resources_en.zip")));
}

TEST_F(Install, StampDecidesWhetherTheCopyRuns) {
    struct Case {
        std::string stamp;
        bool copies;
    };
    // The last stamp is long: the whole file counts, not just its start.
    const Case cases[] = {
        {"18010820", false}, {"18010821", false},   {"99999999999999999999", false},
        {"18010819", true},  {"17000000", true},    {"", true},
        {"garbage", true},   {"18010820\n", false}, {std::string(300, ' ') + "18010820", false}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(writable());
        writeFile(writable("copycomplete.txt"), c.stamp);
        // This text tells the outcomes apart: it survives a skipped copy and is replaced by a full
        // one.
        writeFile(writable("a.txt"), "older copy");
        EXPECT_EQ(install(), c.copies) << c.stamp;
        // A full copy overwrites what is there; a current install leaves it alone.
        EXPECT_EQ(readFile(writable("a.txt")), c.copies ? "asset a" : "older copy") << c.stamp;
        EXPECT_EQ(exists(writable("ZQ/Image/b.png")), c.copies) << c.stamp;
        EXPECT_FLOAT_EQ(CCWriteableFileSystem::getProgress(), 1.0f) << c.stamp;
    }
}

TEST_F(Install, CopyOutsideAFullInstallKeepsExistingFiles) {
    writeFile(writable("copycomplete.txt"), "18010820");
    // This call finds a current stamp, so no full install is under way and copyfile must not
    // overwrite.
    ASSERT_FALSE(install());
    writeFile(writable("a.txt"), "kept");
    // False here means that the file was already there and was left alone. The next copy has no
    // existing target and goes through.
    EXPECT_FALSE(CCWriteableFileSystem::copyfile(assetsRoot(), writable(), "./a.txt"));
    EXPECT_EQ(readFile(writable("a.txt")), "kept");
    EXPECT_TRUE(CCWriteableFileSystem::copyfile(assetsRoot(), writable(), "./ZQ/Image/b.png"));
    EXPECT_EQ(readFile(writable("ZQ/Image/b.png")), "asset b");
}

TEST_F(Install, MissingFileListCopiesNothingAndStillAnswersTrue) {
    ::remove(asset("filelist_en.txt").c_str());
    EXPECT_TRUE(install());
    EXPECT_EQ(CCWriteableFileSystem::maximumCount(), 0);
    // With no lines the counts are 0 of 0. The progress must then be 0, not the result of a
    // division by zero.
    EXPECT_FLOAT_EQ(CCWriteableFileSystem::getProgress(), 0.0f);
    EXPECT_TRUE(listTree(writable()).empty());
}

TEST_F(Install, UnreadableSourceIsSkippedAndTheCopyGoesOn) {
    // Three of the five lines cannot be copied: one has no source, "./ZQ" is a folder and "." is
    // the assets root itself.
    writeFile(asset("filelist_en.txt"), "./missing.txt\n./a.txt\n./ZQ\n.\n./ZQ/Image/b.png");
    EXPECT_TRUE(install());
    EXPECT_EQ(CCWriteableFileSystem::maximumCount(), 5);  // the last line lacks its LF but counts
    // Skipped lines count as done, so the progress still reaches its end although only two files
    // were written.
    EXPECT_EQ(CCWriteableFileSystem::currentCount(), 5);
    EXPECT_EQ(listTree(writable()), (std::set<std::string>{"a.txt", "ZQ/", "ZQ/Image/", "ZQ/Image/b.png"}));
}

TEST_F(Install, FileListAndArchiveFollowTheLocale) {
    CCWriteableFileSystem::setLocale("ko");
    EXPECT_EQ(CCWriteableFileSystem::getResourceFile(), "Resources_ko.zip");
    // This list has one line against three in the English one, which is still there. A maximum of
    // 1 therefore shows which list was read.
    writeFile(asset("filelist_ko.txt"), "./a.txt\n");
    EXPECT_TRUE(install());
    EXPECT_EQ(CCWriteableFileSystem::maximumCount(), 1);
    EXPECT_EQ(listTree(writable()), (std::set<std::string>{"a.txt"}));
}

TEST_F(Install, FullSequenceInstallsOnceAndStampsTheVersion) {
    ASSERT_TRUE(install());
    const std::string archive = writable() + CCWriteableFileSystem::getResourceFile();
    ASSERT_TRUE(CCWriteableFileSystem::ExtractZip(archive, writable()));
    // Extraction starts the counts anew: two files out of four entries, in place of the three of
    // three left by the copy.
    EXPECT_EQ(CCWriteableFileSystem::currentCount(), 2);
    EXPECT_EQ(CCWriteableFileSystem::maximumCount(), 4);
    // Blanking comes after extraction because it destroys the archive's content.
    EXPECT_TRUE(CCWriteableFileSystem::delFile(archive));
    EXPECT_TRUE(CCWriteableFileSystem::finalizeStep());
    EXPECT_EQ(readFile(writable("copycomplete.txt")), "18010820");
    EXPECT_EQ(readFile(writable("ZQ/en/strings.xml")), "<String/>");
    EXPECT_EQ(readFile(archive), "this file has delete");

    // The stamp just written makes the second install a no-op. The progress reads 1 again, though
    // the extraction had left its counts at 2 of 4.
    EXPECT_FALSE(install());
    EXPECT_FLOAT_EQ(CCWriteableFileSystem::getProgress(), 1.0f);
}

TEST_F(Install, DataVersionSettingIsTheStampComparedAndWritten) {
    // The settings are shared by the whole process. The destructor also resets them when an ASSERT
    // leaves the test early.
    struct SettingsGuard {
        ~SettingsGuard() { BuildSettings::instance().resetToDefaults(); }
    } guard;
    ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kDataVersion, "18020000"));
    EXPECT_EQ(CCWriteableFileSystem::strVersion(), "18020000");

    // An install stamped with the default version is older than this build's data.
    writeFile(writable("copycomplete.txt"), "18010820");
    // 18010820 is below 18020000, so the copy runs. Under the default version the same stamp would
    // have been current.
    ASSERT_TRUE(install());
    ASSERT_TRUE(
        CCWriteableFileSystem::ExtractZip(writable() + CCWriteableFileSystem::getResourceFile(), writable()));
    ASSERT_TRUE(CCWriteableFileSystem::finalizeStep());
    EXPECT_EQ(readFile(writable("copycomplete.txt")), "18020000");
    EXPECT_FALSE(install());

    BuildSettings::instance().resetToDefaults();
    EXPECT_EQ(CCWriteableFileSystem::strVersion(), "18010820");
}

TEST_F(Install, ProgressCountersReadDuringAnInstallOnAWorkerThreadStayInRange) {
    std::string list;
    for (int i = 0; i < 60; ++i) {
        // The files spread over six folders, f0 to f5, so the worker also creates folders as it
        // copies. File 59 lands in f5, as 59 % 6 is 5, and is filled with "h", as 59 % 26 is 7.
        std::string name = "ZQ/f" + std::to_string(i % 6) + "/file" + std::to_string(i) + ".txt";
        writeFile(asset(name), std::string(200, 'a' + i % 26));
        list += "./" + name + "\n";
    }
    list += "./Resources_en.zip\n";
    writeFile(asset("filelist_en.txt"), list);

    std::atomic<bool> done{false};
    // A plain bool is enough: the worker writes it and this thread reads it only after join(),
    // which orders the two.
    bool extracted = false;
    std::thread installer([&] {
        if (CCWriteableFileSystem::initializeData(assetsRoot(), writable())) {
            extracted = CCWriteableFileSystem::ExtractZip(
                writable() + CCWriteableFileSystem::getResourceFile(), writable());
            // The test reads the outcome from the files the step leaves.
            static_cast<void>(
                CCWriteableFileSystem::delFile(writable() + CCWriteableFileSystem::getResourceFile()));
            static_cast<void>(CCWriteableFileSystem::finalizeStep());
        }
        // Set on both paths, so the polling loop ends even when initializeData returns false.
        done.store(true);
    });
    int polls = 0;
    while (!done.load()) {
        float p = CCWriteableFileSystem::getProgress();
        // Only the range is checked, not steady growth, because the progress can fall back when
        // extraction resets the counts.
        ASSERT_GE(p, 0.0f);
        ASSERT_LE(p, 1.0f);
        ++polls;
        std::this_thread::yield();
    }
    installer.join();
    EXPECT_GT(polls, 0);
    EXPECT_TRUE(extracted);
    EXPECT_EQ(readFile(writable("copycomplete.txt")), "18010820");
    EXPECT_EQ(readFile(writable("ZQ/f5/file59.txt")), std::string(200, 'a' + 59 % 26));
}

TEST(FileStore, MkdirRecurCreatesOnlyWhatIsMissing) {
    TempFolder dir;
    ASSERT_TRUE(CCWriteableFileSystem::mkdir_recur(dir.path(), 0755));
    ASSERT_TRUE(CCWriteableFileSystem::mkdir_recur(dir / "one", 0755));
    struct stat before {};
    ::stat((dir / "one").c_str(), &before);
    EXPECT_TRUE(CCWriteableFileSystem::mkdir_recur(dir / "one/two/three", 0700));
    EXPECT_TRUE(isFolder(dir / "one/two"));
    EXPECT_TRUE(isFolder(dir / "one/two/three"));
    struct stat three {};
    ::stat((dir / "one/two/three").c_str(), &three);
    // The mask drops the file type bits. 0700 has no group or other bits, so a usual umask leaves
    // it unchanged.
    EXPECT_EQ(three.st_mode & 0777, 0700u);
    EXPECT_TRUE(CCWriteableFileSystem::mkdir_recur(dir / "one/two/three/", 0755));
    writeFile(dir / "file", "x");
    // A file stands where a folder is needed. The call must fail and leave it, as the listing
    // below confirms.
    EXPECT_FALSE(CCWriteableFileSystem::mkdir_recur(dir / "file/sub", 0755));
    EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"file", "one/", "one/two/", "one/two/three/"}));
}

TEST(FileStore, DelFileLeavesExactlyTheMarker) {
    TempFolder dir;
    writeFile(dir / "archive.zip", std::string(100000, 'z'));
    EXPECT_TRUE(CCWriteableFileSystem::delFile(dir / "archive.zip"));
    // The whole 100000 bytes are gone, so the file is cut to the marker's length and not merely
    // overwritten at its start.
    EXPECT_EQ(readFile(dir / "archive.zip"), "this file has delete");
    // Blanking does not create missing folders, and the next line checks that not even the first
    // one appeared.
    EXPECT_FALSE(CCWriteableFileSystem::delFile(dir / "no/such/folder/archive.zip"));
    EXPECT_FALSE(exists(dir / "no"));
}

TEST(FileStore, ProbesLookBelowTheirRootsAndRefuseEscapingNames) {
    TempFolder dir;
    RootsGuard roots(dir);
    CCWriteableFileSystem::setLocale("ja");
    writeFile(dir / "writable/ZQ/Image/avatar/1001.png", "card");
    writeFile(dir / "writable/ZQ/Image/item.png", "item");
    writeFile(dir / "writable/ZQ/ja/Image/title.png", "title");
    writeFile(dir / "writable/ZQ/ZQUserGameData.xml", "<x/>");
    writeFile(dir / "caches/ZQ/cached.xml", "<x/>");
    // This file lies one level above the avatar folder, where "../secret.png" would lead. The
    // probe's refusal is thus due to the name and not to a missing file.
    writeFile(dir / "writable/ZQ/Image/secret.png", "not a card");

    EXPECT_TRUE(CCWriteableFileSystem::isCardFileExist("1001.png"));
    EXPECT_FALSE(CCWriteableFileSystem::isCardFileExist("1002.png"));
    EXPECT_FALSE(CCWriteableFileSystem::isCardFileExist("../secret.png"));
    EXPECT_TRUE(CCWriteableFileSystem::isCardFileExist2("ZQ/Image/item.png"));
    // The same probe takes a full path as well as one relative to the writable root. The ".." form
    // on the next line also leads to an existing file but is refused.
    EXPECT_TRUE(CCWriteableFileSystem::isCardFileExist2(dir / "writable/ZQ/Image/item.png"));
    EXPECT_FALSE(CCWriteableFileSystem::isCardFileExist2("../writable/ZQ/Image/item.png"));
    EXPECT_TRUE(CCWriteableFileSystem::isImageFileExist("item.png"));
    EXPECT_TRUE(CCWriteableFileSystem::isLocaleImageFileExist("title.png"));
    EXPECT_FALSE(CCWriteableFileSystem::isLocaleImageFileExist("item.png"));
    EXPECT_TRUE(CCWriteableFileSystem::isUserDataFileExist("ZQUserGameData.xml"));
    // Each probe sees its own root only: "cached.xml" exists below the caches folder, the other
    // file below the writable one.
    EXPECT_FALSE(CCWriteableFileSystem::isUserDataFileExist("cached.xml"));
    EXPECT_TRUE(CCWriteableFileSystem::isCachesUserDataFileExist("cached.xml"));
    EXPECT_FALSE(CCWriteableFileSystem::isCachesUserDataFileExist("ZQUserGameData.xml"));
    // Both of these probes test for existence and not for kind: FileExists accepts a folder, and
    // DirectoryExists accepts a file.
    EXPECT_TRUE(CCWriteableFileSystem::FileExists(dir / "writable/ZQ"));
    EXPECT_TRUE(CCWriteableFileSystem::DirectoryExists(dir / "writable/ZQ/Image/item.png"));
    EXPECT_FALSE(CCWriteableFileSystem::FileExists(dir / "nothing"));
}

}  // namespace
