// The init scene's language source and install step, run the way the game runs them: scene 1 from
// the scene factory over packaged assets and a writable folder of a temporary folder, frames of
// 1/60 s until the install thread's results are taken up.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/init/ZQInitLayer.h"
#include "game/zq/ui/init/ZQInitScene.h"
#include "platform/CCWriteableFileSystem.h"
#include "tools/ZipBuilder.h"
#include "uicontrol/BaseDialog.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A language file for the running publisher (0) with the given candidates as (code, enable).
std::string languageFile(const std::vector<std::pair<std::string, int>>& candidates) {
    std::string xml = "<?xml version=\"1.0\"?>\n<Localizing>\n<MORVANESOFT>\n";
    for (const auto& [code, enable] : candidates) {
        xml += "<Locale LocalCode=\"" + code + "\" enable=\"" + std::to_string(enable) + "\" />\n";
    }
    return xml + "</MORVANESOFT>\n<HALVO><Locale LocalCode=\"zz\" enable=\"1\" /></HALVO>\n</Localizing>\n";
}

std::string store(int dataVersion, const std::string& language = "") {
    std::string xml = "<?xml version=\"1.0\"?>\n<ROOT>\n<DataVersion value=\"" + std::to_string(dataVersion) +
                      "\" />\n<CardDownloadComplete value=\"0\" />\n";
    if (!language.empty()) xml += "<LANGUAGE value=\"" + language + "\" />\n";
    return xml + "<SOUNDBGM value=\"1\" />\n<SOUNDEFF value=\"0\" />\n</ROOT>\n";
}

std::string storeValue(const fs::path& path, const char* name) {
    TiXmlDocument document;
    const std::string text = readFile(path);
    document.Parse(text.c_str());
    const TiXmlElement* root = document.FirstChildElement("ROOT");
    const TiXmlElement* element = root ? root->FirstChildElement(name) : nullptr;
    const char* value = element ? element->Attribute("value") : nullptr;
    return value ? value : "";
}

class InitLayerTest : public ::testing::Test {
 protected:
    void SetUp() override {
        testing_support::resetProcess();
        engine::FileSystem& files = engine::FileSystem::instance();
        fs::create_directories(writable_);
        fs::create_directories(caches_);
        files.setWritableRoot(writable_.string());
        files.setAssetsRoot(assets_.string());
        files.setCachesRoot(caches_.string());
        engine::MessageBox::clearHistory();

        writeFile(assets_ / "ZQ/data/LocalizingInfo.xml", languageFile({{"en", 1}, {"ko", 1}}));
        writeFile(assets_ / "filelist_en.txt", "./ZQ/data/ZQ_BadWordChat.txt\n./ZQ/Image/a.png\n./Resources_en.zip\n");
        writeFile(assets_ / "ZQ/data/ZQ_BadWordChat.txt", "badword\n");
        writeFile(assets_ / "ZQ/Image/a.png", "picture");
        writeFile(assets_ / "ZQUserGameData.xml", store(1));
        tools::ZipBuilder zip;
        zip.file("ZQ/en/data/ZQStringData.xml", "<ROOT><Locale value=\"en\" /></ROOT>")
            .file("ZQ/ko/data/ZQStringData.xml", "<ROOT><Locale value=\"ko\" /></ROOT>");
        zip.write((assets_ / "Resources_en.zip").string());
    }

    void TearDown() override { testing_support::resetProcess(); }

    // Scene 1 built and run as the game does.
    ZQInitLayer* start() {
        GameContext* context = GameContext::getCtx();
        context->CreateScene(ZQInitScene::kSceneId);
        auto* scene = dynamic_cast<ZQInitScene*>(context->getScene());
        context->RunScene();
        return scene ? scene->layer() : nullptr;
    }

    // Frames until the layer has taken up the install; the thread gets real time between frames
    // (at most about 20 s, far beyond what the small install needs).
    static void runUntilSettled(ZQInitLayer* layer) {
        for (int i = 0; i < 20000 && !layer->gameDataReady() && !layer->installFailed(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(1.0f / 60);
    }

    static engine::Node* chooserButton(ZQInitLayer* layer, int id) {
        engine::Node* holder = layer->frame()->childByTag(ZQInitLayer::kChooserTag);
        engine::Node* menu = holder ? holder->childByTag(0) : nullptr;
        return menu ? menu->childByTag(id) : nullptr;
    }

    fs::path storePath() const { return writable_ / "ZQ/ZQUserGameData.xml"; }

    testing_support::TempFolder folder_{"zq-init"};
    const fs::path root_ = folder_.path();
    const fs::path assets_ = root_ / "assets";
    const fs::path writable_ = root_ / "writable";
    const fs::path caches_ = root_ / "caches";
};

TEST_F(InitLayerTest, ChooserPlacesTheButtonsAndTheSecondChoiceIsInstalledAndStored) {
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
        EXPECT_FLOAT_EQ(button->position().x, static_cast<float>((j % 3) * 123 + 126) / csf);
        EXPECT_FLOAT_EQ(button->position().y, static_cast<float>(171 - (j / 3) * 86) / csf);
    }
    EXPECT_EQ(chooserButton(layer, 3), nullptr);

    layer->menuCallback(chooserButton(layer, 2));
    EXPECT_EQ(layer->frame()->childByTag(ZQInitLayer::kChooserTag), nullptr) << "the chooser is gone";
    runUntilSettled(layer);
    ASSERT_TRUE(layer->gameDataReady());
    EXPECT_EQ(layer->state(), ZQInitLayer::kStateIdle);

    EXPECT_EQ(storeValue(storePath(), "LANGUAGE"), "ZQ/ko/data/ZQStringData.xml");
    EXPECT_EQ(storeValue(storePath(), "DataVersion"), "18010820");
    EXPECT_EQ(readFile(writable_ / "copycomplete.txt"), "18010820");
    EXPECT_EQ(readFile(writable_ / "ZQ/Image/a.png"), "picture");
    EXPECT_TRUE(fs::exists(writable_ / "ZQ/ko/data/ZQStringData.xml"));
    EXPECT_EQ(readFile(writable_ / "Resources_en.zip"), "this file has delete");
    ASSERT_NE(GameContext::getCtx()->getZQUserGameData(), nullptr);

    // The copy's progress is shown as a whole percentage while the thread copies.
    const auto progress = capture.named("init_install_progress");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().text("text"), "100%");
    auto* label = dynamic_cast<engine::LabelTTF*>(layer->frame()->childByTag(ZQInitLayer::kProgressLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "100%");
}

TEST_F(InitLayerTest, LanguageSourceOfEachLanguageFileAndStore) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> candidates;
        std::string storedLanguage;  // empty: no local store
        bool chooser;
        std::vector<std::string> codes;
        std::string path;  // the string table taken without a chooser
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::resetProcess();
        fs::remove_all(writable_);
        fs::create_directories(writable_);
        writeFile(assets_ / "ZQ/data/LocalizingInfo.xml", languageFile(c.candidates));
        if (!c.storedLanguage.empty()) writeFile(storePath(), store(18010820, c.storedLanguage));

        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->state() == ZQInitLayer::kStateChoosing, c.chooser);
        if (c.chooser) {
            for (int j = 0; j < ZQInitLayer::kMaxLanguages; ++j) {
                EXPECT_EQ(layer->languageCodes()[j], c.codes[j]);
                EXPECT_NE(chooserButton(layer, j + 1), nullptr) << j;
            }
            EXPECT_EQ(chooserButton(layer, 7), nullptr);
            continue;
        }
        EXPECT_EQ(layer->stringPath(), c.path);
        EXPECT_EQ(layer->frame()->childByTag(ZQInitLayer::kChooserTag), nullptr);
        runUntilSettled(layer);
        EXPECT_TRUE(layer->gameDataReady()) << "the install starts once the fade has ended";
        EXPECT_EQ(storeValue(storePath(), "LANGUAGE"), c.path);
    }
}

TEST_F(InitLayerTest, OldStoreInTheCachesIsCarriedOverAndUnreadableOneIsReported) {
    writeFile(caches_ / "ZQ/ZQUserGameData.xml", store(18010900));
    {
        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(storeValue(storePath(), "DataVersion"), "1");
        EXPECT_EQ(storeValue(storePath(), "CardDownloadComplete"), "0");
        EXPECT_EQ(storeValue(storePath(), "SOUNDEFF"), "0") << "the rest of the old store is kept";
        EXPECT_EQ(layer->state(), ZQInitLayer::kStateChoosing) << "the language is offered again";
    }

    testing_support::resetProcess();
    fs::remove_all(writable_);
    fs::create_directories(writable_);
    writeFile(caches_ / "ZQ/ZQUserGameData.xml", "<ROOT><unclosed");
    engine::MessageBox::clearHistory();
    ZQInitLayer* layer = start();
    ASSERT_NE(layer, nullptr);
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
        if (c.stamped) writeFile(writable_ / "copycomplete.txt", "18010820");

        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        runUntilSettled(layer);
        ASSERT_TRUE(layer->gameDataReady());
        EXPECT_EQ(storeValue(storePath(), "DataVersion"), c.version);
        EXPECT_EQ(storeValue(storePath(), "CardDownloadComplete"), c.cardsComplete);
        EXPECT_EQ(fs::exists(writable_ / "ZQ/Image/a.png"), !c.stamped);
    }
}

TEST_F(InitLayerTest, BadResourceArchiveIsKeptUnstampedAndGivesNoGameData) {
    std::string good = readFile(assets_ / "Resources_en.zip");
    tools::ZipBuilder escaping;
    escaping.file("ZQ/en/data/ZQStringData.xml", "<ROOT/>").file("../outside.txt", "escaped");
    const fs::path escapingPath = root_ / "escaping.zip";
    escaping.write(escapingPath.string());
    struct Case {
        const char* name;
        std::string archive;
    };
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

        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        runUntilSettled(layer);
        EXPECT_TRUE(layer->installFailed());
        EXPECT_FALSE(layer->gameDataReady());
        EXPECT_EQ(GameContext::getCtx()->getZQUserGameData(), nullptr);
        EXPECT_FALSE(fs::exists(writable_ / "copycomplete.txt"));
        EXPECT_EQ(readFile(writable_ / "Resources_en.zip"), c.archive) << "the archive is kept whole";
        EXPECT_FALSE(fs::exists(root_ / "outside.txt"));
    }
}

}  // namespace
