// The init scene's data update against the development download server: which bundles of the
// patch list are taken and from where their files are fetched, what a short document does, the
// card archives, the failures with their popups and retries, paths that would leave the writable
// folder, and the hand-over to scene 2.

#include "common/DiskSpaceGuard.h"
#include "engine/Trace.h"
#include "engine/WriteFaults.h"
#include "init/RoadFixture.h"
#include "host/PopupSteps.h"
#include "tools/ZipBuilder.h"

namespace {

using namespace init_test;
using devserver::Fault;
using devserver::FaultKind;

// Drives the init scene from install to hand-over against local servers, then checks what the
// servers were asked, what lies in the writable folder and which version the local store holds. A
// failing case arms a fault or serves a bad body, reads the top popup, and taps its button to
// prove that the lost step is repeated and the road ends at scene 2. Cases in a loop call
// restart() first, because the request log, the faults and the written files would otherwise carry
// over. The card archive tests build on the same fixture with an older store.
class PatchPhaseTest : public InitRoadTest {
 protected:
    void SetUp() override {
        InitRoadTest::SetUp();
        // A local store at data version 4; the install keeps it (and marks the card images as
        // present), so the patch list is asked for version 4.
        writeFile(assets_ / "ZQUserGameData.xml", store(4));
    }

    void serve(const std::string& path, const std::string& body) { writeFile(download_ / path, body); }

    void patchList(const std::string& bundles) {
        serve("patchlist.xml", "<?xml version=\"1.0\"?>\n<patchlist>\n" + bundles + "</patchlist>\n");
    }

    std::string localStore(const char* name) const { return storeValue(storePath(), name); }

    static bool handedOver() { return GameContext::getCtx()->getSceneID() == 2; }
};

// The store is at 4, so 5 and 7 are taken and 3 is passed over. Downloads follow the local paths
// in sorted order, a.txt, b/c.txt, shared.txt, although bundle 5 lists shared.txt first. The
// version stamped at the end is 7, the highest one taken.
TEST_F(PatchPhaseTest, BundlesAboveTheLocalVersionAreTakenInOrderAndFetchedByLocalPath) {
    patchList(
        "<bundle version=\"5\" patchtime=\"2025-06-01 10:00:00\">"
        "<file path=\"shared.txt\"/><file path=\"a.txt\"/></bundle>\n"
        "<bundle version=\"7\"><file path=\"shared.txt\"/><file path=\"b/c.txt\"/></bundle>\n"
        "<bundle version=\"6\"><file path=\"d.txt\"/></bundle>\n"
        "<bundle version=\"3\"><file path=\"old.txt\"/></bundle>\n");
    serve("5/a.txt", "a of 5");
    serve("5/shared.txt", "shared of 5");
    serve("shared.txt", "shared of 7");
    serve("b/c.txt", "c of 7");
    serve("d.txt", "d of 6");

    ZQInitLayer* layer = startAndSettle();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(requests().back(), "patchlist.php 4");
    // A bundle with a patch time is fetched from its version folder; bundle 6 comes after the
    // higher 7 and is not taken; a path of both 5 and 7 comes once, from 7.
    EXPECT_EQ(downloads(), (std::vector<std::string>{"patchlist.xml", "5/a.txt", "b/c.txt", "shared.txt"}));
    EXPECT_EQ(readFile(writable_ / "a.txt"), "a of 5");
    EXPECT_EQ(readFile(writable_ / "b/c.txt"), "c of 7");
    EXPECT_EQ(readFile(writable_ / "shared.txt"), "shared of 7");
    EXPECT_FALSE(fs::exists(writable_ / "d.txt"));
    EXPECT_TRUE(fs::exists(writable_ / "patchlist.xml"));
    EXPECT_TRUE(handedOver());
    EXPECT_EQ(localStore("DataVersion"), "7");
}

TEST_F(PatchPhaseTest, PatchTimesCountOnlyAgainstAServerTime) {
    // The server's time is 2026-01-01; one bundle is due, one is not yet.
    patchList(
        "<bundle version=\"5\" patchtime=\"2025-12-01 00:00:00\"><file path=\"due.txt\"/></bundle>\n"
        "<bundle version=\"6\" patchtime=\"2026-02-01 00:00:00\"><file path=\"later.txt\"/></bundle>\n");
    serve("5/due.txt", "due");
    serve("6/later.txt", "later");
    struct Case {
        const char* name;
        bool serverTime;
        std::vector<std::string> fetched;
        const char* version;
    };
    const Case cases[] = {
        {"with the server's time", true, {"patchlist.xml", "5/due.txt"}, "5"},
        {"without it every bundle is due", false, {"patchlist.xml", "5/due.txt", "6/later.txt"}, "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        if (!c.serverTime) {
            const std::string base = servers_.downloadBaseUrl();
            // This answer adds the download URL but no time. The handler outlives this pass of the
            // loop, hence the captured copy of base, and restart() has no step that takes it out,
            // so the case without a time has to stay last.
            servers_.game().on("patchlist.php", "", [base](const devserver::GameRequest&) {
                Json::Value answer = devserver::GameServer::success();
                answer["wstrDownloadURL"] = base;
                return answer;
            });
        }
        ASSERT_NE(startAndSettle(), nullptr);
        EXPECT_EQ(downloads(), c.fetched);
        EXPECT_EQ(localStore("DataVersion"), c.version);
    }
}

// Twenty characters still count as short: the document is neither saved nor an error, while 21 of
// the same character fail in the next test. "9a" must not be read as 9, which would be above the
// local version 4 and would fetch x.txt.
TEST_F(PatchPhaseTest, ShortDocumentsOrListsWithoutUsableBundlesFetchNothingAndTheRoadGoesOn) {
    struct Case {
        const char* name;
        std::string document;
        bool saved;
    };
    const Case cases[] = {
        {"20 characters", std::string(20, 'x'), false},
        {"bundle without a version", "<patchlist><bundle><file path=\"x.txt\"/></bundle></patchlist>", true},
        {"version that is no number", "<patchlist><bundle version=\"9a\"><file path=\"x.txt\"/></bundle></patchlist>",
         true},
    };
    serve("x.txt", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        serve("patchlist.xml", c.document);
        ASSERT_NE(startAndSettle(), nullptr);
        EXPECT_EQ(downloads(), std::vector<std::string>{"patchlist.xml"});
        EXPECT_EQ(fs::exists(writable_ / "patchlist.xml"), c.saved);
        if (c.saved) {
            EXPECT_EQ(readFile(writable_ / "patchlist.xml"), c.document);
        }
        EXPECT_TRUE(handedOver());
        EXPECT_EQ(localStore("DataVersion"), "18010820") << "the version set before the list was asked for";
    }
}

TEST_F(PatchPhaseTest, UnreadablePatchListIsAFailedStepNotAListWithoutPatches) {
    // The tags are never closed and come to 300,000 characters, a depth that could exhaust the
    // stack of a parser that recurses per level. It has to end as a failed step like the other
    // cases.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    const std::pair<const char*, std::string> cases[] = {
        {"21 characters", std::string(21, 'x')},
        {"malformed", "<patchlist><bundle version=\"9\"><file path=\"x.txt\"/>"},
        {"an HTML page", "<html><head><title>Gateway</title></head><body>Please wait</body></html>"},
        {"a DOCTYPE document", "<?xml version=\"1.0\"?><!DOCTYPE patchlist SYSTEM \"x.dtd\"><list/>"},
        {"100,000 levels deep", "<patchlist>" + deep},
    };
    serve("x.txt", "x");
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        restart();
        // The HTML page is well-formed XML, so being parseable is not enough: its root is not a
        // patch list, and it must end in the popup rather than pass as a list with nothing to
        // fetch.
        serve("patchlist.xml", document);
        ASSERT_NE(startAndSettle(), nullptr);
        EXPECT_FALSE(handedOver()) << "a fresh install does not go on without its pack";
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popupText(300), "web error");
        EXPECT_EQ(retryId(), 105);

        // The list is asked for again, and a readable one lets the road go on.
        serve("patchlist.xml", "<?xml version=\"1.0\"?>\n<patchlist></patchlist>\n");
        // The count before the tap is the index of the first request after it. That request
        // carries version 0, where the first asking in the bundle test carries 4.
        const std::size_t asked = requests().size();
        ASSERT_TRUE(host::tapPopupButton(105));
        settle();
        ASSERT_GT(requests().size(), asked);
        EXPECT_EQ(requests()[asked], "patchlist.php 0");
        EXPECT_TRUE(handedOver());
    }
}

// Nine paths are listed and eight refused: five for their shape (parent step, absolute, backslash,
// dot step, empty) and three because they name the game's own files. A refused path does not stop
// its bundle: fine.txt is still fetched and the road goes on.
TEST_F(PatchPhaseTest, PathsThatWouldLeaveTheWritableFolderAreSkipped) {
    patchList(
        "<bundle version=\"5\">"
        "<file path=\"../outside.txt\"/><file path=\"/tmp/absolute.txt\"/><file path=\"a\\b.txt\"/>"
        "<file path=\"ok/./x.txt\"/><file path=\"\"/>"
        // The game's own files: the store, the settings, the secrets folder.
        "<file path=\"ZQ/ZQUserGameData.xml\"/><file path=\"UserDefault.xml\"/>"
        "<file path=\".secrets/secret.key\"/><file path=\"fine.txt\"/></bundle>\n");
    serve("fine.txt", "fine");
    engine::trace::Capture capture;
    ASSERT_NE(startAndSettle(), nullptr);
    EXPECT_EQ(downloads(), (std::vector<std::string>{"patchlist.xml", "fine.txt"}));
    EXPECT_EQ(capture.named("init_patch_refused").size(), 8u);
    EXPECT_FALSE(fs::exists(root_ / "outside.txt"));
    EXPECT_FALSE(fs::exists(writable_ / ".secrets"));
    EXPECT_EQ(readFile(writable_ / "fine.txt"), "fine");
    EXPECT_TRUE(handedOver());
}

// A lost list or document sends the retry back to the game server for patchlist.php, even when the
// fault was on the download server; a lost file is asked for again by itself, with id 114. The
// file's 404 is the one case whose text names the path.
TEST_F(PatchPhaseTest, FailuresShowTheirPopupAndTheRetryAsksTheSameAgain) {
    patchList("<bundle version=\"5\"><file path=\"a.txt\"/><file path=\"b.txt\"/></bundle>\n");
    serve("a.txt", "a");
    serve("b.txt", "b");
    struct Case {
        const char* name;
        bool download;  // the fault is on the download server
        const char* key;
        FaultKind fault;
        const char* text;
        int retry;
        std::string repeated;  // what the retry asks: a game request or a download
    };
    const Case cases[] = {
        {"patch list dropped", false, "patchlist.php", FaultKind::Drop, "disconnected", 105, "patchlist.php 0"},
        {"patch list 404", false, "patchlist.php", FaultKind::NotFoundPage, "web error", 105, "patchlist.php 0"},
        {"document dropped", true, "patchlist.xml", FaultKind::Drop, "disconnected", 105, "patchlist.php 0"},
        {"document 404", true, "patchlist.xml", FaultKind::NotFoundPage, "web error", 105, "patchlist.php 0"},
        {"file dropped", true, "b.txt", FaultKind::Drop, "download failed", 114, "b.txt"},
        {"file empty", true, "b.txt", FaultKind::Empty, "download failed", 114, "b.txt"},
        {"file 404", true, "b.txt", FaultKind::NotFoundPage, "patch err :b.txt", 114, "b.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        devserver::FaultTable& faults = c.download ? servers_.downloads().faults() : servers_.game().faults();
        faults.set(c.key, Fault::of(c.fault, 1));
        ASSERT_NE(startAndSettle(), nullptr);
        EXPECT_FALSE(handedOver());
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popupText(300), c.text);
        // The button is found by tag 105 in each popup, but its menu item answers with an id of
        // its own, 105 or 114 here, and that id decides what is repeated.
        EXPECT_EQ(retryId(), c.retry);
        EXPECT_FALSE(fs::exists(writable_ / "b.txt")) << "nothing is written for a failed file";

        // Taken before the tap from the log in which the retry will appear, so it indexes the
        // first repeated request. For a file that is b.txt, which shows that the road resumes at
        // the failed file and not at a.txt.
        const std::size_t asked = c.download && c.retry == 114 ? downloads().size() : requests().size();
        ASSERT_TRUE(host::tapPopupButton(105));
        settle();
        if (c.retry == 114) {
            ASSERT_GT(downloads().size(), asked);
            EXPECT_EQ(downloads()[asked], c.repeated);
        } else {
            ASSERT_GT(requests().size(), asked);
            EXPECT_EQ(requests()[asked], c.repeated);
        }
        // The retry succeeds and the road ends at scene 2 with every file in.
        EXPECT_TRUE(handedOver());
        EXPECT_EQ(readFile(writable_ / "a.txt"), "a");
        EXPECT_EQ(readFile(writable_ / "b.txt"), "b");
    }
}

// A truncated or garbled pack is never kept or stamped: it is discarded and fetched again behind
// the retry popup, and the retry that brings a whole one ends the road with it stamped.
TEST_F(PatchPhaseTest, BrokenPackIsDiscardedAndFetchedAgainBehindTheRetryPopup) {
    patchList("<bundle version=\"5\"><file path=\"ZQ.dat\"/></bundle>\n");
    tools::ZipBuilder pack;
    pack.file("ZQ/data/ZQTable.xml", "<table/>");
    const fs::path goodPath = root_ / "good.dat";
    pack.write(goodPath.string());
    const std::string good = readFile(goodPath);
    // A valid archive whose only entry is a folder: it yields no file, and that counts as broken
    // too.
    tools::ZipBuilder folderOnly;
    folderOnly.folder("ZQ/");
    const fs::path emptyPath = root_ / "empty.dat";
    folderOnly.write(emptyPath.string());
    struct Case {
        const char* name;
        std::string served;
    };
    // Cutting 10 bytes damages the record of at least 22 bytes that ends a zip and points to its
    // directory. The garbled body keeps the right length, so a check of the size alone would
    // accept it.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 10)},
        {"garbled", std::string(good.size(), 'z')},
        {"damaged entry", [&] {
             std::string damaged = good;
             // Two bytes into the entry's data, just after its local header's name.
             const std::size_t at = damaged.find("ZQ/data/ZQTable.xml") + 19 + 2;
             // The name is 19 characters long, so the found position + 19 is the first data byte
             // and + 2 the third. XOR with a non-zero mask always changes the byte (0x61 would
             // become 0x34), while the length and the archive's directory stay intact, so only the
             // entry's content can give the damage away.
             damaged[at] = static_cast<char>(damaged[at] ^ 0x55);
             return damaged;
         }()},
        {"unpacks to nothing", readFile(emptyPath)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        serve("ZQ.dat", c.served);
        engine::trace::Capture capture;
        ASSERT_NE(startAndSettle(), nullptr);
        EXPECT_FALSE(handedOver());
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popupText(300), "download failed");
        EXPECT_EQ(retryId(), 114);
        EXPECT_FALSE(fs::exists(writable_ / "ZQ.dat")) << "a broken pack is not kept";
        EXPECT_EQ(capture.named("init_archive_refused").size(), 1u);
        EXPECT_NE(localStore("DataVersion"), "5") << "nothing broken is stamped";

        serve("ZQ.dat", good);
        const std::size_t asked = downloads().size();
        ASSERT_TRUE(host::tapPopupButton(105));
        settle();
        ASSERT_GT(downloads().size(), asked);
        EXPECT_EQ(downloads()[asked], "ZQ.dat") << "fetched again";
        EXPECT_TRUE(handedOver());
        EXPECT_EQ(readFile(writable_ / "ZQ.dat"), good);
        EXPECT_EQ(localStore("DataVersion"), "5");
    }
}

// A file that cannot be written for want of space shows the storage popup (never the download's
// text), keeps the road where it is, and its retry converges once space returns.
TEST_F(PatchPhaseTest, FullDiskShowsTheStoragePopupAndTheRetryConvergesOnceSpaceReturns) {
    patchList("<bundle version=\"5\"><file path=\"big.txt\"/></bundle>\n");
    // 1 MiB against the 64 KiB of space set below: the body is 16 times too large, so the write
    // fails although the server delivers the file.
    const std::string big(1 << 20, 'b');
    serve("big.txt", big);
    // Declared ahead of the limit so that its destructor also runs when an ASSERT leaves the test
    // early; the limit is set through a static call and is not tied to this test's fixture.
    const testing_support::DiskSpaceGuard spaceReturns;
    engine::WriteFaults::setSpaceLeft(std::uint64_t{64} << 10);
    engine::trace::Capture capture;
    ASSERT_NE(startAndSettle(), nullptr);
    EXPECT_FALSE(handedOver());
    ASSERT_NE(popup(), nullptr);
    EXPECT_NE(popupText(300).find("storage"), std::string::npos) << popupText(300);
    EXPECT_EQ(capture.named("storage_popup").size(), 1u);
    EXPECT_FALSE(fs::exists(writable_ / "big.txt"));
    EXPECT_NE(localStore("DataVersion"), "5");

    engine::WriteFaults::setSpaceLeft(std::nullopt);
    ASSERT_TRUE(host::tapPopupButton(105));
    settle();
    EXPECT_TRUE(handedOver());
    EXPECT_EQ(readFile(writable_ / "big.txt"), big);
    EXPECT_EQ(localStore("DataVersion"), "5");
}

// Turns the fixture into a first install: the older store brings the card archives into the road,
// and a patch list without bundles keeps other files out of the download log. The base SetUp has
// to run first, since this one overwrites its store and extends the file list written there.
class CardArchiveTest : public PatchPhaseTest {
 protected:
    void SetUp() override {
        PatchPhaseTest::SetUp();
        // A first install (data version 1, card images missing) with two card archives listed.
        writeFile(assets_ / "ZQUserGameData.xml", store(1));
        // strFileNmae is the spelling the list's reader expects. %s is filled with the language,
        // here en, so the second entry asks for cards_en_2.zip.
        writeFile(assets_ / "ZQ/en/data/ZQZipFileDownloadList.xml",
                  "<ZQZipFileDownloadList><ZipFile strFileNmae=\"cards_1.zip\"/>"
                  "<ZipFile strFileNmae=\"cards_%s_2.zip\"/></ZQZipFileDownloadList>");
        writeFile(assets_ / "filelist_en.txt",
                  readFile(assets_ / "filelist_en.txt") + "./ZQ/en/data/ZQZipFileDownloadList.xml\n");
        patchList("");
        tools::ZipBuilder one;
        one.file("ZQ/Image/card_1.png", "first card");
        one.write((download_ / "cards_1.zip").string());
        tools::ZipBuilder two;
        two.file("ZQ/Image/card_2.png", "second card");
        two.write((download_ / "cards_en_2.zip").string());
    }
};

TEST_F(CardArchiveTest, ArchivesAreFetchedOncePerInstallUnpackedBlankedAndStamped) {
    ASSERT_NE(startAndSettle(), nullptr);
    EXPECT_EQ(downloads(), (std::vector<std::string>{"patchlist.xml", "cards_1.zip", "cards_en_2.zip"}));
    EXPECT_EQ(readFile(writable_ / "ZQ/Image/card_1.png"), "first card");
    EXPECT_EQ(readFile(writable_ / "ZQ/Image/card_2.png"), "second card");
    // The unpacked archive is overwritten with a short text rather than removed, so its name stays
    // in the folder while its contents are gone.
    EXPECT_EQ(readFile(writable_ / "cards_1.zip"), "this file has delete");
    EXPECT_EQ(readFile(writable_ / "copycomplete.txt"), "18010820");
    EXPECT_EQ(localStore("CardDownloadComplete"), "1");
    EXPECT_TRUE(handedOver());

    // The next start: the images are in, no archive is fetched.
    nextStart();
    // nextStart() keeps the writable folder, unlike restart(), and empties the log, so the one
    // download seen here belongs to the second start.
    ASSERT_NE(startAndSettle(), nullptr);
    EXPECT_EQ(downloads(), std::vector<std::string>{"patchlist.xml"});
    EXPECT_TRUE(handedOver());
}

TEST_F(CardArchiveTest, BadArchiveIsKeptUnstampedAndTheRetryFetchesTheSameOne) {
    const std::string good = readFile(download_ / "cards_en_2.zip");
    tools::ZipBuilder escaping;
    // The first entry is harmless and the second climbs out of the folder, so a check of the first
    // entry alone would miss it.
    escaping.file("ZQ/Image/card_2.png", "x").file("../outside.png", "escaped");
    escaping.write((root_ / "escaping.zip").string());
    struct Case {
        const char* name;
        std::string archive;  // the second archive as served; empty: dropped once
    };
    const Case cases[] = {
        {"entry leaving the folder", readFile(root_ / "escaping.zip")},
        {"truncated", good.substr(0, good.size() / 2)},
        {"dropped", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // An empty body marks the dropped connection; the served file is then the whole archive,
        // put back before the previous case's retry.
        if (c.archive.empty()) {
            servers_.downloads().faults().set("cards_en_2.zip", Fault::of(FaultKind::Drop, 1));
        } else {
            serve("cards_en_2.zip", c.archive);
        }
        ASSERT_NE(startAndSettle(), nullptr);
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popupText(300), "download failed");
        EXPECT_EQ(retryId(), 115);
        EXPECT_EQ(localStore("CardDownloadComplete"), "0");
        EXPECT_FALSE(fs::exists(root_ / "outside.png"));
        // A refused card archive stays on disk byte for byte, unlike a broken ZQ.dat, which is
        // discarded. The store's flag, still 0, and not the presence of the file shows that the
        // cards are incomplete.
        if (!c.archive.empty()) {
            EXPECT_EQ(readFile(writable_ / "cards_en_2.zip"), c.archive) << "the archive is kept whole";
        }

        serve("cards_en_2.zip", good);
        const std::size_t asked = downloads().size();
        ASSERT_TRUE(host::tapPopupButton(105));
        settle();
        ASSERT_GT(downloads().size(), asked);
        // The first request after the tap is already the second archive: cards_1.zip was finished
        // before the failure and is not fetched again ahead of it.
        EXPECT_EQ(downloads()[asked], "cards_en_2.zip");
        EXPECT_EQ(readFile(writable_ / "ZQ/Image/card_2.png"), "second card");
        EXPECT_EQ(localStore("CardDownloadComplete"), "1");
        EXPECT_TRUE(handedOver());
    }
}

}  // namespace
