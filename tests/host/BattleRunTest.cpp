// zq-host run --battle MAP: the sample battle as scene 4, with its music, start voice, start
// effect and state changes in the trace.

#include "host/BattleRun.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/ProcessReset.h"
#include "common/TempFolder.h"

namespace host {
namespace {

class BattleRun : public ::testing::Test {
 protected:
    void SetUp() override { testing_support::resetProcess(); }
    void TearDown() override { testing_support::resetProcess(); }

    RunOptions options(int map, std::int64_t frames) const {
        RunOptions o;
        o.frames = frames;
        o.writable = folder_.file("writable");
        o.trace = folder_.file("trace.jsonl");
        o.seed = 3;
        o.battleMap = map;
        return o;
    }

    std::vector<Json::Value> trace() const {
        std::vector<Json::Value> lines;
        std::ifstream in(folder_.file("trace.jsonl"));
        std::string line;
        Json::CharReaderBuilder builder;
        while (std::getline(in, line)) {
            Json::Value value;
            std::string errors;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            if (reader->parse(line.data(), line.data() + line.size(), &value, &errors)) lines.push_back(value);
        }
        return lines;
    }

    testing_support::TempFolder folder_;
};

TEST_F(BattleRun, SampleBattleStartsWithItsMusicVoiceAndStartEffect) {
    const RunResult result = runBattle(options(5, 120));
    ASSERT_EQ(result.exitCode, 0) << result.reason;
    bool music = false, voice = false, voicePlayed = false, effect = false;
    double stateTwoAt = -1;
    std::vector<int> states;
    for (const Json::Value& e : trace()) {
        const std::string ev = e["ev"].asString();
        if (ev == "scene_created") {
            EXPECT_EQ(e["class"].asString(), "ZQBattleScene");
        }
        if (ev == "battle_music" && e["path"].asString() == "ZQ/Sound/ZQ_BATTLE_01.mp3") {
            music = e["volume"].asDouble() == 0.5 && e["loop"].asBool();
            EXPECT_FALSE(voice) << "the music plays from the set-up, before the voice";
        }
        if (ev == "battle_sound" && e["number"].asInt() == 39) voice = e["path"].asString() == "ZQ/en/Sound/39.mp3";
        if (ev == "sound" && e["path"].asString().find("ZQ/en/Sound/39.mp3") != std::string::npos) voicePlayed = true;
        if (ev == "battle_effect" && e["motion"].asString() == "ZQ_EFF_BattleStart")
            effect = e["made"].asBool() && e["length"].asDouble() > 0;
        if (ev == "battle_state") {
            states.push_back(e["id"].asInt());
            if (e["id"].asInt() == 2) stateTwoAt = e["t"].asDouble();
        }
    }
    EXPECT_TRUE(music);
    EXPECT_TRUE(voice);
    EXPECT_TRUE(voicePlayed) << "the sample voice file is played";
    EXPECT_TRUE(effect);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), 1);
    EXPECT_NEAR(stateTwoAt, 1.0, 0.02) << "state 1 waits for the start effect";
}

TEST_F(BattleRun, MapWithoutSampleSetUpIsRefusedWithItsReason) {
    const RunResult result = runBattle(options(999, 10));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.reason.find("battle-map-999.json"), std::string::npos) << result.reason;
}

}  // namespace
}  // namespace host
