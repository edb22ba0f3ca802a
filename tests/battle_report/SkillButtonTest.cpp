// A member's skill button on the battle layer: a touch on it reaches the skill only while the
// gauge is full; a refusal shows its message popup and opens nothing, a usable skill opens the
// skill popup, whose use fires state 7 and whose cancel fires nothing; the battle-information
// popup lists the enemies defeated so far and is opened once however often its button is pressed.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"

#include "battle_report/ReportFixture.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleTeamView.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/BattleInfoRows.h"

namespace report_test {
namespace {

// Builds a skill with a single function aimed at the given target text; the target decides whether
// the skill can be used. "Self" is usable in the sample battle, while "Element:=:9" finds no
// target.
_ST_SKILL skillAimedAt(int id, const char* target) {
    _ST_SKILL skill;
    skill.id = id;
    // Integer division: ids 10002 and 10003 both give kind 1. The function below carries the same
    // id and kind as its skill.
    skill.kind = id / 10000;
    _ST_SKILL_FUNC function;
    function.functionType = 61;
    function.skillId = id;
    function.skillKind = skill.kind;
    _ST_TARGET t;
    t.SetTarget(target);
    function.targets.push_back(t);
    function.amounts = {1.0f};
    skill.functions.push_back(function);
    return skill;
}

class SkillButtonTest : public ReportTest {
 protected:
    // The sample battle waiting for input, slot 0's active skill replaced by skill (gauge full).
    ZQBattleLayer* waitingWith(const _ST_SKILL& skill) {
        ZQBattleLayer* layer = battle();
        // Null is passed on so that the calling test can stop with its own ASSERT.
        if (!layer) return nullptr;
        // The frame limit makes a battle that never reaches the input state end in failed checks
        // and not hang the run.
        for (int i = 0; i < 2000 && layer->flow()->CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++i) frames(1);
        // The parameter is const, so InitSkillData is given a local copy.
        _ST_SKILL copy = skill;
        layer->flow()->skill().InitSkillData(copy);
        _ST_SKILL_ATTRIBUTE* member = layer->flow()->skill().GetMyTeamAttribute(0);
        member->skill3Id = skill.id;
        // Zero turns left means a full gauge; a test that needs a counting gauge overwrites this
        // afterwards.
        member->skillTurns = 0;
        return layer;
    }
    // A finger down and up again on the middle of a node, through the touch dispatcher.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->contentSize();
        // The middle is taken in the node's own coordinates, moved to world space and then to the
        // screen coordinates that touches use. Going through the dispatcher means the button has
        // to be hit, not merely called.
        const engine::Vec2 world = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        const engine::Vec2 point = engine::Director::instance().convertToUI(world);
        engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
        // Both calls use touch id 1, so the release belongs to the same finger as the press.
        touches.touchesBegan({1}, {point.x}, {point.y});
        touches.touchesEnded({1}, {point.x}, {point.y});
    }
    // Searches the recorded state changes, so a state that was entered and already left still
    // counts.
    bool entered(int id) const {
        for (const engine::TraceEvent& e : events("battle_state"))
            if (e.integer("id") == id) return true;
        return false;
    }
};

TEST_F(SkillButtonTest, RefusedSkillShowsItsMessageAndUsableOneOpensThePopup) {
    {
        ZQBattleLayer* layer = waitingWith(skillAimedAt(10002, "Element:=:9"));
        ASSERT_NE(layer, nullptr);
        // The first argument is the kind of touch: 1 asks for the skill, 3 is the long touch, and
        // 2 is not taken. A request whose skill is refused returns false.
        EXPECT_FALSE(layer->callback_TargetSkill(1, 0, 0, 0));
        EXPECT_EQ(popupText(), "SkillNoTarget") << "the message popup with the refusal";
        EXPECT_FALSE(layer->flow()->SkillRequestOpen());
        EXPECT_TRUE(layer->callback_TargetSkill(3, 0, 0, 0)) << "a long touch is taken";
        EXPECT_FALSE(layer->callback_TargetSkill(2, 0, 0, 0));
    }
    // Button 106 uses the skill and 105 cancels it.
    for (int button : {106, 105}) {
        SCOPED_TRACE(button == 106 ? "use" : "cancel");
        // A new capture for each pass. Otherwise the popup count of 1 and the state entered by the
        // "use" pass would carry over into the "cancel" pass.
        capture_.emplace();
        useTestStrings();
        ZQBattleLayer* layer = waitingWith(skillAimedAt(10003, "Self"));
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(layer->callback_TargetSkill(1, 0, 0, 0));
        EXPECT_TRUE(layer->flow()->SkillRequestOpen());
        // The second touch is accepted but must not open another popup, which the event count
        // below confirms.
        EXPECT_TRUE(layer->callback_TargetSkill(1, 0, 0, 0)) << "a second touch while the popup is open";
        ASSERT_EQ(events("battle_skill_popup").size(), 1u);
        pressPopup(button);
        EXPECT_FALSE(layer->flow()->SkillRequestOpen());
        EXPECT_EQ(popup(), nullptr);
        // One comparison covers both passes: state 7 has to be entered after 106 and must not be
        // entered after 105.
        EXPECT_EQ(entered(E_BATTLE_STATE_ACTIVATE_SKILL), button == 106);
    }
}

TEST_F(SkillButtonTest, TouchOnAMembersSkillButtonOpensThePopupOnlyWithAFullGauge) {
    // The battle dialog itself, with its member views.
    std::filesystem::copy(std::filesystem::path(ZQ_BINARY_DIR) / "resources" / "assets" / "ZQBattleGame.xml",
                          folder_.path() / "writable" / "ZQBattleGame.xml");
    for (int gauge : {0, 3}) {
        SCOPED_TRACE(gauge == 0 ? "full gauge" : "gauge still counting");
        capture_.emplace();
        useTestStrings();
        ZQBattleLayer* layer = waitingWith(skillAimedAt(10003, "Self"));
        ASSERT_NE(layer, nullptr);
        // waitingWith left the gauge full, so the member's data is set here and the view's gauge
        // right after it. Both have to agree for the button to match the skill's state.
        layer->flow()->skill().GetMyTeamAttribute(0)->skillTurns = gauge;
        layer->view()->SetAvatarSkillGauge(0, gauge, 0.0f);
        engine::Node* button = layer->view()->team().memberChild(0, ZQBattleTeamView::kSkillButton);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isVisible(), gauge == 0);
        // With 3 turns left the button is hidden, yet the tap still lands on the middle of its
        // place, so this checks that a hidden button takes no touch.
        tap(button);
        const auto opened = events("battle_skill_popup");
        if (gauge == 0) {
            ASSERT_EQ(opened.size(), 1u) << "the touch reached the skill button";
            EXPECT_EQ(opened[0].integer("slot"), 0);
            EXPECT_TRUE(layer->flow()->SkillRequestOpen());
            EXPECT_NE(popup(), nullptr);
            // Cancels, so the popup is closed before the next pass builds its battle.
            pressPopup(105);
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_FALSE(layer->flow()->SkillRequestOpen());
            EXPECT_EQ(popup(), nullptr);
        }
    }
}

TEST_F(SkillButtonTest, InformationPopupCountsTheEnemiesDefeatedByEnemyId) {
    ZQBattleLayer* layer = waitingWith(skillAimedAt(10003, "Self"));
    ASSERT_NE(layer, nullptr);
    ZQBattleSkill& skill = layer->flow()->skill();
    ASSERT_GT(skill.GetEnemyCount(), 0);
    _ST_SKILL_ATTRIBUTE* first = skill.GetEnemyAttribute(0);
    // Setting the HP to 0 by hand makes the enemy count as defeated without playing a fight.
    first->HP = 0;
    layer->flow()->menu_Callback(BattleFlow::kButtonSkillInfo);
    ASSERT_NE(popup(), nullptr) << "the battle dialog's info button opened it";
    layer->flow()->menu_Callback(BattleFlow::kButtonSkillInfo);
    EXPECT_EQ(events("battle_info_popup").size(), 1u) << "a second press while it stands opens nothing";
    const std::vector<_ST_APPLY_SKILL>& rows = layer->infoRows();
    // The defeated section comes last: a header with skill id 0, then its rows. With one enemy
    // down these are the final two entries, and the size is asserted first because size() - 2
    // would wrap around on a shorter list.
    ASSERT_GE(rows.size(), 2u);
    const _ST_APPLY_SKILL& header = rows[rows.size() - 2];
    EXPECT_EQ(header.skillId, 0);
    EXPECT_EQ(header.skillKind, BattleInfoRows::kDefeatedSection);
    const _ST_APPLY_SKILL& row = rows.back();
    EXPECT_EQ(row.skillKind, BattleInfoRows::kDefeatedRow);
    // In a defeated row the icon field carries the enemy's member id and buffIconTag carries the
    // count.
    EXPECT_EQ(row.icon, first->memberId);
    EXPECT_GE(row.buffIconTag, 1);
}

}  // namespace
}  // namespace report_test
