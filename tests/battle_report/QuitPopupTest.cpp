// The battle dialog's quit button: the quit popup with its question and the stage line, opened
// once however often the button is pressed; its back button closes it and its give-up button
// opens the give-up popup.

#include <gtest/gtest.h>

#include <filesystem>

#include "battle_report/ReportFixture.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "uicontrol/PopupDialog.h"
#include "common/UiProbe.h"

namespace report_test {
namespace {

class QuitPopupTest : public ReportTest {
 protected:
    ZQBattleLayer* waiting() {
        const std::filesystem::path assets = std::filesystem::path(ZQ_BINARY_DIR) / "resources" / "assets";
        // Both cases of the test call this on one fixture and so on one folder, and the second
        // call finds the files already there; without overwrite_existing that copy would throw.
        for (const char* name : {"ZQBattleGmae_QuitPopup.xml", "ZQBattleGmae_RetryNotPopup.xml"})
            std::filesystem::copy(assets / name, folder_.path() / "writable" / name,
                                  std::filesystem::copy_options::overwrite_existing);
        return battleWaitingForAMove();
    }
};

TEST_F(QuitPopupTest, QuitButtonOpensThePopupOnceWhoseButtonsGoBackOrGiveUp) {
    struct Case {
        int button;
        const char* then;
    };
    // Button 105 must leave no popup behind, while 112 must leave one whose text is
    // BattleRetryNot; a null then marks the first outcome.
    for (const Case& c : {Case{105, nullptr}, Case{112, "BattleRetryNot"}}) {
        SCOPED_TRACE(c.button);
        // A new capture drops the events of the case before, so the counts below start from zero
        // for this battle.
        capture_.emplace();
        useTestStrings();
        ZQBattleLayer* layer = waiting();
        ASSERT_NE(layer, nullptr);
        layer->flow()->menu_Callback(BattleFlow::kButtonQuit);
        layer->flow()->menu_Callback(BattleFlow::kButtonQuit);
        ASSERT_EQ(events("battle_quit_popup").size(), 1u) << "a second press while it stands opens nothing";
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popupText(), "BattleQuit");
        // stageIndex() counts from 0 and the label from 1: at index 0 of three stages the line
        // ends in "1/3 ]".
        const BattleFlow& flow = *layer->flow();
        EXPECT_EQ(testing_support::probe::textOf(popup(), 301),
                  "[ " + flow.setup().stageLineName() + ", " + std::to_string(flow.stageIndex() + 1) + "/" +
                      std::to_string(flow.setup().stageCount()) + " ]");
        pressPopup(c.button);
        if (c.then) {
            ASSERT_NE(popup(), nullptr) << "the give-up popup";
            EXPECT_EQ(popupText(), c.then);
        } else {
            EXPECT_EQ(popup(), nullptr);
            layer->flow()->menu_Callback(BattleFlow::kButtonQuit);
            // The capture still holds the event of the first opening, so one more opening makes
            // two. A popup that merely hid and still blocked the button would leave the count at
            // 1.
            EXPECT_EQ(events("battle_quit_popup").size(), 2u) << "closed, it opens again";
        }
    }
}

}  // namespace
}  // namespace report_test
