// The invitation screen in the main menu: the question's yes under publisher 0 leaves nothing
// open and sends nothing; under publisher 1 an answered invitation greys the friend whatever the
// answer, and neither button of the answer's popup sends the invitation again; the reward's error
// popup asks again with 105.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>

#include "common/UiProbe.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "engine/FileSystem.h"
#include "game/zq/ui/home/ZQMainSNSInviteMiddleDialog.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "network/CCHttpData.h"
#include "platform/CCKakao.h"
#include "platform/JavaChannels.h"
#include "start/MainMenuFixture.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutNames.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScreen = "ZQ/en/xml/ZQMain_SNSInviteMiddleDialog.xml";
constexpr const char* kPopups[] = {"ZQDefualtPopup.xml", "ZQNetworkWait.xml"};

class SnsInviteScreenTest : public MainMenuTest {
 protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        useSampleLayouts({std::begin(kPopups), std::end(kPopups)});
        useSampleLayouts({kScreen});
        giveCard();
        _ST_SNSFRIENDONGAME invitable;
        invitable.userId = "88000201";
        invitable.nickname = "Hana";
        game().getZQUserCommonData()->SetListSNSFriendOnGame({invitable});
        Json::Value list(Json::objectValue);
        list["success"] = "true";
        list["list"] = Json::Value(Json::arrayValue);
        net().answer("publisher_invite_list", Answer::json(list));
    }

    // The screen opened under publisher, its list in.
    ZQMainSNSInviteMiddleDialog* open(int publisher) {
        GameContext::getCtx()->setPublisher(publisher);
        if (!openMenu()) return nullptr;
        showScreen(kScreen);
        settle();
        return dynamic_cast<ZQMainSNSInviteMiddleDialog*>(menu()->rootDialog()->childByTag(DEFAULTDLG_MIDDLE));
    }
    // The friend's invite button (row 0), then the question's yes.
    void invite(ZQMainSNSInviteMiddleDialog* screen) {
        ASSERT_TRUE(testing_support::probe::press(screen, 0, [this] { settle(); })) << "row 0 has its button";
        ASSERT_NE(popup(), nullptr) << "the question is open";
        pressPopup(106);
    }
};

TEST_F(SnsInviteScreenTest, PublisherZeroYesClosesTheQuestionAndSendsNothing) {
    ZQMainSNSInviteMiddleDialog* screen = open(0);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->page().size(), 1u);
    java_.take();
    invite(screen);
    EXPECT_EQ(popup(), nullptr) << "no waiting popup is left open";
    EXPECT_TRUE(java_.take(JavaChannel::kKakaoInvite).empty());
    EXPECT_EQ(sent("publisher_invite_accrue"), 0);
}

// A later list that leaves no friend to invite empties the rows the earlier one drew.
TEST_F(SnsInviteScreenTest, ALaterEmptyListEmptiesTheRows) {
    ZQMainSNSInviteMiddleDialog* screen = open(1);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->page().size(), 1u);
    // The friend has started playing meanwhile: nobody is left to invite.
    _ST_SNSFRIENDONGAME playing;
    playing.userId = "88000201";
    playing.nickname = "Hana";
    playing.supportedDevice = false;
    game().getZQUserCommonData()->SetListSNSFriendOnGame({playing});
    const std::string body = R"({"success":"true","list":[]})";
    CCHttpData* reply = CCHttpData::dataWithBytes(body.data(), static_cast<int>(body.size()), "http://127.0.0.1/", 0);
    screen->res_publisher_invite_list(reply);
    reply->release();
    EXPECT_TRUE(screen->page().empty()) << "the invited friend's row is gone";
    const auto lists = capture_->named("sns_invite_list");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back().text("rows"), "0");
}

TEST_F(SnsInviteScreenTest, AnAnsweredInvitationGreysTheFriendAndIsNeverSentAgain) {
    const struct {
        int code;
        const char* message;
        int rewardsAsked;  // after the popup's 106
    } cases[] = {{0, "", 1}, {-30, "", 0}, {-500, "something else", 0}};
    Json::Value reward(Json::objectValue);
    reward["success"] = "true";
    reward["ssUserInviteFriend"] = 1;
    net().answer("publisher_invite_accrue", Answer::json(reward));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ZQMainSNSInviteMiddleDialog* screen = open(1);
        ASSERT_NE(screen, nullptr);
        const int before = sent("publisher_invite_accrue");
        java_.take();
        invite(screen);
        EXPECT_EQ(java_.take(JavaChannel::kKakaoInvite).size(), 1u);
        CCKakao::sharedKKO()->returnResultCode(c.code, c.message);
        settle();
        ASSERT_EQ(screen->page().size(), 1u);
        EXPECT_TRUE(screen->page()[0].messageBlocked) << "the friend's button is off";
        ASSERT_NE(popup(), nullptr) << "the answer's popup";
        // The popup's other button neither sends the question's yes again nor traps the player.
        pressPopup(106);
        EXPECT_TRUE(java_.take(JavaChannel::kKakaoInvite).empty());
        EXPECT_EQ(sent("publisher_invite_accrue") - before, c.rewardsAsked);
        // A greyed friend asks no question.
        for (int i = 0; i < 3 && popup(); ++i) pressPopup(105);
        testing_support::probe::press(screen, 0, [this] { settle(); });
        EXPECT_EQ(popup(), nullptr);
    }
}

TEST_F(SnsInviteScreenTest, TheRewardsErrorPopupAsksAgainWith105) {
    net().answerInTurn("publisher_invite_accrue", {Answer::dropped()});
    ZQMainSNSInviteMiddleDialog* screen = open(1);
    ASSERT_NE(screen, nullptr);
    invite(screen);
    CCKakao::sharedKKO()->returnResultCode(0, "");
    settle();
    pressPopup(105);  // re-tagged 107: the reward
    EXPECT_EQ(sent("publisher_invite_accrue"), 1);
    EXPECT_EQ(popupText(), "NetworkDisconnect");
    pressPopup(105);
    EXPECT_EQ(sent("publisher_invite_accrue"), 2);
}

}  // namespace
}  // namespace start_test
