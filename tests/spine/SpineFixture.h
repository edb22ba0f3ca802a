#pragma once
// Shared set-up of the start-up tests: fresh folders for the file roots, the engine and the game's
// process-wide objects back to their first state before and after every test, a scripted stand-in
// for the player's game data, and a recorder of the Java calls the game makes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/JavaRecorder.h"
#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/JavaBridge.h"
#include "engine/JavaHandlerTable.h"
#include "engine/MessageBox.h"
#include "engine/Ref.h"
#include "game/zq/GameContext.h"
#include "game/zq/SceneFactory.h"
#include "game/zq/data/ZQUserGameData.h"
#include "platform/BuildSettings.h"
#include "platform/CCPackFileSystem.h"
#include "platform/JavaEvents.h"
#include "platform/NativeEntries.h"
#include "platform/VideoPlayer.h"

namespace spine_test {

// Records every call the context and the application make of the game data, and answers as
// scripted.
class FakeGameData : public ZQUserGameData {
 public:
    std::vector<std::string>* calls;
    int isPlaying = 0;
    bool originalDecodes = true;
    bool runningDecodes = true;
    bool tutorialComplete = true;
    std::map<std::string, int> store;

    explicit FakeGameData(std::vector<std::string>* log) : calls(log) {}

    int getIntValue(const std::string& key) override {
        auto it = store.find(key);
        return it == store.end() ? 0 : it->second;
    }
    int GetZQIsPlaying() override { return isPlaying; }
    void SaveZQIsPlaying(int value) override {
        isPlaying = value;
        calls->push_back("SaveZQIsPlaying(" + std::to_string(value) + ")");
    }
    bool OriginalBattleDataDecoding() override {
        calls->push_back("OriginalBattleDataDecoding");
        return originalDecodes;
    }
    bool BattleDataDecoding() override {
        calls->push_back("BattleDataDecoding");
        return runningDecodes;
    }
    void removeElementBattleData(const std::string& name) override {
        calls->push_back("removeElementBattleData(" + name + ")");
    }
    void removeElementOriginalBattleData() override { calls->push_back("removeElementOriginalBattleData"); }
    void SaveZQBattleDataXML() override { calls->push_back("SaveZQBattleDataXML"); }
    bool getIsTutorialComplete() override { return tutorialComplete; }
    void ResetTotalSecretPlan() override { calls->push_back("ResetTotalSecretPlan"); }
};

using testing_support::JavaCall;

class SpineTest : public ::testing::Test {
 protected:
    void SetUp() override {
        resetProcess();
        folder_.empty();
        std::filesystem::create_directories(root_ / "writable");
        std::filesystem::create_directories(root_ / "assets");
        engine::FileSystem& files = engine::FileSystem::instance();
        files.setWritableRoot((root_ / "writable").string());
        files.setAssetsRoot((root_ / "assets").string());
        files.setCachesRoot((root_ / "writable").string());
        engine::MessageBox::clearHistory();
        java_.install();
    }

    void TearDown() override { resetProcess(); }

    // Everything process-wide back to how a fresh process starts.
    static void resetProcess() { testing_support::resetProcess(); }

    // Installs a scripted game data object in the context and returns it.
    FakeGameData* installGameData() {
        auto data = std::make_unique<FakeGameData>(&calls_);
        FakeGameData* raw = data.get();
        GameContext::getCtx()->setZQUserGameData(std::move(data));
        return raw;
    }

    // Runs n frames of 1/60 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(1.0f / 60);
    }

    testing_support::TempFolder folder_{"zq-spine"};
    const std::filesystem::path root_ = folder_.path();
    std::vector<std::string> calls_;
    testing_support::JavaRecorder java_;
};

}  // namespace spine_test
