// The init scene's language source and install step, run the way the game runs them: scene 1 from
// the scene factory over packaged assets and a writable folder of a temporary folder, frames of
// 1/60 s until the install thread's results are taken up.

#include <functional>

#include "common/DiskSpaceGuard.h"
#include "engine/WriteFaults.h"
#include "init/InitFixture.h"

namespace {

using namespace init_test;
namespace fs = std::filesystem;

// Follows the ordinary first start: two languages are enabled and none is stored, so the scene
// waits for a choice, and the chosen one is then installed and written to the store.
TEST_F(InitLayerTest, ChooserPlacesTheButtonsAndTheSecondChoiceIsInstalledAndStored) {
    // Has to exist before the scene starts, because the progress traces read at the end are
    // recorded on the way.
    engine::trace::Capture capture;
    ZQInitLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->state(), ZQInitLayer::kStateChoosing);
    frames(60);
    EXPECT_EQ(layer->state(), ZQInitLayer::kStateChoosing) << "nothing installs while a language is awaited";
    EXPECT_FALSE(fs::exists(writable_ / "copycomplete.txt"));

    const float csf = engine::Director::instance().contentScaleFactor();
    for (int j = 0; j < 2; ++j) {
        engine::Node* button = chooserButton(layer, j + 1);
        ASSERT_NE(button, nullptr) << j;
        // Three buttons fit in a row, 123 apart, and each further row is 86 lower. Index 0 gives x
        // 126 and index 1 gives 249, both at y 171; index 3 would wrap to x 126 and y 85. The
        // division by the scale factor comes last, after the whole-number arithmetic.
        EXPECT_FLOAT_EQ(button->position().x, static_cast<float>((j % 3) * 123 + 126) / csf);
        EXPECT_FLOAT_EQ(button->position().y, static_cast<float>(171 - (j / 3) * 86) / csf);
    }
    EXPECT_EQ(chooserButton(layer, 3), nullptr);

    // Id 2 is the second enabled language, ko. No frame runs before the next check, so the chooser
    // has to go within the callback itself.
    layer->menuCallback(chooserButton(layer, 2));
    EXPECT_EQ(layer->chooser(), nullptr) << "the chooser is gone";
    runUntilSettled(layer);
    ASSERT_TRUE(layer->gameDataReady());
    EXPECT_EQ(layer->state(), ZQInitLayer::kStateIdle);

    // The store keeps the path of the string table and not the bare code. The data version moves
    // from the seed's 1 to the same number that the stamp file holds.
    EXPECT_EQ(storeValue(storePath(), "LANGUAGE"), "ZQ/ko/data/ZQStringData.xml");
    EXPECT_EQ(storeValue(storePath(), "DataVersion"), "18010820");
    EXPECT_EQ(readFile(writable_ / "copycomplete.txt"), "18010820");
    EXPECT_EQ(readFile(writable_ / "ZQ/Image/a.png"), "picture");
    EXPECT_TRUE(fs::exists(writable_ / "ZQ/ko/data/ZQStringData.xml"));
    // After a successful unpacking the copied archive is overwritten with this short text, so the
    // file's name stays while its contents are gone.
    EXPECT_EQ(readFile(writable_ / "Resources_en.zip"), "this file has delete");
    ASSERT_NE(GameContext::getCtx()->getZQUserGameData(), nullptr);

    // The copy's progress is shown as a whole percentage while the thread copies.
    const auto progress = capture.named("init_install_progress");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().text("text"), "100%");
    EXPECT_EQ(layer->progressText(), "100%");
}

TEST_F(InitLayerTest, LanguageSourceOfEachLanguageFileAndStore) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> candidates;
        std::string storedLanguage;  // empty: no local store
        bool chooser;
        // Compared in the rows with a chooser only. Those need an entry for every slot up to
        // kMaxLanguages, since the loop indexes the list without checking; unused slots are empty
        // strings.
        std::vector<std::string> codes;
        std::string path;  // the string table taken without a chooser
        bool storeIsALink = false;  // the stored store stands elsewhere, a link in its place
    };
    const Case cases[] = {
        {"one enabled", {{"de", 0}, {"en", 1}}, "", false, {"en"}, "ZQ/en/data/ZQStringData.xml"},
        {"none enabled takes the first listed", {{"fr", 0}, {"en", 0}}, "", false, {}, "ZQ/fr/data/ZQStringData.xml"},
        {"seven enabled offer six",
         {{"a1", 1}, {"a2", 1}, {"a3", 1}, {"a4", 1}, {"a5", 1}, {"a6", 1}, {"a7", 1}},
         "",
         true,
         {"a1", "a2", "a3", "a4", "a5", "a6"},
         ""},
        {"enable other than 1 is off", {{"en", 2}, {"ko", 1}}, "", false, {"ko"}, "ZQ/ko/data/ZQStringData.xml"},
        {"stored language wins over two enabled",
         {{"en", 1}, {"ko", 1}},
         "ZQ/ko/data/ZQStringData.xml",
         false,
         {},
         "ZQ/ko/data/ZQStringData.xml"},
        // Reads of the store refuse links as its writes do: no store, so the languages are offered.
        {"a store read through a link is none",
         {{"en", 1}, {"ko", 1}},
         "ZQ/ko/data/ZQStringData.xml",
         true,
         {"en", "ko", "", "", "", ""},
         "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from a reset process and an emptied writable folder, so neither a
        // stored language nor a stamp from the row before can decide the result.
        testing_support::resetProcess();
        fs::remove_all(writable_);
        fs::create_directories(writable_);
        writeFile(assets_ / "ZQ/data/LocalizingInfo.xml", languageFile(c.candidates));
        if (!c.storedLanguage.empty() && !c.storeIsALink) writeFile(storePath(), store(18010820, c.storedLanguage));
        // The linked store has the same contents as the one in the row before, which skips the
        // chooser. The link is thus the one difference that can bring the chooser back.
        if (c.storeIsALink) {
            const fs::path elsewhere = root_ / "elsewhere.xml";
            writeFile(elsewhere, store(18010820, c.storedLanguage));
            fs::create_directories(fs::path(storePath()).parent_path());
            fs::create_symlink(elsewhere, storePath());
        }

        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->state() == ZQInitLayer::kStateChoosing, c.chooser);
        if (c.chooser) {
            for (int j = 0; j < ZQInitLayer::kMaxLanguages; ++j) {
                EXPECT_EQ(layer->languageCodes()[j], c.codes[j]);
                // An empty code means no button. In the link row, ids 1 and 2 exist and ids 3 to 6
                // do not.
                EXPECT_EQ(chooserButton(layer, j + 1) != nullptr, !c.codes[j].empty()) << j;
            }
            // Id 7 would belong to a seventh language; the row that enables seven checks that the
            // last one is dropped.
            EXPECT_EQ(chooserButton(layer, 7), nullptr);
            // Nothing was chosen in these rows, so no install runs and there is no stored path to
            // compare.
            continue;
        }
        EXPECT_EQ(layer->stringPath(), c.path);
        EXPECT_EQ(layer->chooser(), nullptr);
        runUntilSettled(layer);
        EXPECT_TRUE(layer->gameDataReady()) << "the install starts once the fade has ended";
        // Holds for "none enabled" too, which takes the fr table. The archive has no such file,
        // and the install is still expected to finish and to store the path.
        EXPECT_EQ(storeValue(storePath(), "LANGUAGE"), c.path);
    }
}

TEST_F(InitLayerTest, OldStoreInTheCachesIsCarriedOverAndUnreadableOneIsReported) {
    // This store lies in the caches folder while the writable folder has none, so it is the one to
    // be carried over. Its data version 18010900 comes out as 1 and no frames are run before the
    // checks: start() alone has to do this.
    writeFile(caches_ / "ZQ/ZQUserGameData.xml", store(18010900));
    {
        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(storeValue(storePath(), "DataVersion"), "1");
        EXPECT_EQ(storeValue(storePath(), "CardDownloadComplete"), "0");
        EXPECT_EQ(storeValue(storePath(), "SOUNDEFF"), "0") << "the rest of the old store is kept";
        EXPECT_EQ(layer->state(), ZQInitLayer::kStateChoosing) << "the language is offered again";
    }

    // The second half needs the writable folder empty again, because the store saved by the first
    // half would otherwise be found there and the caches would not matter.
    testing_support::resetProcess();
    fs::remove_all(writable_);
    fs::create_directories(writable_);
    writeFile(caches_ / "ZQ/ZQUserGameData.xml", "<ROOT><unclosed");
    // Clearing the history makes sure that the box found below was shown by this start.
    engine::MessageBox::clearHistory();
    ZQInitLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    // The packaged seed does not take the place of the unreadable store either. The scene still
    // goes on to offer the languages.
    EXPECT_FALSE(fs::exists(storePath())) << "nothing is saved";
    const auto shown = engine::MessageBox::history();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, (caches_ / "ZQ/ZQUserGameData.xml").string());
    EXPECT_EQ(shown.back().text, "can not get file data");
    EXPECT_EQ(layer->state(), ZQInitLayer::kStateChoosing);
}

TEST_F(InitLayerTest, DataVersionAfterTheInstall) {
    struct Case {
        const char* name;
        int storedVersion;
        bool stamped;  // a current stamp: nothing is installed
        std::string version;
        std::string cardsComplete;
    };
    // The installed version is 18010820. A stored 1 is the seed's value and marks a first install,
    // so it is raised and the cards stay at 0. Any other stored number means a reinstall and sets
    // the cards to 1: 18020000 is above the installed version and falls back to it, while 18000000
    // is below and stays.
    const Case cases[] = {
        {"first install", 1, false, "18010820", "0"},
        {"reinstall over newer data falls back and marks the cards", 18020000, false, "18010820", "1"},
        {"reinstall over older data keeps it and marks the cards", 18000000, false, "18000000", "1"},
        {"current stamp leaves the store alone", 18020000, true, "18020000", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::resetProcess();
        fs::remove_all(writable_);
        fs::create_directories(writable_);
        writeFile(assets_ / "ZQ/data/LocalizingInfo.xml", languageFile({{"en", 1}}));
        writeFile(storePath(), store(c.storedVersion));
        // The stamp holds the same number that a finished install writes, which is what makes the
        // scene skip the install.
        if (c.stamped) writeFile(writable_ / "copycomplete.txt", "18010820");

        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        runUntilSettled(layer);
        ASSERT_TRUE(layer->gameDataReady());
        EXPECT_EQ(storeValue(storePath(), "DataVersion"), c.version);
        EXPECT_EQ(storeValue(storePath(), "CardDownloadComplete"), c.cardsComplete);
        // The picture reaches the writable folder only through the install, so its absence in the
        // stamped row proves that nothing was copied.
        EXPECT_EQ(fs::exists(writable_ / "ZQ/Image/a.png"), !c.stamped);
    }
}

TEST_F(InitLayerTest, BadResourceArchiveIsKeptUnstampedAndGivesNoGameData) {
    // Read before the loop, because each row overwrites the packaged archive with its own.
    std::string good = readFile(assets_ / "Resources_en.zip");
    tools::ZipBuilder escaping;
    // The archive is unpacked into the writable folder, so "../outside.txt" would land next to it
    // in the root folder, where the last check of the loop looks.
    escaping.file("ZQ/en/data/ZQStringData.xml", "<ROOT/>").file("../outside.txt", "escaped");
    const fs::path escapingPath = root_ / "escaping.zip";
    escaping.write(escapingPath.string());
    struct Case {
        const char* name;
        std::string archive;
    };
    // Half of a zip file lacks the directory that stands at its end, so the second row has no list
    // of entries to go by. The first row is a whole archive with one bad entry name.
    const Case cases[] = {
        {"entry leaving the folder", readFile(escapingPath)},
        {"truncated", good.substr(0, good.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::resetProcess();
        fs::remove_all(writable_);
        fs::create_directories(writable_);
        writeFile(assets_ / "ZQ/data/LocalizingInfo.xml", languageFile({{"en", 1}}));
        writeFile(assets_ / "Resources_en.zip", c.archive);

        // Made anew for each row, so the popup count below covers this row alone.
        engine::trace::Capture capture;
        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        runUntilSettled(layer);
        EXPECT_TRUE(layer->installFailed());
        // The retry popup's button runs the install again.
        const auto popups = capture.named("init_popup");
        // Exactly one popup: the failure must not be announced again in later frames.
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].integer("retry"), ZQInitLayer::kRetryInstall);
        EXPECT_FALSE(layer->gameDataReady());
        EXPECT_EQ(GameContext::getCtx()->getZQUserGameData(), nullptr);
        // A stamp here would make the next start skip the install and leave the game without its
        // data.
        EXPECT_FALSE(fs::exists(writable_ / "copycomplete.txt"));
        EXPECT_EQ(readFile(writable_ / "Resources_en.zip"), c.archive) << "the archive is kept whole";
        EXPECT_FALSE(fs::exists(root_ / "outside.txt"));
    }
}

// The install's popup layout is inside the archive that could not be unpacked (none here): the
// failure falls back to the plain message box, with the storage text and a retry that installs
// again, and a disk that was full converges once space returns.
TEST_F(InitLayerTest, FailedInstallWithoutItsPopupLayoutShowsThePlainBoxWhoseRetryInstallsAgain) {
    const std::string good = readFile(assets_ / "Resources_en.zip");
    struct Case {
        const char* name;
        // The pair is split so that the fault is in place for the first install and gone before
        // the retry. The lambdas that capture by reference use the fixture and the good archive,
        // which both outlive the loop.
        std::function<void()> fault;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"disk full", [] { engine::WriteFaults::setSpaceLeft(0); },
         [] { engine::WriteFaults::setSpaceLeft(std::nullopt); }},
        {"archive damaged", [&] { writeFile(assets_ / "Resources_en.zip", good.substr(0, good.size() / 2)); },
         [&] { writeFile(assets_ / "Resources_en.zip", good); }},
    };
    // Stands outside the loop because a failed ASSERT returns from the test at once, before the
    // row's mend() has run.
    const testing_support::DiskSpaceGuard spaceReturns;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::resetProcess();
        engine::MessageBox::clearHistory();
        fs::remove_all(writable_);
        fs::create_directories(writable_);
        writeFile(assets_ / "ZQ/data/LocalizingInfo.xml", languageFile({{"en", 1}}));
        // Comes after the row's folders and files are prepared and just before the scene starts,
        // so the fault meets the install and not the preparation.
        c.fault();
        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        runUntilSettled(layer);
        ASSERT_TRUE(layer->installFailed());
        ASSERT_TRUE(engine::MessageBox::waitingButton()) << "never a screen without buttons";
        const std::vector<engine::ShownMessageBox> boxes = engine::MessageBox::history();
        ASSERT_FALSE(boxes.empty());
        // npos means not found: the text has to mention storage and must not mention a download.
        EXPECT_NE(boxes.back().text.find("storage"), std::string::npos) << boxes.back().text;
        EXPECT_EQ(boxes.back().text.find("download"), std::string::npos) << "the install downloads nothing";

        // Mended before the press, since the press is what starts the second install, and that one
        // has to find free space and a whole archive.
        c.mend();
        ASSERT_TRUE(engine::MessageBox::pressButton());
        // runUntilSettled() would not do here: it stops as soon as installFailed() is true, which
        // may still be so right after the press. This loop waits for the game data alone, with the
        // same limit of 20000 rounds.
        for (int i = 0; i < 20000 && !layer->gameDataReady(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(layer->gameDataReady());
        // The stamp shows that the retry ran the install to its end, so the next start need not
        // repeat it.
        EXPECT_TRUE(fs::exists(writable_ / "copycomplete.txt"));
    }
}

}  // namespace
