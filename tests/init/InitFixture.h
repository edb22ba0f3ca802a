/*
 * Before each test the engine's roots are pointed into a temporary folder and a small complete
 * install is written there. A test then overwrites the files it cares about, calls start() to
 * build and run the scene, and drives it with frames from its own thread. Where an install runs,
 * runUntilSettled() also gives its thread real time. Results are read back from the writable
 * folder with readFile() and storeValue().
 */
#pragma once
// The init scene's test support: packaged assets (a language file, a file list, the resource
// archive and the seed local store) and a writable folder in a temporary folder, scene 1 built
// from the scene factory as the game builds it, and frames of 1/60 s.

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

namespace init_test {

namespace fs = std::filesystem;

// Reads in binary, so archives come back byte for byte. A missing file gives an empty string and
// no error, so a test that cares about the difference has to ask for the file's existence.
inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates missing parent folders, so it works right after the writable folder was emptied, and it
// replaces a file that already exists.
inline void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A language file for the running publisher (0) with the given candidates as (code, enable).
inline std::string languageFile(const std::vector<std::pair<std::string, int>>& candidates) {
    std::string xml = "<?xml version=\"1.0\"?>\n<Localizing>\n<MORVANESOFT>\n";
    for (const auto& [code, enable] : candidates) {
        xml += "<Locale LocalCode=\"" + code + "\" enable=\"" + std::to_string(enable) + "\" />\n";
    }
    // The second publisher's block has an enabled language, zz, that no test lists as a candidate.
    // If the wrong block were read, that code would turn up among the choices.
    return xml + "</MORVANESOFT>\n<HALVO><Locale LocalCode=\"zz\" enable=\"1\" /></HALVO>\n</Localizing>\n";
}

// Without a language the element is left out altogether, which is how a store looks before a
// language was chosen. store(1) gives data version 1, no finished card download, music on and
// effects off.
inline std::string store(int dataVersion, const std::string& language = "") {
    std::string xml = "<?xml version=\"1.0\"?>\n<ROOT>\n<DataVersion value=\"" + std::to_string(dataVersion) +
                      "\" />\n<CardDownloadComplete value=\"0\" />\n";
    if (!language.empty()) xml += "<LANGUAGE value=\"" + language + "\" />\n";
    return xml + "<SOUNDBGM value=\"1\" />\n<SOUNDEFF value=\"0\" />\n</ROOT>\n";
}

// A missing file, root, element or attribute all give an empty string, so the result alone does
// not tell an absent value from an empty one. For a store made by store(1), "SOUNDEFF" gives "0".
inline std::string storeValue(const fs::path& path, const char* name) {
    TiXmlDocument document;
    const std::string text = readFile(path);
    document.Parse(text.c_str());
    const TiXmlElement* root = document.FirstChildElement("ROOT");
    const TiXmlElement* element = root ? root->FirstChildElement(name) : nullptr;
    const char* value = element ? element->Attribute("value") : nullptr;
    return value ? value : "";
}

// The string table the install brings: the texts the init scene's popups show.
inline constexpr const char* kStringTable =
    "<String><GameString>"
    "<String name=\"Locale\" value=\"en\" />"
    "<String name=\"NetworkDisconnect\" value=\"disconnected\" />"
    "<String name=\"WebError\" value=\"web error\" />"
    "<String name=\"ErrorCode\" value=\"refused %d\" />"
    "<String name=\"ServerResponseDataError\" value=\"unreadable answer\" />"
    "<String name=\"SNSRequestFail\" value=\"download failed\" />"
    "<String name=\"NetworkWait\" value=\"wait\" />"
    "<String name=\"MaintainenceMode\" value=\"maintenance\" />"
    "<String name=\"MaintainenceTime\" value=\"Time:\" />"
    "<String name=\"MaintainenceText\" value=\"Details:\" />"
    "</GameString></String>";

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
        // The list names the archive as well as the loose files, so the install copies the archive
        // first and unpacks the copy.
        writeFile(assets_ / "filelist_en.txt", "./ZQ/data/ZQ_BadWordChat.txt\n./ZQ/Image/a.png\n./Resources_en.zip\n");
        writeFile(assets_ / "ZQ/data/ZQ_BadWordChat.txt", "badword\n");
        writeFile(assets_ / "ZQ/Image/a.png", "picture");
        writeFile(assets_ / "ZQUserGameData.xml", store(1));
        tools::ZipBuilder zip;
        // The string tables exist in the archive and nowhere else, so finding one in the writable
        // folder shows that it was unpacked. The ko table is a bare marker without the popup
        // texts.
        zip.file("ZQ/en/data/ZQStringData.xml", kStringTable)
            .file("ZQ/ko/data/ZQStringData.xml", "<ROOT><Locale value=\"ko\" /></ROOT>");
        zip.write((assets_ / "Resources_en.zip").string());
    }

    // Runs while the temporary folder still exists, since a fixture's members are destroyed after
    // TearDown.
    void TearDown() override { testing_support::resetProcess(); }

    // Scene 1 built and run as the game does.
    ZQInitLayer* start() {
        // The result is null when the factory built another kind of scene, so callers assert on it
        // before use. The layer is reached through its scene and is not the caller's to delete.
        GameContext* context = GameContext::getCtx();
        context->CreateScene(ZQInitScene::kSceneId);
        auto* scene = dynamic_cast<ZQInitScene*>(context->getScene());
        context->RunScene();
        return scene ? scene->layer() : nullptr;
    }

    // Frames until the layer has taken up the install; the thread gets real time between frames
    // (at most about 20 s, far beyond what the small install needs).
    static void runUntilSettled(ZQInitLayer* layer) {
        // The loop ends on success, on failure or when the rounds run out, and does not report
        // which. Callers check gameDataReady() or installFailed() afterwards.
        for (int i = 0; i < 20000 && !layer->gameDataReady() && !layer->installFailed(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static void frames(int n) {
        // Game time passes without real waiting: 60 frames are one second to the scene but may
        // take almost no time for the install thread.
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(1.0f / 60);
    }

    // The menu has tag 0 in the chooser and its buttons count from 1, so the language at index j
    // has id j + 1. Null covers both a missing button and a chooser that is gone.
    static engine::Node* chooserButton(ZQInitLayer* layer, int id) {
        engine::Node* holder = layer->chooser();
        engine::Node* menu = holder ? holder->childByTag(0) : nullptr;
        return menu ? menu->childByTag(id) : nullptr;
    }

    fs::path storePath() const { return writable_ / "ZQ/ZQUserGameData.xml"; }

    // The order of these members matters: they are initialized from top to bottom, and each path
    // is built from one above it.
    testing_support::TempFolder folder_{"zq-init"};
    const fs::path root_ = folder_.path();
    const fs::path assets_ = root_ / "assets";
    const fs::path writable_ = root_ / "writable";
    const fs::path caches_ = root_ / "caches";
};

}  // namespace init_test
