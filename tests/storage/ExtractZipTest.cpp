/*
 * Builds small archives, extracts them and compares the resulting folder tree, file contents and
 * progress counters with what each archive should leave. Extraction works entry by entry: it stops
 * at the first refused entry and keeps what earlier entries wrote. Later tests follow the outcome
 * into the install step, where a failed archive blocks both its own blanking and the version
 * stamp. The last two plant symbolic links in the writable folder and try writes and reads through
 * them. Counters, the size cap and recorded failures live outside the fixture, so tests that
 * depend on them set or restore them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <functional>

#include <unistd.h>

#include <set>
#include <string>

#include "StorageTestSupport.h"
#include "engine/AtomicFile.h"
#include "engine/FileSystem.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/ZipExtractor.h"
#include "tools/ZipBuilder.h"

namespace {

using storage_test::exists;
using storage_test::isFolder;
using storage_test::listTree;
using storage_test::readFile;
using storage_test::TempFolder;
using storage_test::writeFile;

// The archive lives in its own folder; the destination is the only thing in the sandbox, so
// anything written outside it shows in the sandbox's listing.
class ExtractZip : public ::testing::Test {
 protected:
    std::string zipPath() const { return archives_ / "archive.zip"; }
    std::string dest() const { return sandbox_ / "dest"; }

    // Writes the builder's archive and extracts it in one go. Tests that patch the archive's bytes
    // call write() and ExtractZip themselves, because this would write the unpatched archive
    // again.
    bool extract(const tools::ZipBuilder& zip) {
        EXPECT_TRUE(zip.write(zipPath()));
        return CCWriteableFileSystem::ExtractZip(zipPath(), dest());
    }
    // Paths are relative to the sandbox and folders end in "/", so the untouched sandbox gives an
    // empty set.
    std::set<std::string> sandboxListing() const { return listTree(sandbox_.path()); }

    TempFolder archives_;
    TempFolder sandbox_;
};

TEST_F(ExtractZip, GoodArchiveWritesFilesAndFoldersCountingFilesAgainstEntries) {
    tools::ZipBuilder zip;
    zip.folder("ZQ/")
        .folder("ZQ/Image/")
        .file("ZQ/Image/a.png", "png bytes")
        .file("ZQ/data/b.xml", "<b/>")  // its folder has no entry of its own
        .file("top.txt", std::string(100000, 'x'));
    ASSERT_TRUE(extract(zip));
    // Only files raise the current count, while the maximum counts each entry, here three files
    // and two folders. A complete extraction can therefore end at 3 of 5.
    EXPECT_EQ(CCWriteableFileSystem::currentCount(), 3);
    EXPECT_EQ(CCWriteableFileSystem::maximumCount(), 5);
    EXPECT_EQ(readFile(dest() + "/ZQ/Image/a.png"), "png bytes");
    EXPECT_EQ(readFile(dest() + "/ZQ/data/b.xml"), "<b/>");
    EXPECT_EQ(readFile(dest() + "/top.txt"), std::string(100000, 'x'));
    EXPECT_EQ(listTree(dest()), (std::set<std::string>{"ZQ/", "ZQ/Image/", "ZQ/Image/a.png", "ZQ/data/",
                                                       "ZQ/data/b.xml", "top.txt"}));
}

TEST_F(ExtractZip, FolderBitWithoutTrailingSlashAndDestinationWithSlashBothWork) {
    tools::ZipBuilder zip;
    // 0x10 is the DOS directory attribute. It alone must make this entry a folder, as the name
    // lacks the trailing slash that usually says so.
    zip.entry({"plain-folder", "", 0x10, 0, false}).file("plain-folder/f.txt", "f");
    ASSERT_TRUE(zip.write(zipPath()));
    ASSERT_TRUE(CCWriteableFileSystem::ExtractZip(zipPath(), dest() + "/"));
    EXPECT_TRUE(isFolder(dest() + "/plain-folder"));
    EXPECT_EQ(readFile(dest() + "/plain-folder/f.txt"), "f");
}

TEST_F(ExtractZip, HostileEntryNamesWriteNothingOutsideTheDestination) {
    // The absolute name points into the sandbox, so that a write to it would show in the listing
    // checked below.
    const std::string absolute = sandbox_ / "absolute.txt";
    const std::string names[] = {
        "../escape.txt",  "sub/../../escape.txt", absolute,   "C:/drive.txt", "C:drive.txt",
        "..\\escape.txt", "sub\\..\\..\\x.txt",   "./dot.txt"};
    for (const std::string& name : names) {
        // Each name starts without a destination; otherwise files from the previous round could
        // hide a missing or an extra write.
        std::filesystem::remove_all(dest());
        tools::ZipBuilder zip;
        // The entries around the bad name show where extraction stops: "before.txt" stays and
        // "after.txt" is never reached.
        zip.file("before.txt", "ok").file(name, "payload").file("after.txt", "never");
        EXPECT_FALSE(extract(zip)) << name;
        // No "dest/sub/" may appear either, so a name such as "sub/../../escape.txt" has to be
        // refused before its folders are made. "./dot.txt" is refused too, although it would
        // resolve to a place inside the destination.
        EXPECT_EQ(sandboxListing(), (std::set<std::string>{"dest/", "dest/before.txt"})) << name;
        EXPECT_FALSE(exists(archives_ / "escape.txt"));
        // The content is compared as well, so an unrelated file of that name in the shared
        // temporary folder does not fail the test.
        EXPECT_FALSE(exists("/tmp/escape.txt") && readFile("/tmp/escape.txt") == "payload");
    }
}

TEST_F(ExtractZip, EntryNameHoldingANulIsRefused) {
    tools::ZipBuilder zip;
    // "#" holds the place of the NUL, which is patched in afterwards. Both names are 9 bytes long,
    // so the lengths and offsets stored in the archive stay right.
    zip.file("before.txt", "ok").file("evil#.txt", "payload");
    ASSERT_TRUE(zip.write(zipPath()));
    ASSERT_TRUE(storage_test::replaceBytes(zipPath(), "evil#.txt", std::string("evil\0.txt", 9)));
    EXPECT_FALSE(CCWriteableFileSystem::ExtractZip(zipPath(), dest()));
    // A reader that ended the name at the NUL would have created a file called "evil"; the listing
    // rules that out.
    EXPECT_EQ(listTree(dest()), (std::set<std::string>{"before.txt"}));
}

TEST_F(ExtractZip, UnreadableArchivesFailWithoutWritingAnything) {
    tools::ZipBuilder zip;
    zip.file("a.txt", std::string(5000, 'a')).file("b.txt", "b");
    ASSERT_TRUE(zip.write(zipPath()));
    const std::string whole = *readFile(zipPath());
    // A zip ends with a record of at least 22 bytes that locates the entry directory. Cutting 10
    // bytes breaks that record, cutting half loses it, and the last body has only its signature
    // followed by plain text.
    const std::string bodies[] = {"", whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 10),
                                  "PK\5\6 not really an archive"};
    for (const std::string& body : bodies) {
        ASSERT_TRUE(storage_test::writeFile(zipPath(), body));
        EXPECT_FALSE(CCWriteableFileSystem::ExtractZip(zipPath(), dest())) << body.size();
        // The maximum must read 0 after an archive that cannot be opened, whatever an earlier
        // extraction left there.
        EXPECT_EQ(CCWriteableFileSystem::maximumCount(), 0);
        EXPECT_TRUE(sandboxListing().empty());
    }
    EXPECT_FALSE(CCWriteableFileSystem::ExtractZip(archives_ / "missing.zip", dest()));
}

TEST_F(ExtractZip, EntryKindsFollowTheDosBitsAndTheUnixMode) {
    struct Case {
        const char* what;
        tools::ZipBuilderEntry entry;
        bool accepted;
    };
    // The last number but one is the host system: 0 is DOS, 3 is Unix. Unix keeps its mode in the
    // upper 16 bits, so 0100644 << 16 is 0x81a40000 and its DOS bits are all clear. With host 3
    // the mode makes it a regular file; with host 0 only the low bits count, neither kind is set
    // and the entry is refused. 0x21 is archive plus read-only, 0x06 is hidden plus system.
    const Case cases[] = {
        {"DOS archive bit", {"f.txt", "x", 0x20, 0, false}, true},
        {"DOS archive bit with read-only", {"f.txt", "x", 0x21, 0, false}, true},
        {"neither bit, DOS host", {"f.txt", "x", 0x00, 0, false}, false},
        {"hidden and system only, DOS host", {"f.txt", "x", 0x06, 0, false}, false},
        {"Unix regular file", {"f.txt", "x", 0100644u << 16, 3, false}, true},
        {"Unix mode on a DOS host", {"f.txt", "x", 0100644u << 16, 0, false}, false},
        {"Unix symbolic link", {"f.txt", "/etc/passwd", 0120777u << 16, 3, false}, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dest());
        tools::ZipBuilder zip;
        zip.file("first.txt", "1").entry(c.entry).file("last.txt", "3");
        EXPECT_EQ(extract(zip), c.accepted) << c.what;
        EXPECT_EQ(exists(dest() + "/f.txt"), c.accepted) << c.what;
        EXPECT_EQ(exists(dest() + "/last.txt"), c.accepted) << c.what;
        // The extraction stops at the bad entry; what came before stays.
        EXPECT_EQ(readFile(dest() + "/first.txt"), "1") << c.what;
        // Accepted cases write first, f and last, which makes 3. Refused ones stop after first.txt
        // and stay at 1.
        EXPECT_EQ(CCWriteableFileSystem::currentCount(), c.accepted ? 3 : 1) << c.what;
    }
}

TEST_F(ExtractZip, EntryClaimingFourGigabytesIsRefusedBeforeWriting) {
    tools::ZipBuilder zip;
    zip.file("ok.txt", "ok").file("huge.bin", "tiny");
    ASSERT_TRUE(zip.write(zipPath()));
    // The entry now claims 4294967280 bytes while its body has 4. Since no "huge.bin" may appear,
    // the claimed size has to be judged before the output is created.
    ASSERT_TRUE(storage_test::patchClaimedSize(zipPath(), "huge.bin", 0xfffffff0u));
    EXPECT_FALSE(CCWriteableFileSystem::ExtractZip(zipPath(), dest()));
    EXPECT_EQ(listTree(dest()), (std::set<std::string>{"ok.txt"}));
}

TEST_F(ExtractZip, SizeCapIsASetting) {
    // The cap outlives this test, so the old value is kept and put back. The checks in between are
    // EXPECTs, which do not return early and skip the restore.
    const std::uint64_t before = ZipExtractor::entrySizeCap();
    ZipExtractor::setEntrySizeCap(10);
    tools::ZipBuilder zip;
    // The cap is inclusive: 10 bytes pass a cap of 10, and 11 do not.
    zip.file("ten.txt", "0123456789").file("eleven.txt", "0123456789A");
    EXPECT_FALSE(extract(zip));
    ZipExtractor::setEntrySizeCap(before);
    EXPECT_EQ(listTree(dest()), (std::set<std::string>{"ten.txt"}));
    // The same archive passes under the old cap, so the size alone caused the refusal. It also
    // replaces the "ten.txt" left by the first attempt.
    EXPECT_TRUE(extract(zip));
}

TEST_F(ExtractZip, DamagedEntryNeverReplacesTheFileAlreadyThere) {
    ASSERT_TRUE(storage_test::writeFile(dest() + "/card.png", "the good old picture"));
    tools::ZipBuilder zip;
    zip.entry({"card.png", "NEW-PICTURE-BYTES-DAMAGED", 0x20, 0, true});
    ASSERT_TRUE(zip.write(zipPath()));
    // The entry's content is changed after the archive was written, so the damage comes to light
    // only while the entry is being extracted. The old file must still be in place then, which
    // rules out writing straight over it.
    ASSERT_TRUE(storage_test::damage(zipPath(), "NEW-PICTURE-BYTES-DAMAGED"));
    EXPECT_FALSE(CCWriteableFileSystem::ExtractZip(zipPath(), dest()));
    EXPECT_EQ(readFile(dest() + "/card.png"), "the good old picture");
    EXPECT_EQ(listTree(dest()), (std::set<std::string>{"card.png"}));  // no temporary left behind
}

TEST_F(ExtractZip, FileWhereAFolderMustGoFails) {
    ASSERT_TRUE(storage_test::writeFile(dest() + "/ZQ", "a file, not a folder"));
    tools::ZipBuilder zip;
    // The entry needs "ZQ" as a folder, but a file has that name. Extraction must fail without
    // removing or changing the file.
    zip.file("ZQ/inside.txt", "x");
    EXPECT_FALSE(extract(zip));
    EXPECT_EQ(readFile(dest() + "/ZQ"), "a file, not a folder");
}

TEST_F(ExtractZip, EntriesNamingTheGamesOwnFilesOrAFolderInPlaceOfAFileAreRefused) {
    // The entries come from a function because a case may need more than one, such as a folder and
    // then a second one inside it.
    struct Case {
        const char* name;
        std::function<void(tools::ZipBuilder&)> entries;
    };
    const Case cases[] = {
        {"the store as a folder", [](tools::ZipBuilder& zip) { zip.folder("ZQ/").folder("ZQ/ZQUserGameData.xml/"); }},
        {"the store replaced", [](tools::ZipBuilder& zip) { zip.file("ZQ/ZQUserGameData.xml", "<ROOT/>"); }},
        {"a file below the store", [](tools::ZipBuilder& zip) { zip.file("ZQ/ZQUserGameData.xml/x", "x"); }},
        {"the settings", [](tools::ZipBuilder& zip) { zip.file("UserDefault.xml", "<x/>"); }},
        {"a planted secret", [](tools::ZipBuilder& zip) { zip.file(".secrets/secret.key", "k"); }},
        {"the secrets folder", [](tools::ZipBuilder& zip) { zip.folder(".secrets/"); }},
        {"a folder in place of a file", [](tools::ZipBuilder& zip) { zip.folder("ZQ/kept.txt/"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dest());
        // "ZQ/" exists from the start, so the harmless "ZQ/" folder entry of the first case adds
        // nothing to the listing. In the last case this file stands where the archive wants a
        // folder.
        ASSERT_TRUE(storage_test::writeFile(dest() + "/ZQ/kept.txt", "kept"));
        tools::ZipBuilder zip;
        c.entries(zip);
        EXPECT_FALSE(extract(zip));
        EXPECT_EQ(listTree(dest()), (std::set<std::string>{"ZQ/", "ZQ/kept.txt"})) << "nothing written";
        EXPECT_EQ(readFile(dest() + "/ZQ/kept.txt"), "kept");
    }
}

// A new install step: an empty install (no file list) forgets the failures of earlier steps.
void beginInstallStep(const TempFolder& root) {
    // True means that a full install began, which is the answer even when there is no file list to
    // copy from.
    EXPECT_TRUE(CCWriteableFileSystem::initializeData(root / "assets/", root / "writable/"));
}

TEST_F(ExtractZip, FailedArchiveIsNeitherBlankedNorStampedUntilAnExtractionSucceeds) {
    TempFolder writable;
    storage_test::RootsGuard roots(writable);
    beginInstallStep(writable);
    const std::string stamp = writable / "writable/copycomplete.txt";

    tools::ZipBuilder bad;
    // An entry with no attribute bits and a DOS host is refused, which makes this extraction fail
    // after "a.txt".
    bad.file("a.txt", "a").entry({"b.txt", "b", 0x00, 0, false});
    ASSERT_FALSE(extract(bad));
    const std::string archive = *readFile(zipPath());
    // Blanking replaces a file's content with a short marker. It is refused while the archive's
    // last extraction failed, so that the archive is still there for another try.
    EXPECT_FALSE(CCWriteableFileSystem::delFile(zipPath()));
    EXPECT_EQ(readFile(zipPath()), archive);
    EXPECT_FALSE(CCWriteableFileSystem::finalizeStep());
    EXPECT_FALSE(exists(stamp));

    tools::ZipBuilder good;
    good.file("a.txt", "a").file("b.txt", "b");
    // The good archive has the same path as the bad one, so its success clears the recorded
    // failure. Blanking and stamping then both work.
    ASSERT_TRUE(extract(good));
    EXPECT_TRUE(CCWriteableFileSystem::delFile(zipPath()));
    EXPECT_EQ(readFile(zipPath()), "this file has delete");
    EXPECT_TRUE(CCWriteableFileSystem::finalizeStep());
    EXPECT_EQ(readFile(stamp), "18010820");
}

TEST_F(ExtractZip, StepOfSeveralArchivesIsStampedOnlyWhenEveryOneWasExtracted) {
    TempFolder writable;
    storage_test::RootsGuard roots(writable);
    beginInstallStep(writable);
    const std::string stamp = writable / "writable/copycomplete.txt";
    const std::string first = archives_ / "first.zip";
    const std::string second = archives_ / "second.zip";

    tools::ZipBuilder bad;
    bad.file("a.txt", "a").entry({"b.txt", "b", 0x00, 0, false});
    tools::ZipBuilder good;
    good.file("c.txt", "c");
    ASSERT_TRUE(bad.write(first));
    ASSERT_TRUE(good.write(second));

    // The order matters: the failure comes first and a success follows. If only the latest result
    // were kept, the step would be stamped with the first archive's files incomplete.
    EXPECT_FALSE(CCWriteableFileSystem::ExtractZip(first, dest()));
    EXPECT_TRUE(CCWriteableFileSystem::ExtractZip(second, dest()));
    EXPECT_FALSE(CCWriteableFileSystem::delFile(first)) << "the failed archive stays whole for the retry";
    // Blanking looks at the archive it is given, so the second may be blanked although the first
    // failed. The stamp below depends on both.
    EXPECT_TRUE(CCWriteableFileSystem::delFile(second));
    EXPECT_FALSE(CCWriteableFileSystem::finalizeStep())
        << "the last success does not cover the first failure";
    EXPECT_FALSE(exists(stamp));

    // Extracting a good archive from the same path settles the one failure still open, and the
    // step can be stamped without extracting the second again.
    ASSERT_TRUE(good.write(first));
    EXPECT_TRUE(CCWriteableFileSystem::ExtractZip(first, dest()));
    EXPECT_TRUE(CCWriteableFileSystem::finalizeStep());
    EXPECT_EQ(readFile(stamp), "18010820");
}

// A writable folder in which links were planted: "ZQ" to a folder outside, "file.txt" to the
// file "kept.txt" in it.
struct PlantedLinks {
    PlantedLinks() : roots(root), writable(root / "writable") {
        EXPECT_TRUE(writeFile(outside / "kept.txt", "outside"));
        EXPECT_EQ(::symlink(outside.path().c_str(), (writable + "/ZQ").c_str()), 0);
        EXPECT_EQ(::symlink((outside / "kept.txt").c_str(), (writable + "/file.txt").c_str()), 0);
    }
    // Members are built in this order and destroyed in reverse: the guard needs the folder to
    // exist first, and lets go of it before it is removed.
    TempFolder root;
    storage_test::RootsGuard roots;
    TempFolder outside;
    const std::string writable;
};

// A symbolic link that already stands in the writable folder, wherever it points, is never
// followed by any write: the files it names stay as they were and nothing appears behind it.
TEST_F(ExtractZip, LinksStandingInTheWritableFolderAreNeverWrittenThrough) {
    PlantedLinks planted;
    const std::string& writable = planted.writable;
    TempFolder& outside = planted.outside;

    tools::ZipBuilder zip;
    zip.folder("ZQ/").file("ZQ/a.txt", "a").file("ZQ/sub/b.txt", "b");
    ASSERT_TRUE(zip.write(zipPath()));
    EXPECT_FALSE(CCWriteableFileSystem::ExtractZip(zipPath(), writable)) << "the link stops the extraction";
    // Here the link is the destination itself, not something met below it, and it must be refused
    // as well.
    EXPECT_FALSE(CCWriteableFileSystem::ExtractZip(zipPath(), writable + "/ZQ")) << "also as the destination";

    struct Write {
        const char* what;
        bool (*write)(const std::string& writable);
    };
    // Each row returns whether its write succeeded, so all must return false. The lambdas capture
    // nothing, which lets them convert to plain function pointers; the folder comes in as an
    // argument.
    const Write writes[] = {
        {"atomic write below the link",
         [](const std::string& w) { return engine::AtomicFile::write(w + "/ZQ/x.txt", "x").ok(); }},
        {"atomic write over the link", [](const std::string& w) { return engine::AtomicFile::write(w + "/file.txt", "x").ok(); }},
        {"file system write", [](const std::string&) { return engine::FileSystem::instance().write("ZQ/x.txt", "x").ok(); }},
        {"folders below the link", [](const std::string& w) { return engine::makeDirectories(w + "/ZQ/d/e"); }},
        {"store folder below the link",
         [](const std::string& w) { return CCWriteableFileSystem::mkdir_recur(w + "/ZQ/d", 0755); }},
        {"blanking through the link", [](const std::string& w) { return CCWriteableFileSystem::delFile(w + "/file.txt"); }},
        {"blanking below the link",
         [](const std::string& w) { return CCWriteableFileSystem::delFile(w + "/ZQ/kept.txt"); }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        EXPECT_FALSE(w.write(writable));
    }
    // A write could report failure and still have left something behind the link, so the target
    // folder is checked separately.
    EXPECT_EQ(listTree(outside.path()), (std::set<std::string>{"kept.txt"})) << "nothing appeared outside";
    EXPECT_EQ(readFile(outside / "kept.txt"), "outside");

    // Without the links the same writes go through.
    ASSERT_EQ(::unlink((writable + "/ZQ").c_str()), 0);
    // The archive has not changed since it was refused. With the link gone "ZQ" becomes a real
    // folder and extraction succeeds.
    EXPECT_TRUE(CCWriteableFileSystem::ExtractZip(zipPath(), writable));
    EXPECT_EQ(readFile(writable + "/ZQ/sub/b.txt"), "b");
    EXPECT_TRUE(engine::AtomicFile::write(writable + "/ZQ/x.txt", "x"));
}

// Reads below the writable folder refuse links as its writes do: a planted link never makes the
// game read a file from elsewhere.
TEST_F(ExtractZip, LinksStandingInTheWritableFolderAreNeverReadThrough) {
    PlantedLinks planted;
    const std::string& writable = planted.writable;
    // This plain file is the control: reading it shows that the refusals below come from the links
    // and not from a file system that can read nothing.
    ASSERT_TRUE(writeFile(writable + "/own.txt", "own"));
    engine::FileSystem& files = engine::FileSystem::instance();
    // "kept.txt" does exist behind the links, so following one would return "outside" instead of
    // nullopt.
    EXPECT_EQ(files.read("file.txt"), std::nullopt) << "a link in place of the file";
    EXPECT_EQ(files.read("ZQ/kept.txt"), std::nullopt) << "a link on the way";
    EXPECT_EQ(files.read(writable + "/file.txt"), std::nullopt) << "by its full path too";
    EXPECT_EQ(files.read("own.txt"), "own") << "a plain file reads as ever";
}

}  // namespace
