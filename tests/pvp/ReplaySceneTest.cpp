// The replay scenes (5, the PVP replay; 6, the guild-war replay) on the sample layouts and motion
// files: the states they trace, the special action's own motion file, the result popup's inert
// first second and the way back to the main menu, and that the scene gives back every picture and
// motion file it held.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/TextureCache.h"
#include "engine/Trace.h"
#include "game/zq/ui/pvp/ZQPVPBattleLayer.h"
#include "game/zq/ui/pvp/ZQPVPBattleScene.h"
#include "manager/ActionManager.h"
#include "spine/SpineFixture.h"

namespace {

namespace fs = std::filesystem;

// A team entry with just its identity set. The unique number is what the fight records refer to.
_ST_BATTLE_AVATAR member(std::int64_t unique, int cardId) {
    _ST_BATTLE_AVATAR m;
    m.avatar.uniqueNumber = unique;
    m.avatar.cardId = cardId;
    return m;
}

// One blow of the replay. The attacker's HP is fixed at 500 and the skill index at 1, since the
// tests vary just the action, the two cards, the HP left and the effect text.
_ST_PVP_BATTLE_HISTORY record(int id, std::int64_t attacker, std::int64_t defender, int defenderHP, const char* effect = "") {
    _ST_PVP_BATTLE_HISTORY r;
    r.actionId = id;
    r.attackerUnique = attacker;
    r.attackerHP = 500;
    r.defenderUnique = defender;
    r.defenderHP = defenderHP;
    r.effect = effect;
    r.skillIndex = 1;
    return r;
}

// Runs the real scenes on a private copy of the layouts and motion files under the fixture's root
// folder, with one short fight prepared for both scene ids.
class ReplaySceneTest : public spine_test::SpineTest {
 protected:
    void SetUp() override {
        SpineTest::SetUp();
        const fs::path assets = fs::path(ZQ_SOURCE_DIR) / "resources/assets";
        const fs::path writable = root_ / "writable";
        // Creates the root of the copies and the effect folder together. copy_file does not create
        // folders, so this has to come before the loop.
        fs::create_directories(writable / "ZQ/effect");
        for (const char* file : {"ZQPVPBattleGame.xml", "ZQGuild_BattlePVP.xml", "ZQPVPResultPopup.xml",
                                 "ZQ/effect/ZQ_PVPEFF.xml", "ZQ/effect/ZQ_PVPEFF_21.xml"}) {
            fs::copy_file(assets / file, writable / file);
        }
        // Two of the pictures the scene holds while it lives.
        for (const char* name : {"ZQ/Image/EFF_ThunderEFF_1_1.png", "ZQ/Particle/HPEmitter.png"}) {
            fs::create_directories((writable / name).parent_path());
            engine::Image image;
            // 2 by 2 pixels at 4 bytes each need exactly these 16 bytes.
            ASSERT_TRUE(image.initWithRGBA(2, 2, std::vector<std::uint8_t>(16, 255)));
            ASSERT_TRUE(image.saveToFile((writable / name).string()));
        }
        // The manager is reached through a shared accessor, so motion files loaded by an earlier
        // test could still be counted. The reset makes the counts in the test start from nothing.
        ZQ::ActionManager::getActionManager()->reset();
        data_ = installGameData();
        ZQUserPVPData& pvp = *data_->getZQUserPVPData();
        pvp.SetPVPMember(0, member(11, 101));
        pvp.SetPVPEnemyMember(0, member(21, 201));
        // One round: the opener, special actions 21 and 22 (one file for both), the finishing hit.
        pvp.SetPVPBattleHistories({{record(0, 11, 21, 900), record(21, 11, 21, 700, "X;3:550"),
                                    record(22, 21, 11, 400, "X"), record(8, 11, 21, 0)}});
        // Marks the single round as won, which is why the test looks for the win picture in the
        // result popup.
        pvp.SetPVPRoundResult(0, true);
    }

    // Calls the popup's callback directly with a node that carries the tag, so no touch or button
    // position is involved. The RefPtr keeps the node alive during the call.
    static void press(ZQPVPBattleLayer& layer, int tag) {
        engine::RefPtr<engine::Node> button(engine::Node::create());
        button->setTag(tag);
        layer.menuResultPopupCallback(button.get());
    }

    spine_test::FakeGameData* data_ = nullptr;
};

TEST_F(ReplaySceneTest, BothReplaysPlayTheFightAndReturnToTheMainMenuAfterTheResultsFirstSecond) {
    // SetUp runs once for both passes, so scene 6 starts from whatever scene 5 left behind. The
    // release checks at the end of the loop body are also what makes the counts at its start valid
    // the second time.
    for (int id : {5, 6}) {
        SCOPED_TRACE(id);
        engine::trace::Capture capture;
        GameContext::getCtx()->CreateScene(id);
        EXPECT_GT(ZQ::ActionManager::getActionManager()->getXMLTotalActionCount("ZQ/effect/ZQ_PVPEFF_21.xml"), 0);
        auto* scene = dynamic_cast<ZQPVPBattleScene*>(GameContext::getCtx()->getScene());
        ASSERT_NE(scene, nullptr);
        // The common effect file and the one shared by actions 21 and 22. Two special actions with
        // one file must count as one.
        EXPECT_EQ(scene->motionFiles().size(), 2u);
        EXPECT_EQ(scene->preloadedCount(), 2);
        EXPECT_NE(engine::TextureCache::instance().textureForKey("ZQ/Particle/HPEmitter.png"), nullptr);
        GameContext::getCtx()->RunScene();
        ZQPVPBattleLayer* layer = scene->layer();
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->dialog(), nullptr);
        // The limit of 3000 frames turns a fight that hangs into a failed check below instead of
        // an endless test.
        for (int i = 0; i < 3000 && capture.named("pvp_result_shown").empty(); ++i) frames(1);

        std::vector<int> states;
        for (const auto& event : capture.named("battle_state")) states.push_back(std::stoi(event.text("id")));
        // The whole sequence is compared, so a state that is skipped, repeated or out of order
        // fails.
        EXPECT_EQ(states, (std::vector<int>{29, 30, 31, 36, 36, 32, 31, 35}));
        ASSERT_EQ(capture.named("pvp_result_shown").size(), 1u);
        EXPECT_NE(capture.named("pvp_result_shown")[0].text("text").find("UI_EFF_PVP_Win_Text.png"), std::string::npos);
        EXPECT_FALSE(capture.named("battle_effect").empty());

        // This press is ignored but still traced, with enabled=false. The press of 1107 leaves no
        // trace at all, so three presses give two events below.
        press(*layer, 1105);  // inside the first second: nothing
        EXPECT_EQ(GameContext::getCtx()->getSceneID(), id);
        frames(70);
        press(*layer, 1107);  // not the result button
        EXPECT_EQ(GameContext::getCtx()->getSceneID(), id);
        press(*layer, 1105);
        EXPECT_EQ(GameContext::getCtx()->getSceneID(), 3);
        const auto pressed = capture.named("pvp_result_pressed");
        ASSERT_EQ(pressed.size(), 2u);
        EXPECT_EQ(pressed[0].text("enabled"), "false");
        EXPECT_EQ(pressed[1].text("enabled"), "true");

        // Leaving the scene does not free it on the spot. The extra frames let the change of scene
        // finish, and draining the pool drops the references still waiting there; before that, the
        // counts and pictures could still be present.
        frames(60);
        engine::AutoreleasePool::current().drain();
        EXPECT_EQ(ZQ::ActionManager::getActionManager()->getXMLTotalActionCount("ZQ/effect/ZQ_PVPEFF.xml"), 0);
        EXPECT_EQ(ZQ::ActionManager::getActionManager()->getXMLTotalActionCount("ZQ/effect/ZQ_PVPEFF_21.xml"), 0);
        EXPECT_EQ(engine::TextureCache::instance().textureForKey("ZQ/Particle/HPEmitter.png"), nullptr);
        EXPECT_EQ(engine::TextureCache::instance().textureForKey("ZQ/Image/EFF_ThunderEFF_1_1.png"), nullptr);
    }
}

}  // namespace
