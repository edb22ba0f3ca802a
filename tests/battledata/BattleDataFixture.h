#pragma once
// Shared set-up of the battle data tests: the game data fixture's folders, store seed and clock,
// plus a resource pack made of the sample tables (cards, enemies, battle configuration, ranking
// points) and the game data handed to the context, where the battle backup object reaches it.
// "Restarting" makes a new game data object over the same folder, as a new process would.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "game/zq/GameContext.h"
#include "game/zq/data/SkillTables.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQUserGameData.h"
#include "common/TempFolder.h"
#include "gamedata/GameDataFixture.h"
#include "tools/ZipBuilder.h"

namespace battledata_test {

namespace fs = std::filesystem;

inline std::string readText(const fs::path& path) { return testing_support::TempFolder::readAll(path); }
inline void writeText(const fs::path& path, const std::string& text) {
    testing_support::TempFolder::writeAll(path, text);
}

inline const fs::path& sampleTables() {
    static const fs::path path = fs::path(ZQ_SOURCE_DIR) / "resources" / "pack" / "ZQ" / "data";
    return path;
}

class BattleDataTest : public gamedata_test::GameDataTest {
 protected:
    void SetUp() override {
        GameDataTest::SetUp();
        ZQBattleInfo::release();
        SkillTables::shared().reset();
        // The seeds of the three resume documents, as the app's assets ship them.
        for (const char* name : {"ZQGameIsPlaying.xml", "ZQBattleData.xml", "ZQOriginalBattleData.xml"}) {
            writeText(assets() / name, readText(fs::path(ZQ_SOURCE_DIR) / "resources" / "assets" / name));
        }
        std::map<std::string, std::string> pack;
        for (const auto& file : fs::directory_iterator(sampleTables())) {
            if (file.path().extension() == ".xml") {
                pack["ZQ/data/" + file.path().filename().string()] = readText(file.path());
            }
        }
        writePack(pack);
    }

    void TearDown() override {
        ZQBattleInfo::release();
        SkillTables::shared().reset();
        GameDataTest::TearDown();
    }

    void writePack(const std::map<std::string, std::string>& files) {
        tools::ZipBuilder zip;
        for (const auto& [path, content] : files) zip.file(path, content);
        ASSERT_TRUE(zip.write((writable() / "ZQ.dat").string()));
        CCPackFileSystem::getPackageManager()->zip_close();
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    }

    // A new process over the test's folder: a new context (with a new backup object) and a new
    // game data object, loaded as the init scene loads it. A second call is a restart.
    ZQUserGameData& start() {
        GameContext::removeCtx();
        ZQBattleInfo::release();
        GameContext* context = GameContext::getCtx();
        context->setZQUserGameData(std::make_unique<ZQUserGameData>());
        ZQUserGameData& data = *context->getZQUserGameData();
        data.initXmData();
        return data;
    }

    static ZQBackUpGameData& backup() { return *GameContext::getCtx()->getBackupZQUserGameData(); }

    static fs::path resumeFile(const char* name) { return writable() / "ZQ" / name; }
};

}  // namespace battledata_test
