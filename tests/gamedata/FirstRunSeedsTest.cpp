// A first run of the game with the sample assets: when the game data open the local store and
// the three battle resume documents, each is seeded from its packaged asset without a message
// box, and the seeded copies are written into the writable folder.

#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "engine/Ref.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "host/GameRun.h"

namespace {

namespace fs = std::filesystem;

const char* const kSeededDocuments[] = {"ZQUserGameData.xml", "ZQGameIsPlaying.xml", "ZQBattleData.xml",
                                        "ZQOriginalBattleData.xml"};

class FirstRunSeeds : public ::testing::Test {
 protected:
    void SetUp() override {
        testing_support::resetProcess();
        fs::create_directories(dir_.path() / "no_assets");
    }
    void TearDown() override { testing_support::resetProcess(); }

    // Runs the game fresh on assets; in its third frame the game data are created and loaded as
    // the init scene does at the end of the installation. The texts of the "can not get file
    // data" boxes of the run, from its trace.
    std::vector<std::string> unreadableFilesOfARun(const fs::path& assets) {
        host::RunOptions options;
        options.frames = 6;
        options.fresh = true;
        options.writable = (dir_.path() / "writable").string();
        options.assets = assets.string();
        options.trace = (dir_.path() / "trace.jsonl").string();
        options.seed = 1;
        host::GameRun run(options);
        run.host().addFrameEndHook([&] {
            if (run.host().currentFrame() != 2) return;
            auto data = std::make_unique<ZQUserGameData>();
            data->initXmData();
        });
        EXPECT_EQ(run.run().exitCode, 0);

        std::vector<std::string> texts;
        std::ifstream in(dir_.path() / "trace.jsonl");
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        for (std::string line; std::getline(in, line);) {
            Json::Value event;
            std::string errors;
            if (!reader->parse(line.data(), line.data() + line.size(), &event, &errors)) continue;
            if (event["ev"].asString() == "message_box" &&
                event["title"].asString() == "can not get file data")
                texts.push_back(event["text"].asString());
        }
        return texts;
    }

    static bool names(const std::vector<std::string>& texts, const std::string& file) {
        for (const std::string& text : texts)
            if (text.find(file) != std::string::npos) return true;
        return false;
    }

    testing_support::TempFolder dir_{"zq-first-run"};
};

TEST_F(FirstRunSeeds, TheStoreAndTheResumeDocumentsOpenSilentlyFromTheSampleSeeds) {
    const fs::path assets = fs::path(ZQ_SOURCE_DIR) / "resources" / "assets";
    const std::vector<std::string> unreadable = unreadableFilesOfARun(assets);
    for (const char* document : kSeededDocuments) {
        SCOPED_TRACE(document);
        EXPECT_FALSE(names(unreadable, document)) << "a box was shown for the document";
        const fs::path copy = dir_.path() / "writable" / "ZQ" / document;
        ASSERT_TRUE(fs::exists(copy)) << "the seed is saved into the writable folder";
        EXPECT_FALSE(testing_support::TempFolder::readAll(copy).empty());
    }
    EXPECT_NE(testing_support::TempFolder::readAll(dir_.path() / "writable" / "ZQ" / "ZQGameIsPlaying.xml")
                  .find("<IsPlaying value=\"0\""),
              std::string::npos)
        << "a first run has no battle in progress";
}

TEST_F(FirstRunSeeds, WithoutSeedsEachDocumentShowsItsBoxOnce) {
    const std::vector<std::string> unreadable = unreadableFilesOfARun(dir_.path() / "no_assets");
    for (const char* document : kSeededDocuments) {
        SCOPED_TRACE(document);
        EXPECT_EQ(std::count(unreadable.begin(), unreadable.end(), std::string(document)), 1);
    }
}

}  // namespace
