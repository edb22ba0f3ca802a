/*
 * Drives the single GameContext through creating and running scenes, saving and resuming a battle,
 * building the version text, loading XML and owning game objects. CreateScene prepares a pending
 * scene and settles the scene id; RunScene then hands that scene to the Director, so the two are
 * called in this order. Results are read from captured trace events and from calls_, where the
 * fake game data and the scripted battle log their calls, which lets a test check order as well as
 * effect.
 */
#include <tinyxml.h>

#include <fstream>
#include <memory>

#include "SpineFixture.h"
#include "engine/Director.h"
#include "engine/Trace.h"
#include "game/zq/AbsScene.h"
#include "game/zq/BattleMemorySource.h"
#include "game/zq/PlaceholderScene.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/LayoutManager.h"
#include "manager/globalPacketReceiver.h"
#include "common/RecordingMainMenuEnv.h"
#include "platform/CCPackFileSystem.h"
#include "tools/ZipBuilder.h"

namespace spine_test {
namespace {

using Calls = std::vector<std::string>;

class GameContextTest : public SpineTest {
 protected:
    // Asks for the context on every use instead of keeping a pointer, because some tests destroy
    // it with removeCtx halfway and the next getCtx makes a new one.
    GameContext* ctx() { return GameContext::getCtx(); }

    std::string sceneClass() {
        AbsScene* scene = ctx()->getScene();
        return scene ? scene->className() : "(none)";
    }

    // Puts the context in a scene id by creating and running that scene.
    void enterScene(int id) {
        // The id is checked afterwards because a request need not end in the scene asked for: with
        // a battle to resume, a request for 3 leads to 4.
        ctx()->CreateScene(id);
        ctx()->RunScene();
        ASSERT_EQ(ctx()->getSceneID(), id);
    }
};

// The SNS id and token start as a single space, not as empty text, so an emptiness check does not
// tell whether a user is set.
TEST_F(GameContextTest, StartsEmptyAndAnswersMinusOneUntilASenderIsBound) {
    EXPECT_EQ(ctx()->getSceneID(), 0);
    EXPECT_EQ(ctx()->getScene(), nullptr);
    EXPECT_EQ(ctx()->getSNSId(), " ");
    EXPECT_EQ(ctx()->getSNSToken(), " ");
    EXPECT_EQ(ctx()->getZQUserGameData(), nullptr);
    EXPECT_EQ(ctx()->getZQCardManager(), nullptr);
    EXPECT_NE(ctx()->getBackupZQUserGameData(), nullptr);
    EXPECT_FALSE(ctx()->getEnterBattleSucess());
    EXPECT_EQ(ctx()->getOriginalGameServerURL(), "");
    EXPECT_EQ(ctx()->getReDirectGameServerURL(), "");

    EXPECT_EQ(ctx()->sendJavaEvent(35, "", 0, 0, ""), -1);
    EXPECT_TRUE(java_.calls().empty());

    ctx()->bindXXOSFuncPtr(&sendJavaEvent);
    // Null texts are accepted and reach the sender as empty strings.
    EXPECT_EQ(ctx()->sendJavaEvent(35, nullptr, 3, 4, nullptr), 0);
    ASSERT_EQ(java_.calls().size(), 1u);
    EXPECT_EQ(java_.calls()[0].channel, 35);
    EXPECT_EQ(java_.calls()[0].first, "");
    EXPECT_EQ(java_.calls()[0].a, 3);
    EXPECT_EQ(java_.calls()[0].b, 4);
    // Channels 8 and 9 are answered by the context itself with 2 and 1; the recorded call count
    // stays at 1 because nothing is passed on.
    EXPECT_EQ(ctx()->sendJavaEvent(8, "", 0, 0, ""), 2);
    EXPECT_EQ(ctx()->sendJavaEvent(9, "", 0, 0, ""), 1);
    EXPECT_EQ(java_.calls().size(), 1u);
}

// Only 0 and 1 have names of their own. Any other number from 2 up is appended to "PUBLISHER", as
// in PUBLISHER5, and a negative one gives an empty text.
TEST_F(GameContextTest, PublisherNamesOfTheTwoEditionsAndOfPlainOnes) {
    EXPECT_TRUE(ctx()->init(1));
    EXPECT_EQ(ctx()->getPublisher(), 1);
    EXPECT_EQ(ctx()->getPublisherElementString(0), "MORVANESOFT");
    EXPECT_EQ(ctx()->getPublisherElementString(1), "HALVO");
    EXPECT_EQ(ctx()->getPublisherElementString(2), "PUBLISHER2");
    EXPECT_EQ(ctx()->getPublisherElementString(5), "PUBLISHER5");
    EXPECT_EQ(ctx()->getPublisherElementString(-1), "");
}

TEST_F(GameContextTest, CreateSceneBuildsTheSceneOfEachId) {
    struct Case {
        int id;
        int sceneId;
        const char* className;
    };
    // The order of the rows matters. Ids 0, 7 and -3 create nothing, so they keep the id and the
    // running scene left by the row for 6 just before them.
    const Case cases[] = {
        {1, 1, "ZQInitScene"},           {2, 2, "ZQStartScene"},          {3, 3, "ZQMainMenuScene"},
        {4, 4, "ZQBattleScene"},         {5, 5, "ZQPVPBattleScene"},      {6, 6, "ZQGuildBattlePVPScene"},
        {0, 6, "ZQGuildBattlePVPScene"}, {7, 6, "ZQGuildBattlePVPScene"}, {-3, 6, "ZQGuildBattlePVPScene"},
    };
    for (const Case& c : cases) {
        ctx()->CreateScene(c.id);
        EXPECT_EQ(ctx()->getSceneID(), c.sceneId) << "id " << c.id;
        EXPECT_EQ(sceneClass(), c.className) << "id " << c.id;
        ctx()->RunScene();
        EXPECT_EQ(engine::Director::instance().runningScene(), ctx()->getScene()) << "id " << c.id;
    }
}

// Resuming needs mark 1 and both snapshots decoded, set-up first. The mark is set to 0 before
// decoding and back to 1 only when both succeed, so a bad snapshot leaves 0 behind and the next
// request does not try it again. Without a battle to resume, the stored battle data is removed and
// saved in that state.
TEST_F(GameContextTest, MainMenuRequestFollowsTheBattleResumeRule) {
    struct Case {
        const char* name;
        int mark;
        bool decodes;         // the set-up snapshot
        bool runningDecodes;  // the running snapshot
        int sceneId;
        const char* className;
        Calls calls;
        int markAfter;
    };
    // The last row shows that only the value 1 means a battle in progress: mark 2 takes the same
    // path as 0, and since that path does not write the mark, it stays 2.
    const Case cases[] = {
        {"battle in progress and decodable",
         1,
         true,
         true,
         4,
         "ZQBattleScene",
         {"SaveZQIsPlaying(0)", "OriginalBattleDataDecoding", "BattleDataDecoding", "SaveZQIsPlaying(1)"},
         1},
        {"battle in progress, set-up snapshot bad",
         1,
         false,
         true,
         3,
         "ZQMainMenuScene",
         {"SaveZQIsPlaying(0)", "OriginalBattleDataDecoding"},
         0},
        {"battle in progress, running snapshot bad",
         1,
         true,
         false,
         3,
         "ZQMainMenuScene",
         {"SaveZQIsPlaying(0)", "OriginalBattleDataDecoding", "BattleDataDecoding"},
         0},
        {"no battle",
         0,
         true,
         true,
         3,
         "ZQMainMenuScene",
         {"removeElementBattleData(S)", "removeElementOriginalBattleData", "SaveZQBattleDataXML"},
         0},
        {"mark of another value",
         2,
         true,
         true,
         3,
         "ZQMainMenuScene",
         {"removeElementBattleData(S)", "removeElementOriginalBattleData", "SaveZQBattleDataXML"},
         2},
    };
    for (const Case& c : cases) {
        // A new context per case drops the scene and game data of the previous one. The log is
        // cleared afterwards, so only calls made from here on are compared.
        GameContext::removeCtx();
        calls_.clear();
        FakeGameData* data = installGameData();
        data->isPlaying = c.mark;
        data->originalDecodes = c.decodes;
        data->runningDecodes = c.runningDecodes;
        // Values other than 0, so that the reset to 0 by the main menu request can be seen.
        CSkillUnique::Instance() = 5;
        CFuncUnique::Instance() = 9;

        engine::trace::Capture capture;
        ctx()->CreateScene(3);
        EXPECT_EQ(ctx()->getSceneID(), c.sceneId) << c.name;
        EXPECT_EQ(sceneClass(), c.className) << c.name;
        EXPECT_EQ(calls_, c.calls) << c.name;
        EXPECT_EQ(data->isPlaying, c.markAfter) << c.name;
        EXPECT_EQ(CSkillUnique::Instance(), 0) << c.name;
        EXPECT_EQ(CFuncUnique::Instance(), 0) << c.name;
        const auto created = capture.named("scene_created");
        ASSERT_EQ(created.size(), 1u) << c.name;
        EXPECT_EQ(created[0].integer("id"), c.sceneId) << c.name;
        // The event keeps both ids: for a resumed battle, requested is 3 while id is 4.
        EXPECT_EQ(created[0].integer("requested"), 3) << c.name;
        EXPECT_EQ(created[0].text("class"), c.className) << c.name;
    }
}

// With no game data there is no mark to read, so the request must neither resume nor fail.
TEST_F(GameContextTest, MainMenuWithoutGameDataIsThePlainMainMenu) {
    ctx()->CreateScene(3);
    EXPECT_EQ(ctx()->getSceneID(), 3);
    EXPECT_EQ(sceneClass(), "ZQMainMenuScene");
}

// A direct request for scene 4 skips the resume rule: the mark is neither cleared nor set, which
// the single logged call proves, and the skill counter keeps its 5 where a main menu request would
// zero it.
TEST_F(GameContextTest, BattleSceneResetsTheStrategyPointsAndDoesNotTouchTheMark) {
    FakeGameData* data = installGameData();
    data->isPlaying = 1;
    CSkillUnique::Instance() = 5;
    ctx()->CreateScene(4);
    EXPECT_EQ(ctx()->getSceneID(), 4);
    EXPECT_EQ(calls_, Calls{"ResetTotalSecretPlan"});
    EXPECT_EQ(CSkillUnique::Instance(), 5);
}

TEST_F(GameContextTest, LeavingTheBattleFlushesTheDailyMissionsUnlessAFlushIsWaiting) {
    // Every flush is traced, whether it had counts to send or not.
    engine::trace::Capture capture;
    // The capture lives for the whole test, so the count is cumulative and each check below
    // compares with the running total.
    auto flushCount = [&] { return static_cast<int>(capture.named("daily_mission_report").size()); };
    // The flag is static and outlives a test, so it is given a known value before the first
    // request.
    bool& waiting = CGlobalPacketReceiver::s_bWaitServerFlush;
    waiting = false;
    int flushes = 0;

    enterScene(3);
    ctx()->CreateScene(4);
    flushes = flushCount();
    EXPECT_EQ(flushes, 0) << "entering the battle sends nothing";
    ctx()->RunScene();
    // What counts is the scene id at the moment of the request: 4 to 5 flushes, while 3 to 4 and 5
    // to 3 do not.
    ctx()->CreateScene(5);
    flushes = flushCount();
    EXPECT_EQ(flushes, 1);
    ctx()->RunScene();
    ctx()->CreateScene(3);
    flushes = flushCount();
    EXPECT_EQ(flushes, 1) << "only scene 4 is a battle";

    enterScene(4);
    waiting = true;
    ctx()->CreateScene(4);
    flushes = flushCount();
    EXPECT_EQ(flushes, 1) << "a flush waiting for its answer is not sent twice";
    waiting = false;
    ctx()->CreateScene(7);
    flushes = flushCount();
    EXPECT_EQ(flushes, 2) << "any request while in scene 4 flushes, even one that creates nothing";
}

// Traced through: scene 2 runs, 5 is pending, then 7 is requested. The pending scene is released
// and the id stays 5, although scene 2 is still the one running.
TEST_F(GameContextTest, UnknownIdKeepsTheCurrentIdAndDropsThePendingScene) {
    enterScene(2);
    AbsScene* running = ctx()->getScene();

    ctx()->CreateScene(5);
    // A weak reference watches the pending scene without keeping it alive, so it turns empty as
    // soon as the context lets go.
    engine::WeakRef<AbsScene> pending(ctx()->getScene());
    ASSERT_TRUE(pending);

    engine::trace::Capture capture;
    ctx()->CreateScene(7);
    EXPECT_EQ(ctx()->getSceneID(), 5);
    EXPECT_FALSE(pending) << "the never-run scene is released";
    EXPECT_EQ(capture.named("scene_not_created").size(), 1u);

    ctx()->RunScene();
    EXPECT_EQ(engine::Director::instance().runningScene(), running) << "nothing pending, nothing run";
}

// A pending scene that is never run must not leak: the context's reference is the only one, so
// replacing it destroys the scene.
TEST_F(GameContextTest, SecondCreateSceneReleasesTheFirstPendingScene) {
    ctx()->CreateScene(1);
    engine::WeakRef<AbsScene> first(ctx()->getScene());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->referenceCount(), 1u) << "only the context holds a pending scene";

    ctx()->CreateScene(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(sceneClass(), "ZQStartScene");
    ctx()->RunScene();
    EXPECT_EQ(engine::Director::instance().runningScene()->className(), "ZQStartScene");
}

TEST_F(GameContextTest, RunSceneClearsTheLayoutSlotsAndReplacesWithTheFade) {
    // The layout manager's per-scene slots: a root dialog planted before each run is forgotten
    // when a scene is run.
    TiXmlDocument document;
    document.Parse("<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\"/></ROOT>");
    engine::RefPtr<engine::Node> holder(engine::makeNode<engine::Node>());
    int cleared = 0;
    // Plants a root dialog, runs, and counts the run if the dialog was forgotten. The lambda
    // returns nothing, as the fatal assertion inside it requires.
    auto runScene = [&] {
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        ASSERT_NE(layouts->createDefaultDialog(holder.get(), {}, {}, &document), nullptr);
        ctx()->RunScene();
        if (!layouts->getRootDialog()) ++cleared;
    };

    // With no scene pending, RunScene must leave the layout slots alone, or the screen still
    // running would lose its root dialog.
    runScene();
    EXPECT_EQ(cleared, 0) << "nothing pending";

    ctx()->CreateScene(1);
    engine::trace::Capture capture;
    runScene();
    EXPECT_EQ(cleared, 1);
    const auto replaced = capture.named("scene_replaced");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].text("class"), "ZQInitScene");
    EXPECT_FLOAT_EQ(engine::Director::instance().lastFadeDuration(), 0.6f);
    AbsScene* scene = ctx()->getScene();
    ASSERT_NE(scene, nullptr) << "the scene pointer names the running scene";
    EXPECT_EQ(engine::Director::instance().runningScene(), scene);
    // After the run, getScene gives a plain pointer that does not keep the scene alive; the
    // remaining reference is the one that keeps it running.
    EXPECT_EQ(scene->referenceCount(), 1u) << "the context gave up its reference";

    // The pending scene was used up by the previous run, so this call finds nothing and again
    // leaves the planted dialog in place.
    runScene();
    EXPECT_EQ(cleared, 1) << "a scene runs once";
}

// A creator that returns an empty reference is treated like an unknown id: the context keeps id 1.
TEST_F(GameContextTest, AFailingSceneCreatorCreatesNothing) {
    SceneFactory::instance().setCreator(2, [] { return engine::RefPtr<AbsScene>(); });
    enterScene(1);
    ctx()->CreateScene(2);
    EXPECT_EQ(ctx()->getSceneID(), 1);
}

// A battle that logs the two save calls and hands back whatever memory the test filled in. It does
// not own the log, which must outlive it.
class ScriptedBattle : public BattleMemorySource {
 public:
    Calls* calls;
    BattleMemory memory;
    explicit ScriptedBattle(Calls* log) : calls(log) {}
    void SaveMemoryPuzzle() override { calls->push_back("SaveMemoryPuzzle"); }
    void SaveMemorySkillBuff() override { calls->push_back("SaveMemorySkillBuff"); }
    // Not logged, so the expected call list holds only the two save calls. It returns a copy, so
    // storing the snapshot cannot alter the test's figures.
    BattleMemory collectBattleMemory() override { return memory; }
};

TEST_F(GameContextTest, SaveMemorySceneWritesTheBattleUnderItsCodesOnlyInScene4) {
    ScriptedBattle battle(&calls_);
    // The values 100 to 111 all differ, so a counter stored under a wrong code is noticed.
    for (int i = 0; i < 12; ++i) battle.memory.scoreCounters[i] = 100 + i;
    battle.memory.enemies = {{50, 80, 2}, {0, 120, -1}};
    battle.memory.partyCurrentHP = 777;
    // Pairs of member and hit points. Only slots with a member above 0 count towards the total:
    // 100 + 200 + 300 = 600, while the 999 of member 0 and the 50 of member -1 are left out.
    battle.memory.party = {{{1, 100}, {0, 999}, {3, 200}, {-1, 50}, {5, 300}}};
    battle.memory.currentStage = 2;
    battle.memory.battleState = 11;
    battle.memory.totalSecretPlan = 6;
    battle.memory.autoPlay = true;
    battle.memory.autoPlayLevel = 3;
    battle.memory.autoPlayHPThreshold = 40;
    // Above 32767 on purpose: stored as a signed 16-bit number it would come back as -300.
    battle.memory.value155 = 65236;
    battle.memory.value157 = -5;
    battle.memory.value162 = 2147483647;
    battle.memory.limitBlockSlots = {1, 2, 3, 4, 5, 6};
    battle.memory.specialLimitBlockSlots = {0, 0, 7, 0, 0, 8};
    battle.memory.dailyMissionCounters = {1, 0, 2, 0, 3, 4};
    // The reference is const for a reason: on a non-const Json::Value, reading a missing key with
    // [] adds it, which would hide missing codes and spoil the member count at the end.
    const Json::Value& snapshot = ctx()->getBackupZQUserGameData()->snapshot();

    // Id 0 stands for the state before any scene exists, so it is tried first and without entering
    // a scene. In all of these the save is ignored and the snapshot stays null.
    for (int id : {0, 1, 3, 5}) {
        if (id) enterScene(id);
        ctx()->SaveMemoryScene(&battle);
    }
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(snapshot.isNull());

    enterScene(4);
    // Set after the last scene request, since the main menu request in the loop above zeroes both
    // counters.
    CSkillUnique::Instance() = 41;
    CFuncUnique::Instance() = 42;
    ctx()->SaveMemoryScene(&battle);
    EXPECT_EQ(calls_, (Calls{"SaveMemoryPuzzle", "SaveMemorySkillBuff"}));

    const Json::Value& score = snapshot["201"];
    for (int i = 0; i < 12; ++i) {
        // Counters follow on from 202, except that 4 and 5 are swapped: counter 3 is under 205, 4
        // under 207, 5 under 206 and 6 under 208. The last one, 11, is under 213.
        const int code = i == 4 ? 207 : i == 5 ? 206 : 202 + i;
        EXPECT_EQ(score[std::to_string(code)].asInt(), 100 + i) << "counter " << i;
    }
    ASSERT_EQ(snapshot["109"].size(), 2u);
    EXPECT_EQ(snapshot["109"][0]["11"].asInt(), 50);
    EXPECT_EQ(snapshot["109"][0]["12"].asInt(), 80);
    EXPECT_EQ(snapshot["109"][1]["20"].asInt(), -1);
    EXPECT_EQ(snapshot["121"].asInt(), 777);
    EXPECT_EQ(snapshot["122"].asInt(), 600) << "slots without a member do not count";
    EXPECT_EQ(snapshot["151"].asInt(), 2);
    EXPECT_EQ(snapshot["152"].asInt(), 11);
    EXPECT_EQ(snapshot["123"].asInt(), 6);
    EXPECT_EQ(snapshot["126"].asInt(), 41);
    EXPECT_EQ(snapshot["127"].asInt(), 42);
    // The type is checked too, because asBool alone would also accept a number.
    EXPECT_TRUE(snapshot["132"].isBool());
    EXPECT_TRUE(snapshot["132"].asBool());
    EXPECT_TRUE(snapshot["133"].isBool());
    EXPECT_EQ(snapshot["134"].asInt(), 3);
    EXPECT_EQ(snapshot["136"].asInt(), 40);
    EXPECT_TRUE(snapshot["153"].isBool());
    EXPECT_EQ(snapshot["155"].asInt(), 65236) << "the tutorial refill index is unsigned 16-bit";
    EXPECT_EQ(snapshot["157"].asInt(), -5);
    EXPECT_EQ(snapshot["162"].asInt(), 2147483647);
    ASSERT_EQ(snapshot["128"].size(), 6u) << "all six limit slots";
    EXPECT_EQ(snapshot["128"][5].asInt(), 6);
    EXPECT_EQ(snapshot["129"][2].asInt(), 7);
    EXPECT_EQ(snapshot["129"][5].asInt(), 8);
    // The six daily counters take 214 to 219, directly after the score codes but at the top level,
    // not inside "201".
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(snapshot[std::to_string(214 + i)].asInt(), battle.memory.dailyMissionCounters[i]);
    }
    // For these codes only their presence is checked, not their values.
    for (const char* code : {"163", "164", "154", "158", "159", "160", "161", "135"}) {
        EXPECT_TRUE(snapshot.isMember(code)) << code;
    }
    // The checks above name 33 top-level codes, so a code added to or dropped from the snapshot
    // shows up here and needs this number changed.
    EXPECT_EQ(snapshot.size(), 33u);
}

TEST_F(GameContextTest, SaveBattleSceneWritesTheSnapshotThenTheMarkOnlyInScene4) {
    // A stand-in battle scene: the real one saves its own first point as it starts.
    SceneFactory::instance().setCreator(4, [] {
        // The new scene starts with one reference held here. A failed init gives it up through
        // release; otherwise adopt takes it over without adding another, so the scene is not
        // leaked.
        auto* scene = new PlaceholderScene(4, "ZQBattleScene");
        if (!scene->init()) {
            scene->release();
            return engine::RefPtr<AbsScene>();
        }
        return engine::RefPtr<AbsScene>::adopt(scene);
    });
    FakeGameData* data = installGameData();
    enterScene(3);
    calls_.clear();
    ctx()->SaveBattleScene();
    EXPECT_TRUE(calls_.empty());

    enterScene(4);
    // Entering a scene logs calls of its own, so the log is emptied before the save under test.
    calls_.clear();
    ctx()->SaveBattleScene();
    // The order matters: the mark tells the next start to resume, so it may be set only once the
    // snapshot it refers to has been written.
    EXPECT_EQ(calls_, (Calls{"SaveZQBattleDataXML", "SaveZQIsPlaying(1)"}));

    calls_.clear();
    ctx()->SaveBattleScene();
    EXPECT_EQ(calls_, Calls{"SaveZQBattleDataXML"}) << "the mark is set once";
    EXPECT_EQ(data->isPlaying, 1);
}

// Without game data there is nowhere to write, so saving in scene 4 must pass without a call and
// without failing.
TEST_F(GameContextTest, SaveBattleSceneWithoutGameDataWritesNothing) {
    enterScene(4);
    calls_.clear();
    ctx()->SaveBattleScene();
    EXPECT_TRUE(calls_.empty());
}

TEST_F(GameContextTest, LoadEnergyTimeRefreshesOnlyTheRunningMainMenu) {
    ctx();  // the context hands in the game's main menu; the recorder stands over it
    testing_support::RecordingMainMenuEnv menu;
    ctx()->loadEnergyTime();
    enterScene(2);
    ctx()->loadEnergyTime();
    // With a player whose pools the running menu can refresh.
    ctx()->setZQUserGameData(std::make_unique<ZQUserGameData>());
    // The scene id is 3 from here on, yet the main menu is still pending. The refresh therefore
    // has to look at the running scene, not at the id.
    ctx()->CreateScene(3);
    engine::trace::Capture capture;
    ctx()->loadEnergyTime();
    EXPECT_EQ(menu.count("updateMainMenuStamina"), 0u) << "a main menu not yet run does not count";
    EXPECT_TRUE(capture.named("stamina_refreshed").empty());
    ctx()->RunScene();
    // Drops what running the main menu traced itself, so the two refreshes counted next come from
    // loadEnergyTime alone.
    capture.clear();
    ctx()->loadEnergyTime();
    // The running main menu refreshes both pools itself.
    EXPECT_EQ(capture.named("stamina_refreshed").size(), 2u);
    EXPECT_EQ(menu.count("updateMainMenuStamina"), 0u) << "the call does not pass the running menu";
}

TEST_F(GameContextTest, DisplayVersionComparesBothURLsWithTheEditionsLiveURL) {
    const std::string live = BuildSettings::instance().liveBaseURL();
    const std::string makerLive = BuildSettings::instance().makerLiveBaseURL();
    const std::string test = "http://127.0.0.1:8080/ZQ/ZQServer/";
    struct Case {
        int publisher;
        std::string original;
        std::string redirected;
        const char* expected;
    };
    // The first letter is for the original URL and the second for the redirected one: l when it
    // equals the edition's live URL, t when not. Publisher 1 compares with the live URL and 0 with
    // the maker's. Publisher 2 has none, so it compares with an empty text, and two empty URLs
    // give "ll" there but "tt" for publisher 1.
    const Case cases[] = {
        {1, live, live, "llv2.13.08"},
        {1, live, test, "ltv2.13.08"},
        {1, test, live, "tlv2.13.08"},
        {1, test, test, "ttv2.13.08"},
        {1, makerLive, makerLive, "ttv2.13.08"},
        {0, makerLive, makerLive, "llv2.13.08"},
        {0, live, makerLive, "tlv2.13.08"},
        {1, "", "", "ttv2.13.08"},
        {2, "", "", "llv2.13.08"},
        {2, live, "", "tlv2.13.08"},
    };
    for (const Case& c : cases) {
        ctx()->init(c.publisher);
        ctx()->setOriginalGameServerURL(c.original);
        ctx()->setReDirectGameServerURL(c.redirected);
        EXPECT_EQ(ctx()->getDisplayVersion(), c.expected)
            << "publisher " << c.publisher << " " << c.original << " " << c.redirected;
    }
    // The address that gave "tt" above is now configured as the live one, so the same pair of URLs
    // must give "ll".
    ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kLiveBaseURL, test));
    ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kDisplayVersion, "v3"));
    ctx()->init(1);
    ctx()->setOriginalGameServerURL(test);
    ctx()->setReDirectGameServerURL(test);
    EXPECT_EQ(ctx()->getDisplayVersion(), "llv3") << "the live URL and version are settings";
}

TEST_F(GameContextTest, MissingXmlFileShowsItsFullPathAndGivesNull) {
    const std::string writable = engine::FileSystem::instance().writableRoot();
    struct Case {
        const char* path;
        bool writableRelative;
        bool pack;
        std::string shownPath;
    };
    // The writable root is put in front whenever the writable flag is set, even for a file looked
    // up in the pack; otherwise the path is shown as passed in.
    const Case cases[] = {
        {"ZQ/data/missing.xml", true, false, writable + "ZQ/data/missing.xml"},
        {"/nonexistent/missing.xml", false, false, "/nonexistent/missing.xml"},
        {"ZQ/data/missing.xml", true, true, writable + "ZQ/data/missing.xml"},
        {"ZQ/data/missing.xml", false, true, "ZQ/data/missing.xml"},
    };
    for (const Case& c : cases) {
        // The history is shared by all cases, so it is emptied to make the count of one hold for
        // each.
        engine::MessageBox::clearHistory();
        EXPECT_EQ(ctx()->getXmlDocWithFile(c.path, c.writableRelative, c.pack), nullptr) << c.path;
        const auto boxes = engine::MessageBox::history();
        ASSERT_EQ(boxes.size(), 1u) << c.path;
        EXPECT_EQ(boxes[0].title, "can not get file data");
        EXPECT_EQ(boxes[0].text, c.shownPath);
    }
}

TEST_F(GameContextTest, XmlFileIsReadFromTheWritableFolderAndParsed) {
    {
        // The block closes both streams, so the files are fully written before they are read
        // below.
        std::ofstream out(root_ / "writable" / "layout.xml");
        out << "<ROOT><DefaultDialog name=\"MAIN\"/></ROOT>";
        std::ofstream bad(root_ / "writable" / "broken.xml");
        bad << "<ROOT><unclosed></ROOT>";
    }
    auto document = ctx()->getXmlDocWithFile("layout.xml", true, false);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->Error());
    EXPECT_EQ(document->ValueStr(), engine::FileSystem::instance().writableRoot() + "layout.xml");
    ASSERT_NE(document->RootElement(), nullptr);
    EXPECT_STREQ(document->RootElement()->FirstChildElement("DefaultDialog")->Attribute("name"), "MAIN");

    auto broken = ctx()->getXmlDocWithFile("broken.xml", true, false);
    // Null means only that the file could not be read. A caller that needs a well-formed document
    // has to check Error() as well, since broken XML brings up no message box.
    ASSERT_NE(broken, nullptr) << "a document that does not parse is still returned";
    EXPECT_TRUE(broken->Error());
    EXPECT_TRUE(engine::MessageBox::history().empty());
}

TEST_F(GameContextTest, PackFlagReadsTheBareNameFromTheResourcePackWhateverTheWritableFlagSays) {
    // The pack and the loose file share the name bare.xml but differ in their root element, so
    // that element tells which source was read.
    ASSERT_TRUE(tools::ZipBuilder()
                    .file("bare.xml", "<FromPack/>")
                    .file("ZQ/data/table.xml", "<Table/>")
                    .write((root_ / "writable" / "ZQ.dat").string()));
    {
        std::ofstream loose(root_ / "writable" / "bare.xml");
        loose << "<Loose/>";
    }
    CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    for (bool writableRelative : {true, false}) {
        auto document = ctx()->getXmlDocWithFile("bare.xml", writableRelative, true);
        ASSERT_NE(document, nullptr) << writableRelative;
        EXPECT_EQ(document->RootElement()->ValueStr(), "FromPack") << writableRelative;
    }
    auto table = ctx()->getXmlDocWithFile("ZQ/data/table.xml", false, true);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RootElement()->ValueStr(), "Table");
    // With the pack flag off, the loose file is read even though the open pack holds the same
    // name.
    auto loose = ctx()->getXmlDocWithFile("bare.xml", true, false);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->RootElement()->ValueStr(), "Loose");
    EXPECT_TRUE(engine::MessageBox::history().empty());
}

TEST_F(GameContextTest, PurgesCachedDataOnEveryTenthRow) {
    int purges = 0;
    // The handler refers to the local counter, so it has to be removed before the test ends; a
    // later purge would otherwise write to a variable that is gone.
    const int handler = engine::Director::instance().addPurgeHandler([&] { ++purges; });
    struct Case {
        int row;
        int purges;
    };
    // A row purges when it divides by 10 without remainder: 0, 20 and 110 do, 9 and 21 do not.
    for (const Case& c : {Case{0, 1}, Case{20, 1}, Case{21, 0}, Case{9, 0}, Case{110, 1}}) {
        purges = 0;
        ctx()->purgeCachedData(c.row);
        EXPECT_EQ(purges, c.purges) << "row " << c.row;
    }
    purges = 0;
    // Id 7 creates no scene, so the single purge comes from the request itself.
    ctx()->CreateScene(7);
    EXPECT_EQ(purges, 1) << "every scene request purges first";
    engine::Director::instance().removePurgeHandler(handler);
}

TEST_F(GameContextTest, OwnedObjectsAreReplacedAndDestroyedWithTheContext) {
    auto* card = new ZQCardData();
    engine::WeakRef<ZQCardData> weakCard(card);
    ctx()->setZQCardManager(card);
    EXPECT_EQ(ctx()->getZQCardManager(), card);
    // The count is still 1 after the hand-over, so the context now holds the only reference and
    // the test must not release the card.
    EXPECT_EQ(card->referenceCount(), 1u);

    installGameData();
    ctx()->setSNSUserData("12345", "token");
    EXPECT_EQ(ctx()->getSNSId(), "12345");
    EXPECT_EQ(ctx()->getSNSToken(), "token");

    GameContext::removeCtx();
    // The weak reference turns empty, which shows that the card was destroyed together with its
    // context.
    EXPECT_FALSE(weakCard);
    EXPECT_EQ(ctx()->getZQUserGameData(), nullptr) << "a new context starts empty";
}

}  // namespace
}  // namespace spine_test
