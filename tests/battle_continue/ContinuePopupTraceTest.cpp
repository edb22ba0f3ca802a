// What a player sees when each of the battle's continue popups opens, as the trace shows it: the
// popups closed and opened (layout, floor), the texts set on them and the sounds played, in
// order; and the id each of the open popup's buttons sends.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle_continue/ContinueFixture.h"
#include "common/PopupTraceLines.h"
#include "engine/MenuItem.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace continue_test {
namespace {

// The id each button of popup sends, one line each.
void addButtons(const PopupDialog* popup, std::vector<std::string>& lines) {
    ASSERT_NE(popup, nullptr);
    for (engine::Node* node : popup->children()) {
        auto* button = dynamic_cast<BaseButton*>(node);
        if (!button || !button->getMenuItem()) continue;
        lines.push_back("button " + std::to_string(button->tag()) + " sends " +
                        std::to_string(button->getMenuItem()->tag()));
    }
}

struct OpeningCase {
    const char* name;
    std::function<void(ZQBattleLayer&)> open;
    std::vector<std::string> expected;
};

// Each popup opens over the one before it on the lost battle's first floor.
TEST_F(ContinueTest, EachContinuePopupOpensWithItsLayoutFloorTextsAndSound) {
    const OpeningCase cases[] = {
        {"paid continue",
         [](ZQBattleLayer& layer) { layer.ShowRetryPopup(); },
         {"popup_closed ZQBattleGmae_RetryPopup.xml floor 1", "popup_opened ZQBattleGmae_RetryPopup.xml floor 1",
          "text 300 Your party has fallen. Continue the battle?",
          "text 301 A continue costs 5 soul stars (you have 120).", "button 107 sends 1107",
          "button 108 sends 1108", "button 111 sends 1111"}},
        {"give-up question",
         [](ZQBattleLayer& layer) { layer.ShowRetryNotPopup(); },
         {"popup_closed ZQBattleGmae_RetryPopup.xml floor 1", "popup_opened ZQBattleGmae_RetryNotPopup.xml floor 1",
          "text 300 Give up? Everything found in this battle will be lost.", "text 302 0", "text 301 0",
          "text 303 0 cards", "sound ZQ/Sound/20.mp3", "button 109 sends 1109", "button 110 sends 1110"}},
        {"not enough soul stars",
         [](ZQBattleLayer& layer) { layer.ShowRetryFailPopup(); },
         {"popup_closed ZQBattleGmae_RetryNotPopup.xml floor 1",
          "popup_opened ZQBattleGmae_RetryFailPopup.xml floor 1",
          "text 300 You do not have enough soul stars for a continue.", "button 111 sends 1111",
          "button 112 sends 1112", "button 110 sends 1110"}},
        {"unreadable reply",
         [](ZQBattleLayer& layer) { layer.sendDebugData(); },
         {"sound ZQ/Sound/20.mp3", "popup_closed ZQBattleGmae_RetryFailPopup.xml floor 1",
          "popup_opened ZQDefualtPopup.xml floor 1",
          "text 300 The server sent an answer the game cannot read. Send a report?", "button 105 sends 1106",
          "button 106 sends 1106"}},
    };
    ZQBattleLayer* layer = loseBattle();
    ASSERT_NE(layer, nullptr);
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        capture_->clear();
        c.open(*layer);
        std::vector<std::string> lines = testing_support::popupTraceLines(capture_->events());
        addButtons(popup(), lines);
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(ContinueTest, FreeContinuePopupIsTheMessagePopupWhoseAnswersBothContinue) {
    capture_->clear();
    ASSERT_NE(loseBattle(losingSetup(0)), nullptr);
    // What the battle showed from the moment it asked for the continue popup.
    const std::vector<engine::TraceEvent>& all = capture_->events();
    auto asked = std::find_if(all.begin(), all.end(),
                              [](const engine::TraceEvent& e) { return e.name == "battle_continue_popup"; });
    ASSERT_NE(asked, all.end());
    std::vector<std::string> lines = testing_support::popupTraceLines(asked, all.end());
    addButtons(popup(), lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"popup_opened ZQDefualtPopup.xml floor 1",
                                               "text 300 Your party has fallen. Continue the battle?",
                                               "button 105 sends 1113", "button 106 sends 1113"}));
}

}  // namespace
}  // namespace continue_test
