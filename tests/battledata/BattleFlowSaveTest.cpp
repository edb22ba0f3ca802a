/*
 * Takes battle state out of a running flow, through the backup object into the stored battle
 * document, and back into a second flow. The flow calls its host, which saves once at the input
 * state and records the flow's digest at that moment; the test then decodes the document, checks
 * its codes and compares the digest after a restore. The later tests cover the other entrance to a
 * battle, where user data and the tables are gathered into sources and turned into a set-up. The
 * skill counters and the game context are shared objects, so a test calls start() before it
 * touches the context.
 */
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <json/json.h>

#include "BattleDataFixture.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/ui/battle/BattleFlowMemory.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/NullBattlePresenter.h"

namespace battledata_test {
namespace {

// Saves through the battle backup object into the battle data document, as the context's two
// save calls do, once the flow waits for input.
class DocumentHost : public BattleFlowHost {
 public:
    // Returns early until the flow waits for input, and again after the first save, so the
    // document and the digest describe the same moment. The collected values go to the backup
    // object first and the document is saved last, since a value set after that call would not be
    // part of this save.
    void SaveBattlePoint(BattleFlow& flow) override {
        if (flow.GetCurrentBattleState() != E_BATTLE_STATE_WAIT_INPUT || saved) return;
        ZQBackUpGameData& backup = *GameContext::getCtx()->getBackupZQUserGameData();
        BattleFlowMemory memory(flow, backup);
        memory.SaveMemoryPuzzle();
        memory.SaveMemorySkillBuff();
        Json::Value values(Json::objectValue);
        BattleSnapshot::writeMemory(memory.collectBattleMemory(), CSkillUnique::Instance(), CFuncUnique::Instance(),
                                    values);
        // The snapshot names its members by decimal code, while the backup object takes the code
        // as an int, so member "104" is stored under 104.
        for (const std::string& key : values.getMemberNames()) backup.SetBackUpData(std::atoi(key.c_str()), values[key]);
        backup.SaveZQBattleGameData();
        // Set only after the document is saved; it also ends the frame loop of the test.
        saved = true;
        digest = flow.Digest();
    }
    void callback_ResultBattle() override {}
    void ShowRetryPopup() override {}
    // Handed out by reference, so a count the flow raises is the same one that SaveBattlePoint
    // writes into the snapshot.
    int& skillUniqueCounter() override { return CSkillUnique::Instance(); }
    int& funcUniqueCounter() override { return CFuncUnique::Instance(); }
    bool saved = false;
    std::string digest;
};

// Fills the first slots and leaves the rest empty, so members must not exceed the size of the
// party array. Elements go round 1 to 4: slots 0 to 3 get 1, 2, 3, 4. Nothing here is random, so
// two calls with the same number give equal set-ups, which the resume check needs.
BattleSetup party(int members) {
    BattleSetup setup;
    setup.mapId = 5;
    for (int slot = 0; slot < members; ++slot) {
        SkillMemberRecord m;
        m.id = 100 + slot;
        m.element = slot % 4 + 1;
        m.maxHP = 1200;
        m.AP = 300;
        setup.party[static_cast<std::size_t>(slot)] = m;
    }
    BattleStageSetup stage;
    _ST_BATTLE_ENEMY e;
    e.enemyId = 1;
    e.element = 2;
    e.maxHP = e.HP = 900;
    e.attack = 80;
    e.attackTurns = 2;
    stage.stage.enemies.push_back(e);
    // Lower and upper bound are equal, so enemy 0 has an interval of 2, the same as its
    // attackTurns.
    stage.attackIntervals[0] = {2, 2};
    setup.stages.push_back(stage);
    // Running totals in percent, not single shares: the steps are 30, 25, 20, 15, 10 and 0.
    setup.colourTables.push_back({30, 55, 75, 90, 100, 100});
    return setup;
}

// Compares the stored codes as whole sets, so an extra code fails as well as a missing one. A new
// code in the snapshot has to be added to the expected list here.
TEST_F(BattleDataTest, SaveAtTheInputStateWritesEveryCodeIntoTheBattleDocument) {
    ZQUserGameData& data = start();
    EngineBattleRandom random(7);
    NullBattlePresenter presenter;
    DocumentHost host;
    BattleFlow flow(party(4), random, presenter, host);
    flow.InitView();
    // Stops at the first save. The limit of 100 frames, about 1.7 seconds of battle time, keeps a
    // flow that does not reach the input state from looping on; the assertion below then reports
    // it.
    for (int frame = 0; frame < 100 && !host.saved; ++frame) flow.FrameMove(1.0f / 60.0f);
    ASSERT_TRUE(host.saved);

    const char* stored = data.GetZQUserBattleData("S");
    ASSERT_NE(stored, nullptr);
    const std::optional<Json::Value> snapshot = BattleSnapshot::decode(stored);
    ASSERT_TRUE(snapshot);
    std::set<std::string> keys;
    for (const std::string& key : snapshot->getMemberNames()) keys.insert(key);
    std::set<std::string> expected;
    // With the ranges further down this makes 10 + 13 + 17 + 6 = 46 codes.
    for (int code = 101; code <= 110; ++code) expected.insert(std::to_string(code));
    for (int code : {121, 122, 123, 126, 127, 128, 129, 132, 133, 134, 135, 136, 201}) {
        expected.insert(std::to_string(code));
    }
    for (int code = 151; code <= 167; ++code) expected.insert(std::to_string(code));
    for (int code = 214; code <= 219; ++code) expected.insert(std::to_string(code));
    EXPECT_EQ(keys, expected);
    EXPECT_EQ((*snapshot)["201"].size(), 12u);
    EXPECT_TRUE((*snapshot)["104"][4].isNull()) << "a party of four leaves the fifth slot null";

    // What the document holds resumes into the battle that saved it.
    EngineBattleRandom otherRandom(1);
    DocumentHost otherHost;
    // The second flow has the same party but another seed, 1 instead of 7, and is not initialised
    // or stepped. An equal digest therefore cannot come from replaying the same draws.
    BattleFlow resumed(party(4), otherRandom, presenter, otherHost);
    const BattleResume result = resumed.Restore(*snapshot);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(resumed.Digest(), host.digest);
}

}  // namespace
}  // namespace battledata_test

#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/ui/battle/BattleSetupFromGameData.h"

namespace battledata_test {
namespace {

TEST_F(BattleDataTest, BattleSetUpComesFromTheBattleDataAndTheTables) {
    ZQUserGameData& data = start();
    ZQUserBattleData& battle = *data.getZQUserBattleData();
    _ST_BATTLE_AVATAR member;
    member.avatar.cardId = 5;  // element 1 in the sample card table
    member.maxHP = 1500;
    member.attack = 400;
    member.activeSkillId = 10050;
    member.secondSkillId = 7;
    member.leaderSkillId = 8;
    battle.SetBattleMember(0, member);
    _ST_BATTLE_AVATAR unknown = member;
    unknown.avatar.cardId = 999999;  // no card: no element, the slot stays empty
    battle.SetBattleMember(1, unknown);
    battle.SetCurrentHealPoint(1200);
    _ST_BATTLE_STAGE stage;
    _ST_BATTLE_ENEMY enemy;
    enemy.enemyId = 1;  // attack turns 2 to 3 in the sample enemy table
    enemy.element = 2;
    enemy.maxHP = enemy.HP = 800;
    stage.enemies.push_back(enemy);
    battle.SetBattleStageList({stage});

    // Holds plain pointers into the game data object, which has to outlive the call to
    // MakeBattleSetup.
    BattleSetupSources sources;
    sources.battle = &battle;
    sources.cards = data.getZQcardInfoData();
    sources.maps = data.getZQMapInfoData();
    sources.settings = ZQBattleInfo::share();
    sources.mapId = 5;
    const BattleSetup setup = MakeBattleSetup(sources);
    ASSERT_TRUE(setup.party[0]);
    EXPECT_EQ(setup.party[0]->element, 1);
    EXPECT_EQ(setup.party[0]->activeSkillId, 10050);
    // The skills move one name along: the member's secondSkillId 7 arrives as leaderSkillId, and
    // its leaderSkillId 8 as bondSkillId. The two values differ so that a swap would show.
    EXPECT_EQ(setup.party[0]->leaderSkillId, 7);
    EXPECT_EQ(setup.party[0]->bondSkillId, 8) << "the leader's bond skill";
    EXPECT_FALSE(setup.party[1]);
    // Comes from the current heal point of 1200, not from the member's maxHP of 1500.
    EXPECT_EQ(setup.partyHP, 1200);
    ASSERT_EQ(setup.stageCount(), 1);
    EXPECT_EQ(setup.stages[0].attackIntervals[0], (std::pair<int, int>{2, 3}));
    ASSERT_EQ(setup.colourTables.size(), 2u);
    EXPECT_EQ(setup.colourTables[0], (std::array<int, 6>{30, 55, 75, 90, 100, 100}));
}

TEST_F(BattleDataTest, TheStrategyCardTutorialBringsItsTeamsCardAloneAndAtLeastItsCostLessSix) {
    ZQUserGameData& data = start();
    ZQUserBattleData& battle = *data.getZQUserBattleData();
    battle.SetTotalSecretPlan(0);
    BattleSetupSources sources;
    sources.battle = &battle;
    sources.cards = data.getZQcardInfoData();
    sources.tutorial = data.getZQTutorialData();
    sources.otherCards = data.getZQTheOtherCardData();
    sources.player = data.getZQUserCommonData();
    sources.zone = kTutorialZone;
    // Card and cost are read from the tables rather than written here, so the test follows a
    // change of the data. The check for a card above 0 keeps the cost lookup from running without
    // a card.
    const int card = data.getZQTutorialData()->getTutorialTeamInfobyMapID(kStrategyTutorialMap).etcCard;
    ASSERT_GT(card, 0);
    const int cost = data.getZQTheOtherCardData()->getZQSecretPlanCardInfobyID(card).cost;
    for (int map : {kStrategyTutorialMap, 50003}) {
        SCOPED_TRACE(map);
        sources.mapId = map;
        const BattleSetup setup = MakeBattleSetup(sources);
        if (map == kStrategyTutorialMap) {
            EXPECT_EQ(setup.secretPlans, (std::vector<std::pair<int, int>>{{card, 1}}));
            // The set-up carries the full cost; taking 6 off is left to the flow. The same minimum
            // is expected in the user's battle data after the call.
            EXPECT_EQ(setup.minSecretPlan, cost) << "the flow starts the battle with at least Cost - 6";
            EXPECT_EQ(battle.GetMinSecretPlan(), cost);
        } else {
            EXPECT_EQ(setup.secretPlans, SecretPlanList(*data.getZQUserCommonData())) << "the player's own cards";
        }
    }
}

// Each total is divided by the last one: 10 of 50 gives 20, 40 of 50 gives 80. A last total of 0
// gives no table, as there is nothing to divide by. With a last total of 20, the entry -5 would be
// -25 percent and reads 0 instead.
TEST(BattleSetUpColours, RunningTotalsBecomePercents) {
    const std::int32_t half[6] = {10, 20, 30, 40, 50, 50};
    EXPECT_EQ(ColourPercents(half), (std::optional<std::array<int, 6>>{{20, 40, 60, 80, 100, 100}}));
    const std::int32_t none[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(ColourPercents(none));
    const std::int32_t negative[6] = {-5, 10, 10, 10, 10, 20};
    EXPECT_EQ(ColourPercents(negative), (std::optional<std::array<int, 6>>{{0, 50, 50, 50, 50, 100}}));
}

}  // namespace
}  // namespace battledata_test
