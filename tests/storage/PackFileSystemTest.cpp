/*
 * Builds small ZIP packs in a temporary writable folder, opens them by bare file name through
 * CCPackFileSystem and checks which entries can be fetched, with what bytes and what size. Opening
 * builds the directory that lookups and entryCount rely on, so a test writes its pack first, then
 * opens it, then asks for entries. Where a pack or an entry is turned down, a trace capture shows
 * the reason as well as the null result. One test drives XUnzip directly, by entry index instead
 * of by name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "StorageTestSupport.h"
#include "engine/Trace.h"
#include "platform/CCPackFileSystem.h"
#include "platform/XUnzip.h"
#include "tools/ZipBuilder.h"

namespace {

using storage_test::RootsGuard;
using storage_test::TempFolder;

class PackFileSystem : public ::testing::Test {
 protected:
    // roots_ is built from dir_, so dir_ must stay declared before it. Destruction runs the other
    // way: the engine's old roots are restored before the temporary folder goes.
    PackFileSystem() : roots_(dir_) {}

    // RootsGuard makes this same folder the engine's writable root, which is why a pack written
    // here can be opened by its bare name.
    std::string writable(const std::string& name) const { return dir_ / ("writable/" + name); }

    // Six entries, chosen so that only two names can be fetched: two are folders, one is empty and
    // two share a name. The ASSERT needs a void function and leaves only this helper when it
    // fails; the calling test goes on.
    void writeStandardPack() {
        tools::ZipBuilder zip;
        zip.folder("ZQ/")
            .folder("ZQ/data/")
            .file("ZQ/data/AvatarInfo.xml", "<AvatarInfo><Avatar id=\"1\"/></AvatarInfo>")
            .file("ZQ/empty.txt", "")
            .file("ZQ/data/dup.xml", "first")
            .file("ZQ/data/dup.xml", "second");
        ASSERT_TRUE(zip.write(writable("ZQ.dat")));
    }

    TempFolder dir_;
    RootsGuard roots_;
    CCPackFileSystem pack_;
};

TEST_F(PackFileSystem, NothingIsHandedOutBeforeOpening) {
    writeStandardPack();
    // Starts at a value no lookup would give, so the 0 below proves that a miss writes the size
    // too.
    std::size_t size = 99;
    EXPECT_EQ(pack_.zip_get("ZQ/data/AvatarInfo.xml", &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(PackFileSystem, EntryBytesAreFollowedByTwoNuls) {
    writeStandardPack();
    // A null name opens the default pack, ZQ.dat, as the next check shows.
    pack_.zip_open(nullptr);
    EXPECT_EQ(pack_.packName(), "ZQ.dat");
    std::size_t size = 0;
    std::unique_ptr<char[]> bytes = pack_.zip_get("ZQ/data/AvatarInfo.xml", &size);
    ASSERT_NE(bytes, nullptr);
    const std::string expected = "<AvatarInfo><Avatar id=\"1\"/></AvatarInfo>";
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(std::string(bytes.get(), size), expected);
    // The reported size leaves out the two NULs, so reading at size and size + 1 is valid only
    // because the buffer is two bytes longer than the entry.
    EXPECT_EQ(bytes[size], '\0');
    EXPECT_EQ(bytes[size + 1], '\0');
    EXPECT_STREQ(bytes.get(), expected.c_str());
}

TEST_F(PackFileSystem, LookupIsExactAndSkipsFoldersAndEmptyEntries) {
    writeStandardPack();
    pack_.zip_open("ZQ.dat");
    // Each name is a near miss: a leading slash, other letter case, a folder, the empty file or a
    // trailing blank. The null pointer must also be answered with null.
    const char* absent[] = {"/ZQ/data/AvatarInfo.xml",
                            "zq/data/avatarinfo.xml",
                            "ZQ/data/AvatarInfo.XML",
                            "ZQ/data/",
                            "ZQ/",
                            "ZQ/empty.txt",
                            "ZQ/data/AvatarInfo.xml ",
                            "missing.xml",
                            nullptr};
    for (const char* name : absent) EXPECT_EQ(pack_.zip_get(name), nullptr) << (name ? name : "(null)");
    EXPECT_EQ(pack_.entryCount(), 2u);  // AvatarInfo.xml and one dup.xml
}

TEST_F(PackFileSystem, LaterEntryWithTheSameNameWins) {
    writeStandardPack();
    pack_.zip_open(nullptr);
    std::size_t size = 0;
    std::unique_ptr<char[]> bytes = pack_.zip_get("ZQ/data/dup.xml", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes.get(), size), "second");
}

TEST_F(PackFileSystem, ReopeningReplacesTheDirectoryAndClosingForgetsIt) {
    writeStandardPack();
    ASSERT_TRUE(tools::ZipBuilder().file("ZQ/data/Other.xml", "other").write(writable("patched.dat")));
    pack_.zip_open(nullptr);
    ASSERT_NE(pack_.zip_get("ZQ/data/AvatarInfo.xml"), nullptr);
    // Opened without closing first. The second pack holds only Other.xml, so a lookup that still
    // found AvatarInfo.xml would mean the two directories had been merged.
    pack_.zip_open("patched.dat");
    EXPECT_EQ(pack_.zip_get("ZQ/data/AvatarInfo.xml"), nullptr);
    EXPECT_NE(pack_.zip_get("ZQ/data/Other.xml"), nullptr);
    pack_.zip_close();
    EXPECT_FALSE(pack_.isOpen());
    EXPECT_EQ(pack_.zip_get("ZQ/data/Other.xml"), nullptr);
}

TEST_F(PackFileSystem, UnopenablePacksLeaveNoEntries) {
    writeStandardPack();
    std::string whole = *storage_test::readFile(writable("ZQ.dat"));
    // A ZIP keeps its central directory at the end, so the first half of the file has local
    // entries but no list of them.
    ASSERT_TRUE(storage_test::writeFile(writable("truncated.dat"), whole.substr(0, whole.size() / 2)));
    ASSERT_TRUE(storage_test::writeFile(writable("zero.dat"), ""));
    ASSERT_TRUE(storage_test::writeFile(writable("text.dat"), "not an archive at all"));
    for (const char* name : {"missing.dat", "truncated.dat", "zero.dat", "text.dat"}) {
        // A fresh capture for each name, started before the open, so exactly one pack_opened event
        // is expected per pass.
        engine::trace::Capture capture;
        pack_.zip_open(name);
        EXPECT_FALSE(pack_.isOpen()) << name;
        EXPECT_EQ(pack_.entryCount(), 0u) << name;
        EXPECT_EQ(pack_.zip_get("ZQ/data/AvatarInfo.xml"), nullptr) << name;
        auto opened = capture.named("pack_opened");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].text("ok"), "false");
    }
}

TEST_F(PackFileSystem, DamagedEntryIsRefusedInsteadOfHandedOutWrong) {
    // The marker must lie in the file uncompressed, or damage() could not find it.
    tools::ZipBuilderEntry stored{"ZQ/data/Stored.xml", "<Stored>PAYLOAD-TO-DAMAGE</Stored>", 0x20, 0, true};
    ASSERT_TRUE(tools::ZipBuilder().entry(stored).file("ZQ/data/Good.xml", "good").write(writable("ZQ.dat")));
    // Flips the lowest bit of the marker's first byte, 'P' (0x50) to 'Q' (0x51). Length and
    // headers stay valid, so the pack still opens and only this entry's checksum disagrees.
    ASSERT_TRUE(storage_test::damage(writable("ZQ.dat"), "PAYLOAD-TO-DAMAGE"));
    pack_.zip_open(nullptr);
    engine::trace::Capture capture;
    EXPECT_EQ(pack_.zip_get("ZQ/data/Stored.xml"), nullptr);
    EXPECT_NE(pack_.zip_get("ZQ/data/Good.xml"), nullptr);
    auto refused = capture.named("pack_entry_refused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text("reason"), "damaged");
}

TEST_F(PackFileSystem, EntryClaimingFourGigabytesIsRefusedWithoutAllocatingIt) {
    ASSERT_TRUE(tools::ZipBuilder().file("ZQ/data/Huge.xml", "small really").write(writable("ZQ.dat")));
    // Both headers now claim 4,294,967,280 bytes for a few real ones. The value stays below
    // 0xffffffff, which ZIP reserves to mean that the size is in a 64-bit record.
    ASSERT_TRUE(storage_test::patchClaimedSize(writable("ZQ.dat"), "ZQ/data/Huge.xml", 0xfffffff0u));
    pack_.zip_open(nullptr);
    engine::trace::Capture capture;
    std::size_t size = 7;
    EXPECT_EQ(pack_.zip_get("ZQ/data/Huge.xml", &size), nullptr);
    EXPECT_EQ(size, 0u);
    auto refused = capture.named("pack_entry_refused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text("reason"), "larger than the size cap");
}

TEST(XUnzipKit, UnpackChecksBufferSizeAndReportsWhatItStored) {
    TempFolder dir;
    ASSERT_TRUE(tools::ZipBuilder().file("a.txt", "hello").folder("f/").write(dir / "k.zip"));
    std::unique_ptr<XUnzip> zip = XUnzip::open(dir / "k.zip");
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(zip->entryCount(), 2);
    EXPECT_EQ(zip->entry(0)->name, "a.txt");
    EXPECT_EQ(zip->entry(0)->uncompressedSize, 5u);
    EXPECT_EQ(zip->entry(1)->attributes & 0xff, 0x10u);
    // Two entries make 0 and 1 the valid indexes; one past the end and a negative index both give
    // null.
    EXPECT_EQ(zip->entry(2), nullptr);
    EXPECT_EQ(zip->entry(-1), nullptr);

    char buffer[8] = {};
    std::size_t written = 0;
    // "hello" needs five bytes: four are refused and exactly five are enough, so unpack adds no
    // terminator of its own.
    EXPECT_EQ(zip->unpack(0, buffer, 4, &written), XUnzipResult::BufferTooSmall);
    EXPECT_EQ(zip->unpack(0, buffer, 5, &written), XUnzipResult::Done);
    EXPECT_EQ(written, 5u);
    EXPECT_EQ(std::memcmp(buffer, "hello", 5), 0);
    EXPECT_EQ(zip->unpack(0, buffer, sizeof buffer, &written), XUnzipResult::Done);
    EXPECT_EQ(zip->unpack(7, buffer, sizeof buffer), XUnzipResult::NoSuchEntry);
}

}  // namespace

namespace {

// A pack of 60,000 entries (near the most a ZIP without its 64-bit records can list) is opened
// with every one of them: it is never taken as open with none.
TEST_F(PackFileSystem, PackOfSixtyThousandEntriesOpensWithEveryEntry) {
    tools::ZipBuilder zip;
    // 60,000 fits an unsigned 16-bit count (at most 65,535) but not a signed one, where it would
    // read as -5,536.
    for (int i = 0; i < 60000; ++i) zip.file("ZQ/data/t" + std::to_string(i) + ".xml", "<t/>");
    ASSERT_TRUE(zip.write(writable("ZQ.dat")));
    engine::trace::Capture capture;
    pack_.zip_open(nullptr);
    const auto opened = capture.named("pack_opened");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text("ok"), "true");
    EXPECT_EQ(opened[0].integer("entries"), 60000);
    EXPECT_EQ(pack_.entryCount(), 60000u);
    std::size_t size = 0;
    ASSERT_NE(pack_.zip_get("ZQ/data/t59999.xml", &size), nullptr);
    EXPECT_EQ(size, 4u);
}

}  // namespace
