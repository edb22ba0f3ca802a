// The tutorial battles on screen: the speech popups' next buttons re-tagged so that each press
// reaches the script's next line, the boxes and the arrow at their parts, and nothing kept of a
// part the layout lacks.

#include <fstream>
#include <sstream>
#include <string>

#include <json/json.h>

#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleTutorialView.h"
#include "game/zq/ui/battle/core/PuzzleTutorial.h"
#include "manager/ActionManager.h"
#include "ui/UiFixture.h"
#include "uicontrol/BaseButton.h"

namespace {

constexpr float kFrame = 1.0f / 60;

BattleSetup tutorialSetup() {
    std::optional<BattleSetup> setup;
    std::string why;
    setup = BattleSetupJson::readFile(std::string(ZQ_SOURCE_DIR) + "/tools/samples/battle-map-50001.json", why);
    EXPECT_TRUE(setup) << why;
    return setup ? *setup : BattleSetup();
}

// The next button's item inside a popup (whatever its tag is now).
engine::Node* nextItem(engine::Node* popup) {
    auto* button = dynamic_cast<BaseButton*>(popup ? popup->childByTag(ZQBattleTutorialView::kNextButton) : nullptr);
    return button ? button->getMenuItem() : nullptr;
}

class TutorialViewTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        ZQ::ActionManager::getActionManager()->reset();
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        picture("ZQ/Image/none.png", 4, 4);
        picture(BaseButton::kOwnPicture, 1, 1);
        picture("ZQ/Image/EFF_IndicaterYEFF_7.png", 30, 30);
        picture(ZQBattleTutorialView::kArrowImage, 20, 40);
        // A battle dialog with the board part's counter holder and move-window counter, and
        // enemy 0's view in the field part.
        write("ZQBattleGame.xml",
              "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/none.png\" w=\"640\" h=\"960\">"
              "<DefaultDialog tag=\"DEFAULTDLG_MIDDLE\" src=\"ZQ/Image/none.png\"/></DefaultDialog></ROOT>");
        // A speech popup: its next button 105 (item 1105) over the screen.
        write("TutorialSpeech.xml",
              "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/none.png\" x=\"320\" y=\"480\">"
              "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/none.png\" x=\"0\" y=\"0\"/>"
              "</PopupDialog></ROOT>");
    }
    void TearDown() override {
        layer_.reset();
        ZQ::ActionManager::getActionManager()->reset();
        UiTest::TearDown();
    }

    engine::RefPtr<ZQBattleLayer> layer_;
};

// The popup chain of map 50001's first step on screen: each press of the re-tagged next button
// opens the script's next line, and the last one closes the popup and shows the hint.
TEST_F(TutorialViewTest, NextButtonsAreReTaggedSoThatEachPressReachesTheNextLine) {
    layer_ = engine::RefPtr<ZQBattleLayer>(ZQBattleLayer::create(tutorialSetup(), 3));
    ASSERT_TRUE(layer_);
    scene_->addChild(layer_.get());
    std::vector<std::string> lines;
    ASSERT_TRUE(layer_->InitView());
    layer_->view()->tutorial().setPopupOpener(
        [&lines](engine::Node* owner, const engine::MenuCallback& next, const std::string& line, bool) {
            lines.push_back(line);
            return static_cast<engine::Node*>(LayoutManager::getLayoutManager()->createPriorityPopupDialog(
                owner, next, "TutorialSpeech.xml", PRIORITY_1STFLOOR));
        });
    for (int frame = 0; frame < 600 && layer_->flow()->CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++frame)
        layer_->FrameMove(kFrame);
    ASSERT_EQ(layer_->flow()->CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
    ASSERT_EQ(lines, (std::vector<std::string>{"Tutorial1_BATTLE1"}));

    ASSERT_NE(layer_->view()->tutorial().popup(), nullptr);
    engine::Node* item = nextItem(layer_->view()->tutorial().popup());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tag(), 1105);
    layer_->callback_TutorialPopup(item);
    EXPECT_EQ(lines, (std::vector<std::string>{"Tutorial1_BATTLE1", "Tutorial1_BATTLE2"}));
    item = nextItem(layer_->view()->tutorial().popup());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tag(), 1106) << "the new popup's button leads to 106";
    layer_->callback_TutorialPopup(item);
    EXPECT_EQ(LayoutManager::getLayoutManager()->getPriorityPopupDialog(PRIORITY_1STFLOOR), nullptr);
    EXPECT_EQ(layer_->flow()->solutionHint().colour, 4) << "the scripted hint";
    EXPECT_EQ(layer_->flow()->solutionHint().toColumn, 3);
}

// The boxes and the arrow stand where their parts are; without the part nothing is made.
TEST_F(TutorialViewTest, BoxesAndArrowStandAtTheirPartsAndNeedThem) {
    engine::RefPtr<engine::Node> dialog(engine::Node::create());
    ZQBattleTutorialView view(dialog.get());
    view.makeArrow();
    ASSERT_NE(view.arrow(), nullptr);
    EXPECT_FALSE(view.arrow()->isVisible());

    engine::trace::Capture capture;
    view.ShowTutorialBox(tutorial::kBoxMoveCounter);
    view.ShowTutorialArrow(tutorial::kArrowEnemyHP);
    EXPECT_FALSE(view.arrow()->isVisible()) << "no enemy view: no arrow";
    int unmade = 0;
    for (const engine::TraceEvent& e : capture.events()) {
        if (e.name == "battle_tutorial" && e.text("made") == "false") ++unmade;
    }
    EXPECT_EQ(unmade, 2);

    // The board part with its counter holder and the move-window counter (80 x 40 at (300, 600)).
    engine::Node* board = engine::Node::create();
    dialog->addChild(board, 0, ZQBattleTutorialView::kBoardPart);
    engine::Node* holder = engine::Node::create();
    board->addChild(holder, 0, 2000);
    engine::Node* counter = engine::Node::create();
    counter->setContentSize(engine::Size(80, 40));
    counter->setPosition(300, 600);
    holder->addChild(counter, 0, 401);
    view.ShowTutorialBox(tutorial::kBoxMoveCounter);
    auto* box = dynamic_cast<engine::Scale9Sprite*>(board->childByTag(ZQBattleTutorialView::kBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->preferredSize().width, 100.0f);
    EXPECT_FLOAT_EQ(box->preferredSize().height, 70.0f);
    EXPECT_FLOAT_EQ(box->position().x, 340.0f) << "the counter's centre";
    EXPECT_FLOAT_EQ(box->position().y, 630.0f) << "10 units above it";
    view.RemoveTutorialBox();
    EXPECT_EQ(board->childByTag(ZQBattleTutorialView::kBoxTag), nullptr);

    // Enemy 0's view with its HP part 205 at (100, 700): the arrow 80 units left, turned, shown.
    engine::Node* field = engine::Node::create();
    dialog->addChild(field, 0, ZQBattleTutorialView::kFieldPart);
    engine::Node* enemy = engine::Node::create();
    field->addChild(enemy, 0, 1000);
    engine::Node* node = engine::Node::create();
    enemy->addChild(node, 0, 2000);
    engine::Node* hp = engine::Node::create();
    hp->setPosition(100, 700);
    node->addChild(hp, 0, 205);
    view.ShowTutorialArrow(tutorial::kArrowEnemyHP);
    EXPECT_TRUE(view.arrow()->isVisible());
    EXPECT_FLOAT_EQ(view.arrow()->position().x, 20.0f);
    EXPECT_FLOAT_EQ(view.arrow()->position().y, 700.0f);
    EXPECT_FLOAT_EQ(view.arrow()->rotation(), 270.0f);
    view.HideTutorialArrow();
    EXPECT_FALSE(view.arrow()->isVisible());
}

}  // namespace
