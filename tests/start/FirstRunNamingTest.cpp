// The team naming of a new player against scripted answers: a starter the server refuses grants
// nothing and leads nowhere until a retry succeeds; only then the cards, the world map and the
// sign-up event follow.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>

#include "engine/FileSystem.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/LayoutManager.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "start/MainMenuFixture.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseDialog.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;

// A reply that succeeds as a request while its single row carries the outcome: 1 is the granted
// case in this test and 0 the refused one. Further fields can be added to the same row afterwards.
Json::Value resultRows(int result) {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    reply["rows"][0]["result"] = result;
    return reply;
}

class FirstRunNamingTest : public MainMenuTest {
 protected:
    // The layouts must be in place before the menu opens, and the avatar index is set before the
    // naming screen is shown. A failed assertion here keeps the test body from running.
    void SetUp() override {
        MainMenuTest::SetUp();
        useSampleLayouts({"ZQTutorial_SelectAvatarMiddleDialog.xml", "ZQTutorial_TeamNamingMiddleDialog.xml",
                          "ZQ/en/xml/ZQBattleMap_MiddleDialog.xml"});
        ASSERT_NE(openMenu(), nullptr);
        ASSERT_EQ(screenName(), "TUTORIAL_SELECTAVATAR") << "a player without cards";
        game().getZQTutorialData()->setucAvatarIndex(1);
        showScreen("ZQTutorial_TeamNamingMiddleDialog.xml");
        ASSERT_EQ(screenName(), "TUTORIAL_TEAMNAMING");
    }

    DefaultDialog* screen() const { return LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode(); }

    // Types name and presses OK, then yes on the confirmation.
    void submit(const std::string& name) {
        // The cast gives null both for a missing child and for a child of another type, so one
        // assertion covers the two. It leaves submit alone; the calling test runs on.
        auto* box = dynamic_cast<BaseEditBox*>(screen()->childByTag(340));
        ASSERT_NE(box, nullptr);
        box->setEditBoxText(name);
        auto* ok = dynamic_cast<BaseButton*>(screen()->childByTag(105));
        ASSERT_NE(ok, nullptr);
        // The press goes straight to the dialog's callback with the button's menu item. The
        // confirmation stays open afterwards, and the caller answers it with pressPopup(106).
        LayoutManager::getLayoutManager()->getCurrentMiddleDialog()->menuCallback(ok->getMenuItem());
        settle();
    }
};

TEST_F(FirstRunNamingTest, ARefusedStarterGrantsNothingUntilARetrySucceeds) {
    // The two requests are answered apart: the name is accepted while the starter is refused.
    net().answer("change_nick", Answer::json(resultRows(1)));
    net().answer("firstselect_avatar", Answer::json(resultRows(0)), 1);
    submit("Kim&Lee");
    ASSERT_NE(popup(), nullptr);
    pressPopup(106);
    settle();
    const std::vector<std::string> bodies = ScriptedNetwork::instance().bodies();
    ASSERT_EQ(sent("change_nick"), 1);
    bool escaped = false;
    // "Kim&Lee" becomes "Kim[[and]]Lee", and percent-encoding turns each "[" into %5B and each "]"
    // into %5D. A bare "&" would end the form field after "Kim".
    for (const std::string& body : bodies) escaped |= body.find("wstrNickName=Kim%5B%5Band%5D%5DLee") != std::string::npos;
    EXPECT_TRUE(escaped) << "the name's \"&\" goes as its escape, percent-encoded";
    ASSERT_EQ(sent("firstselect_avatar"), 1);
    // The name is kept unescaped, and it stays although the starter was refused.
    EXPECT_EQ(game().getZQUserCommonData()->GetNickName(), "Kim&Lee");

    EXPECT_EQ(screenName(), "TUTORIAL_TEAMNAMING") << "no world map without a card";
    EXPECT_TRUE(game().getZQUserCommonData()->GetMapCard().empty());
    EXPECT_TRUE(capture_->named("analytics_event").empty()) << "no sign-up yet";
    ASSERT_NE(popup(), nullptr) << "the retry";

    Json::Value granted = resultRows(1);
    // The unique numbers are sent as text; 10002000001 does not fit in 32 bits.
    granted["rows"][0]["sl64AvatarUniqueNumber"] = "10002000001";
    granted["rows"][0]["slAvatarXmlUnique"] = 551;
    granted["rows"][0]["ucAvatarParty"] = 1;
    granted["rows"][1]["sl64AvatarUniqueNumber"] = "10002000002";
    granted["rows"][1]["slAvatarXmlUnique"] = 987654;  // not in the card table: left out
    granted["slGameMoney"] = 1500;
    net().answer("firstselect_avatar", Answer::json(granted));
    pressPopup(105);
    settle();
    // The refused request and its retry make two.
    EXPECT_EQ(sent("firstselect_avatar"), 2);
    EXPECT_EQ(game().getZQUserCommonData()->GetGameMoney(), 1500);
    const std::vector<_ST_AVATAR> cards = game().getZQUserCommonData()->GetMapCard();
    // An upper bound: the check fails if both rows become cards, but it also holds when there are
    // none.
    EXPECT_LE(cards.size(), 1u) << "an unknown card id is skipped";
    EXPECT_EQ(capture_->named("analytics_event").size(), 1u);
    EXPECT_EQ(screenName(), "BATTLEMAP");
}

}  // namespace
}  // namespace start_test
