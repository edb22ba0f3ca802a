#pragma once
// The game data over the sample resources, as a first run leaves them: the resource pack built
// from resources/pack, the loose assets and the English archive's files in the writable folder,
// and the sample string table. initXmData has run. Replies are parsed from JSON texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameDataFixture.h"
#include "platform/CCPackFileSystem.h"
#include "platform/JsonRead.h"
#include "tools/ZipBuilder.h"

namespace gamedata_test {

class SampleGameDataTest : public GameDataTest {
 protected:
    static fs::path resources() { return fs::path(ZQ_SOURCE_DIR) / "resources"; }

    void SetUp() override {
        GameDataTest::SetUp();
        tools::ZipBuilder pack;
        for (const auto& file : fs::directory_iterator(resources() / "pack" / "ZQ" / "data"))
            pack.file("ZQ/data/" + file.path().filename().string(), TempFolder::readAll(file.path()));
        // The pack lives in the writable folder, where the first run puts it.
        ASSERT_TRUE(pack.write((writable() / "ZQ.dat").string()));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        for (const char* seed : {"ZQGameIsPlaying.xml", "ZQBattleData.xml", "ZQOriginalBattleData.xml"})
            TempFolder::writeAll(assets() / seed, TempFolder::readAll(resources() / "assets" / seed));
        for (const auto& file : fs::directory_iterator(resources() / "assets" / "ZQ" / "data"))
            TempFolder::writeAll(writable() / "ZQ" / "data" / file.path().filename(), TempFolder::readAll(file.path()));
        // The localised tables come partly as loose assets (the string table, read before the
        // install) and partly from the archive.
        for (const auto& file : fs::directory_iterator(resources() / "assets" / "ZQ" / "en" / "data"))
            TempFolder::writeAll(writable() / "ZQ" / "en" / "data" / file.path().filename(), TempFolder::readAll(file.path()));
        for (const auto& file : fs::directory_iterator(resources() / "archive" / "en" / "ZQ" / "en" / "data"))
            TempFolder::writeAll(writable() / "ZQ" / "en" / "data" / file.path().filename(), TempFolder::readAll(file.path()));
        StringManager::getStringManager()->initData(std::string("ZQ/en/data/ZQStringData.xml"), true);
        open().initXmData();
        for (const auto& box : engine::MessageBox::history()) ADD_FAILURE() << "unreadable: " << box.text;
        engine::MessageBox::clearHistory();
    }

    ZQUserGameData& data() { return *data_; }
    ZQUserCommonData& profile() { return *data_->getZQUserCommonData(); }

    static Json::Value json(const std::string& text) {
        std::optional<Json::Value> value = JsonRead::parseObject(text);
        EXPECT_TRUE(value) << text;
        return value ? *value : Json::Value(Json::objectValue);
    }
};

}  // namespace gamedata_test
