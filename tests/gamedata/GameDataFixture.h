#pragma once
// Shared set-up of the game data tests: one writable and one assets folder for the whole program
// (the stored settings bind their file at first use), emptied around every test; the packaged
// seed of the local store; the real Java event sender bound into GameContext with a recorder in
// place of the app's Java part; a pinned clock and time zone. "Restarting" drops the game data and
// reads the stored settings again from their file, as a new process would.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/JavaRecorder.h"
#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "common/TimeZoneGuard.h"
#include "engine/Clock.h"
#include "engine/FileSystem.h"
#include "engine/JavaBridge.h"
#include "engine/JavaHandlerTable.h"
#include "engine/MessageBox.h"
#include "engine/Ref.h"
#include "engine/UserDefault.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/StringManager.h"
#include "platform/CCAdjust.h"
#include "platform/CCInAppPurchase.h"
#include "platform/CCPNS.h"
#include "platform/CCPackFileSystem.h"
#include "platform/JavaEvents.h"
#include "platform/SecretStore.h"

namespace gamedata_test {

namespace fs = std::filesystem;

using testing_support::JavaCall;
using testing_support::TempFolder;

// 2024-03-01 12:00:00 UTC.
constexpr std::int64_t kNow = 1709294400;

inline const char* kSeed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<ROOT>\n"
    "    <DataVersion value=\"1\" />\n"
    "    <CardDownloadComplete value=\"0\" />\n"
    "    <LANGUAGE value=\"ZQ/en/data/ZQStringData.xml\" />\n"
    "</ROOT>\n";

class GameDataTest : public ::testing::Test {
 protected:
    static const fs::path& root() {
        static const TempFolder folder("zq-gamedata");
        return folder.path();
    }
    static fs::path writable() { return root() / "writable"; }
    static fs::path assets() { return root() / "assets"; }
    static fs::path storeFile() { return writable() / "ZQ" / "ZQUserGameData.xml"; }
    static fs::path settingsFile() { return writable() / engine::UserDefault::kFileName; }

    void SetUp() override {
        resetProcess();
        fs::remove_all(writable());
        fs::remove_all(assets());
        fs::create_directories(writable());
        fs::create_directories(assets());
        engine::FileSystem& files = engine::FileSystem::instance();
        files.setWritableRoot(writable().string());
        files.setAssetsRoot(assets().string());
        files.setCachesRoot(writable().string());
        ASSERT_TRUE(engine::UserDefault::instance().reload());
        engine::MessageBox::clearHistory();
        TempFolder::writeAll(assets() / "ZQUserGameData.xml", kSeed);
        installGame();

        zone_.emplace("UTC");
        engine::Clock::instance().reset();
        engine::Clock::instance().setWallStart(kNow);

        GameContext::getCtx()->bindXXOSFuncPtr(&sendJavaEvent);
        java_.install();
    }

    void TearDown() override {
        data_.reset();
        resetProcess();
        zone_.reset();
        engine::Clock::instance().reset();
    }

    static void resetProcess() { testing_support::resetProcess(); }

    // What the installation leaves before the game data is made: the string table and the two
    // download lists the game data reads when it is made. Files are written below the writable
    // folder; the string table is loaded.
    static void installGame() {
        TempFolder::writeAll(
            writable() / "ZQ/en/data/ZQStringData.xml",
            "<String><GameString><String name=\"Locale\" value=\"en\"/></GameString></String>");
        TempFolder::writeAll(writable() / "ZQ/en/data/ZQZipFileDownloadList.xml", "<ZQZipFileDownloadList/>");
        TempFolder::writeAll(writable() / "ZQ/data/ZQOptionZipFileDownloadList.xml",
                             "<ZQOptionZipFileDownloadList enable=\"0\"/>");
        StringManager::getStringManager()->initData(std::string("ZQ/en/data/ZQStringData.xml"), true);
        engine::MessageBox::clearHistory();
    }

    // Opens the game data (and the local store) as the init scene does.
    ZQUserGameData& open() {
        data_ = std::make_unique<ZQUserGameData>();
        return *data_;
    }
    // A new process: the game data is made again and the stored settings are read from their file.
    // The secret store stays (it is the platform's).
    ZQUserGameData& restart() {
        data_.reset();
        EXPECT_TRUE(engine::UserDefault::instance().reload());
        return open();
    }

    std::vector<JavaCall> takeJava() { return java_.take(); }

    std::unique_ptr<ZQUserGameData> data_;
    testing_support::JavaRecorder java_;
    std::optional<testing_support::TimeZoneGuard> zone_;
};

}  // namespace gamedata_test
