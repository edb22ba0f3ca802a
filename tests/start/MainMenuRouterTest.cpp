// The main menu's router: its gates, the bars, the refresh gate, the back key and the frame's
// popups.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/mainmenu/ZQMainMenuScene.h"
#include "game/zq/ui/mainmenu/ZQPopupLayer.h"
#include "manager/LayoutManager.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/NetworkManager.h"
#include "platform/CCInAppPurchase.h"
#include "platform/CCPNS.h"
#include "start/MainMenuFixture.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

namespace probe = testing_support::probe;

// Starts each test on the home screen with a fresh refresh time, a card and an empty trace. A test
// then moves one condition at a time, such as the age of the data, an open popup or the login
// type, and looks at the screen and the trace.
class RouterTest : public MainMenuTest {
 protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        // The shop and card selection layouts are not among the fixture's samples, so short ones
        // are written for the buttons that lead to them.
        writeScreen("ZQShop_BuyRazideRadeMiddleDialog.xml", "SHOP_BUYRAZIDERADE");
        writeScreen("ZQShop_BuyGameCoinMiddleDialog.xml", "SHOP_BUYGAMECOIN");
        writeScreen("ZQTeam_CardSelect.xml", "TEAM_UNITORGANIZATION_CARDSELECT");
        // The router's own rules around the party screens are told against their stand-ins; the
        // party editor's save is the editor's (tests/team).
        MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
        ASSERT_TRUE(registry.install("ZQTeamUnitOrganizationMiddleDialog", nullptr));
        ASSERT_TRUE(registry.install("ZQTeamUnitOrganizationCardSelectMiddleDialog", nullptr));
        giveCard();
        // Refreshed just now: screens switch at once unless a test moves the refresh back.
        game().SetRefreshTime();
        // Opening the menu traces its own screen change, so the trace is cleared once the home
        // screen is confirmed. Otherwise changes() would start above zero.
        ASSERT_NE(openMenu(), nullptr);
        ASSERT_EQ(screenName(), "MAIN");
        capture_->clear();
    }

    // Counts the screen changes since the trace was last cleared, so a test clears it right before
    // the press it wants to judge.
    int changes() const { return static_cast<int>(capture_->named("middle_changed").size()); }
    // The refresh was this many seconds ago.
    void refreshedAgo(int seconds) {
        game().SetRefreshTime();
        game().SetForceRefreshTime(seconds);
    }
    // The id the item of a popup's button carries.
    static int itemTag(PopupDialog* popup, int button) {
        // A missing button or item gives 0, which fails the comparison with the expected id
        // instead of crashing the test.
        BaseButton* found = probe::findButton(popup, button);
        engine::MenuItem* item = found ? found->getMenuItem() : nullptr;
        return item ? item->tag() : 0;
    }
};

TEST_F(RouterTest, EachTabOpensItsScreenAndTheShownScreensTabDoesNothing) {
    pressBottom(107);
    EXPECT_EQ(screenName(), "SHOP");
    pressBottom(109);
    EXPECT_EQ(screenName(), "SOCIAL");
    pressBottom(105);
    EXPECT_EQ(screenName(), "MAIN");
    // The trace is cleared because the earlier tabs did change screens. The name alone could not
    // tell an ignored press from one that opened the same screen again.
    capture_->clear();
    pressBottom(105);
    EXPECT_EQ(changes(), 0) << "the shown screen's own tab";
    pressBottom(106);
    EXPECT_EQ(screenName(), "TEAM");
    showScreen("ZQTeam_UnitOrganizationMiddleDialog.xml");
    ASSERT_EQ(screenName(), "TEAM_UNITORGANIZATION");

    // The party screen saves its party before any tab leaves it.
    capture_->clear();
    pressBottom(109);
    EXPECT_EQ(changes(), 0);
    EXPECT_EQ(LayoutManager::getLayoutManager()->getNextMiddleDialogXml(), "ZQSocial_MiddleDialog.xml");
    EXPECT_EQ(capture_->named("party_change_asked").size(), 1u);
}

TEST_F(RouterTest, TheGuildTabOpensByMembershipAndDoesNothingOnAGuildScreen) {
    game().getZQUserCommonData()->SetIsJoinGuild(true);
    pressBottom(108);
    EXPECT_EQ(screenName(), "GUILD_INFO");
    capture_->clear();
    pressBottom(108);
    EXPECT_EQ(changes(), 0);

    // The guild tab does nothing from a guild screen, so the test goes back to the home screen
    // before it tries the player without a guild.
    showScreen("ZQMainMiddleDialog.xml");
    game().getZQUserCommonData()->SetIsJoinGuild(false);
    // The number starts at 77 so that the 0 expected after the press proves a reset and not just a
    // value that was never set.
    game().getZQGuildData()->setGuildUniqueNumber(77);
    pressBottom(108);
    EXPECT_EQ(screenName(), "GUILD_MAIN");
    EXPECT_EQ(game().getZQGuildData()->getGuildUniqueNumber(), 0) << "the guild data is reset";
    capture_->clear();
    pressBottom(108);
    EXPECT_EQ(changes(), 0);
}

TEST_F(RouterTest, NoPressPassesAnOpenPopup) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // One popup is tried on each of two floors, and each must stop both bars. The trace expects
    // two ignored presses per round, one from the bottom bar and one from the top bar.
    for (int priority : {PRIORITY_1STFLOOR, PRIORITY_3RDFLOOR}) {
        SCOPED_TRACE(priority);
        ASSERT_NE(layouts->createPriorityPopupDialog(menu()->rootDialog(), {}, "ZQDefualtPopup.xml", priority), nullptr);
        capture_->clear();
        pressBottom(106);
        pressTop(109);
        EXPECT_EQ(changes(), 0);
        EXPECT_EQ(capture_->named("main_menu_press_ignored").size(), 2u);
        // The popup is taken away at the end of each round, so the second round tests its own
        // floor alone and the press after the loop meets no popup.
        layouts->removePriorityPopupDialog(menu()->rootDialog(), priority);
    }
    pressBottom(106);
    EXPECT_EQ(screenName(), "TEAM") << "once the popup is gone the press goes through";
}

TEST_F(RouterTest, AnOutdatedBuildGetsUpdatePleaseForEveryPressWhateverStandsOpen) {
    Json::Value reply(Json::objectValue);
    reply["slGoogleVersion"] = 18010821;
    game().getZQUserCommonData()->SetServerVersion(reply);
    // The second round presses while the first round's popup still stands, and the popup must
    // again be the update one with its store button.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        pressBottom(106);
        EXPECT_EQ(popupText(), "UpdatePlease");
        EXPECT_EQ(itemTag(popup(), 105), ZQMainMenuLayer::kPopupUpdate) << "its one button opens the store";
    }
    EXPECT_EQ(screenName(), "MAIN");
    // Calls made to the platform so far are thrown away, so the single call counted below comes
    // from the popup's button.
    java_.take();
    pressPopup(105);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(java_.take(4).size(), 1u) << "the store page";
}

TEST_F(RouterTest, TheRefreshGateSwitchesAtOnceUnder300SecondsAndAsksFirstFrom300) {
    struct Case {
        int seconds;
        bool asks;
    };
    // The limit belongs to the asking side: at 299 seconds the screen switches without a request,
    // at 300 one request goes out first. The values 0 and 1200 check that nothing changes further
    // from the limit.
    for (const Case& c : {Case{0, false}, Case{299, false}, Case{300, true}, Case{1200, true}}) {
        SCOPED_TRACE(c.seconds);
        showScreen("ZQMainMiddleDialog.xml");
        // sent counts over the whole test, so each case compares with the count before its own
        // press.
        const int before = sent("get_recently_data");
        refreshedAgo(c.seconds);
        capture_->clear();
        menu()->changeThroughRefreshGate("ZQSocial_MailBoxMiddleDialog.xml");
        // These checks stand before settle because the reply arrives there. Until then the target
        // is pending and the old screen stays. The refresh age is compared with 2 and not 0, so
        // that a second passing during the test does no harm.
        if (c.asks) {
            EXPECT_EQ(menu()->pendingLayout(), "ZQSocial_MailBoxMiddleDialog.xml");
            EXPECT_EQ(screenName(), "MAIN") << "nothing switches before the answer";
            EXPECT_LT(game().GetRefreshTime(), 2) << "the data counts as refreshed from the press on";
        }
        settle();
        EXPECT_EQ(sent("get_recently_data") - before, c.asks ? 1 : 0);
        EXPECT_EQ(screenName(), "SOCIAL_MAILBOX");
        EXPECT_EQ(menu()->pendingLayout(), "");
        EXPECT_EQ(popup(), nullptr);
    }
}

TEST_F(RouterTest, AFailedRefreshAnswerSwitchesNothingAndSaysNothing) {
    // The failures differ in how far the answer gets: no answer, an error page, a body that can't
    // be parsed, and valid JSON whose root is an array where the game expects an object.
    const Answer failures[] = {Answer::dropped(), Answer::notFound(), Answer::unreadable(),
                               Answer::json(Json::Value(Json::arrayValue))};
    for (const Answer& failure : failures) {
        SCOPED_TRACE(failure.body);
        // Needed in each round, as the press of the round before marked the data as refreshed and
        // the next press would switch without asking.
        refreshedAgo(600);
        // The failure is given for one answer, so it is used up by this round's request.
        net().answer("get_recently_data", failure, 1);
        capture_->clear();
        pressBottom(109);
        EXPECT_EQ(changes(), 0);
        EXPECT_EQ(popup(), nullptr) << "no message, not even the debug report";
        EXPECT_TRUE(capture_->named("debug_report_offered").empty());
        EXPECT_EQ(menu()->pendingLayout(), "ZQSocial_MiddleDialog.xml") << "the target stays pending";
    }
    // Refreshed at the press, the next press switches at once.
    pressBottom(109);
    EXPECT_EQ(screenName(), "SOCIAL");
}

TEST_F(RouterTest, TheRefreshAnswerUpdatesCountsAndCurrenciesBeforeTheSwitch) {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    reply["slSoulCount"] = 55;
    reply["slGameMoney"] = 7700;
    reply["slFriendPoint"] = 30;
    // The message total is the sum of the counts: 2 gifts and 1 message with the rest at zero make
    // the 3 expected in the profile and on the badge.
    reply["gift_count"] = 2;
    reply["message_count"] = 1;
    reply["friendnew_count"] = 0;
    reply["invite_count"] = 0;
    reply["guildinvite_count"] = 0;
    net().answer("get_recently_data", Answer::json(reply));
    // 300 seconds is the first age at which the gate asks, so the press below sends the request
    // that this reply answers.
    refreshedAgo(300);
    pressBottom(106);
    EXPECT_EQ(screenName(), "TEAM");
    ZQUserCommonData* profile = game().getZQUserCommonData();
    EXPECT_EQ(profile->GetRazideRadeCount(), 55);
    EXPECT_EQ(profile->GetGameMoney(), 7700);
    EXPECT_EQ(profile->GetFriendPoint(), 30);
    EXPECT_EQ(profile->GetGIMMessageCnt(), 3);
    // The badge may be drawn more than once on the way, so the last event is the one that shows
    // the final count.
    const std::vector<engine::TraceEvent> badges = capture_->named("social_badge");
    ASSERT_FALSE(badges.empty());
    EXPECT_EQ(badges.back().text("count"), "3");
    engine::Node* bottom = menu()->rootDialog()->childByTag(DEFAULTDLG_BOTTOM);
    EXPECT_TRUE(probe::shown(bottom->childByTag(402))) << "the mail badge shows";
}

TEST_F(RouterTest, TheShopButtonsFollowTheGuestAndThePartyRules) {
    // No login type stored reads as a guest of this device.
    pressTop(108);
    EXPECT_EQ(popupText(), "strGuestBuyRazideradeDes");
    EXPECT_EQ(screenName(), "MAIN");
    pressPopup(105);

    // With a stored login type of 3 the same button that brought up the guest notice now opens the
    // purchase screen.
    game().setIntValue("LoginType", 3);
    pressTop(108);
    EXPECT_EQ(screenName(), "SHOP_BUYRAZIDERADE");
    // The purchase screen asks the store for held purchases behind its waiting popup: none.
    CCInAppPurchase::sharedIAP()->notiWeHaveItem(nullptr);
    settle();

    showScreen("ZQTeam_UnitOrganizationMiddleDialog.xml");
    ASSERT_EQ(screenName(), "TEAM_UNITORGANIZATION");
    capture_->clear();
    // Both shop buttons store their target as the next layout and leave the screen alone. Button
    // 108 leads to one shop and 109 to the other, so the stored name also shows that the second
    // press replaced the first.
    for (int id : {108, 109}) {
        SCOPED_TRACE(id);
        pressTop(id);
        EXPECT_EQ(changes(), 0) << "the party screen saves its party and opens the shop itself";
        EXPECT_EQ(LayoutManager::getLayoutManager()->getNextMiddleDialogXml(),
                  id == 108 ? "ZQShop_BuyRazideRadeMiddleDialog.xml" : "ZQShop_BuyGameCoinMiddleDialog.xml");
    }

    // The card selection has no save to wait for, so here the button switches the screen within
    // the press.
    showScreen("ZQTeam_CardSelect.xml");
    pressTop(109);
    EXPECT_EQ(screenName(), "SHOP_BUYGAMECOIN") << "the card selection is left after the team is rebuilt";
}

// The key has three outcomes: an exit question on a screen without a back target, the back
// target's screen where there is one, and nothing while the back button is disabled.
TEST_F(RouterTest, TheBackKeyOffersExitWithoutABackTargetAndFollowsTheBackButtonWithOne) {
    menu()->keyBackClicked();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popupText(), "EXIT");
    java_.take();
    pressPopup(106);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(java_.take(41).size(), 1u) << "yes ends the application";

    pressBottom(109);
    ASSERT_EQ(screenName(), "SOCIAL");
    // A disabled button must not be taken for a missing target, so the test checks that the exit
    // popup stays away as well as that the screen stays.
    LayoutManager::getLayoutManager()->setEnableBottomButton(false);
    capture_->clear();
    menu()->keyBackClicked();
    EXPECT_EQ(changes(), 0) << "the back button is off";
    EXPECT_EQ(popup(), nullptr);
    LayoutManager::getLayoutManager()->setEnableBottomButton(true);
    menu()->keyBackClicked();
    EXPECT_EQ(screenName(), "MAIN");

    showScreen("ZQTeam_UnitOrganizationMiddleDialog.xml");
    ASSERT_EQ(screenName(), "TEAM_UNITORGANIZATION");
    capture_->clear();
    // Going back from the party screen works like a tab: the target is stored as the next layout
    // and the change is left to the party screen's save.
    menu()->keyBackClicked();
    EXPECT_EQ(changes(), 0);
    EXPECT_EQ(LayoutManager::getLayoutManager()->getNextMiddleDialogXml(), "ZQTeam_MiddleDialog.xml")
        << "the party screen saves before going back (to the team menu)";
}

TEST_F(RouterTest, TheTopBarBackButtonFollowsTheBackTargetThroughTheGate) {
    pressBottom(109);
    ASSERT_EQ(screenName(), "SOCIAL");
    // At 400 seconds the data is old enough for the gate to ask, so the back button sends one
    // request and switches when the answer is in.
    refreshedAgo(400);
    const int before = sent("get_recently_data");
    pressTop(110);
    EXPECT_EQ(sent("get_recently_data") - before, 1);
    EXPECT_EQ(screenName(), "MAIN");
    capture_->clear();
    pressTop(110);
    EXPECT_EQ(changes(), 0) << "the home screen has no back target";
}

TEST_F(RouterTest, HelpOpensTheScreensCommunityLinkAndItsCloseTakesTheWebViewAway) {
    // The link table is written first and then loaded by hand, since the menu is already running
    // when the test begins.
    testing_support::TempFolder::writeAll(
        engine::FileSystem::instance().writableRoot() + "ZQ/en/data/CommunityURL.xml",
        "<CommunityURL><U ID=\"1\" CommunityURL=\"https://help.test/draw\"/></CommunityURL>");
    game().getZQCommunityURLData()->initXmlData();
    pressTop(111);
    EXPECT_EQ(popup(), nullptr) << "the home screen has no help";

    pressBottom(107);
    ASSERT_EQ(screenName(), "SHOP");
    java_.take();
    pressTop(111);
    ASSERT_NE(popup(), nullptr);
    std::vector<testing_support::JavaCall> shown = java_.take(36);
    // The size is asserted before the first call is read, as indexing an empty list would be
    // undefined. A call without a string reads as empty and so fails the search.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].first.value_or("").find("https://help.test/draw"), std::string::npos);
    pressPopup(105);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(java_.take(38).size(), 1u) << "the platform's web view is closed with the popup";
}

TEST_F(RouterTest, AnUnreadableReplyOffersTheDebugReportWhoseYesSendsIt) {
    // Just one answer is unreadable, so the debug report sent later gets a normal reply and its
    // waiting popup can close.
    net().answer("get_ranks_pvpinfo", Answer::unreadable(), 1);
    pressTop(105);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popupText(), "ServerResponseDataError");
    // The button's number in the layout and the id its item carries are two things: button 105 is
    // pressed, but the id handed on is 106, which is what starts the report.
    EXPECT_EQ(itemTag(popup(), 105), 106) << "button 105 sends the report";
    ASSERT_FALSE(effects().empty());
    EXPECT_NE(effects().back().find("ZQ/Sound/20.mp3"), std::string::npos) << effects().back();
    pressPopup(105);
    EXPECT_EQ(sent("senddebugdata"), 1);
    EXPECT_EQ(popup(), nullptr) << "the answer closes the waiting popup";

    // The game offers the report through its env while the menu runs.
    MainMenuEnv::current().sendDebugData();
    // The first report has been sent and its popup closed, so this popup can only come from the
    // call through the env.
    EXPECT_EQ(popupText(), "ServerResponseDataError");
}

TEST_F(RouterTest, TheDebugReportCarriesTheLastRequestWithoutItsKey) {
    // The second argument is the key. It is an easy number to search for, so finding 4242 in the
    // report would show that the key was copied along with the request.
    NetworkManager::getNetworkManager()->req_log_player_connect_info(10005, 4242);
    settle();
    MainMenuEnv::current().sendDebugData();
    pressPopup(105);
    std::string report;
    // The last report sent is kept. The check for an empty one comes before the searches, because
    // an empty report would pass the test for the absent key.
    for (const std::string& body : net().bodies())
        if (body.rfind("cmd=senddebugdata&", 0) == 0) report = body;
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.find("log_player_connect_info"), std::string::npos) << report;
    EXPECT_EQ(report.find("4242"), std::string::npos) << "the security key stays out: " << report;
}

TEST_F(RouterTest, WhileTheMenuRunsTheGameReachesItsFrameAndTheChatItsChat) {
    capture_->clear();
    MainMenuEnv::current().UpdateMainMenuBottomData();
    MainMenuEnv::current().chatSetIsGuildMode(true);
    MainMenuEnv::current().updateMainMenuStamina();
    EXPECT_EQ(capture_->named("bottom_badges").size(), 1u);
    ASSERT_NE(ZqChat::current(), nullptr);
    EXPECT_TRUE(ZqChat::current()->getIsGuildMode()) << "passed on to the game's chat";
    MainMenuEnv::current().chatDeinit();
    EXPECT_TRUE(capture_->named("call_reached_nothing").empty()) << "the frame and the chat took every call";
    EXPECT_FALSE(capture_->named("stamina_refreshed").empty()) << "the frame refreshes its pools";

    // Status 2 swaps the two guild nodes of the bottom bar: 209 is hidden and 210 is shown.
    game().getZQGuildData()->setBattleStatus(2);
    MainMenuEnv::current().updateMainMenuGuildBattleStatus();
    engine::Node* bottom = menu()->rootDialog()->childByTag(DEFAULTDLG_BOTTOM);
    EXPECT_FALSE(probe::shown(bottom->childByTag(209)));
    EXPECT_TRUE(probe::shown(bottom->childByTag(210)));

    // Moving to the start scene ends the menu. The same call as at the top of the test now draws
    // no badges and is traced once as reaching nothing.
    startScene();
    capture_->clear();
    MainMenuEnv::current().UpdateMainMenuBottomData();
    EXPECT_TRUE(capture_->named("bottom_badges").empty());
    EXPECT_EQ(capture_->named("call_reached_nothing").size(), 1u) << "the stand-in answers again";
}

TEST_F(RouterTest, ListCellsAndOtherPressesGoToTheCurrentScreen) {
    // A screen as the placeholder, which traces what reaches it.
    ASSERT_TRUE(MiddleDialogRegistry::instance().install("ZQPVPResultMiddleDialog", nullptr));
    writeScreen("router-standin.xml", "PVP_RESULT");
    showScreen("router-standin.xml");
    settle();
    capture_->clear();
    // The layer does not draw the cell itself but passes the request on, and row 3 must arrive
    // unchanged at the current screen.
    menu()->DrawListItemCallback(nullptr, 3, 1);
    const std::vector<engine::TraceEvent> drawn = capture_->named("middle_draw_cell");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text("row"), "3");
    DefaultDialog* screen = dynamic_cast<DefaultDialog*>(menu()->rootDialog()->childByTag(DEFAULTDLG_MIDDLE));
    ASSERT_TRUE(probe::press(screen, 105, [this] { settle(); }));
    const std::vector<engine::TraceEvent> pressed = capture_->named("middle_button");
    ASSERT_EQ(pressed.size(), 1u);
    // The screen receives the button's number with the middle dialog's base added: 52000 + 105 =
    // 52105.
    EXPECT_EQ(pressed[0].text("tag"), "52105");
}

TEST_F(RouterTest, APushMessageShowsOverTheMenuUntilItsButtonClosesIt) {
    // The message is stored before the menu opens again, as a menu that starts looks for a waiting
    // message. SetUp's menu was opened without one.
    CCPNS::sharedPNS()->setPushMessage("Your stamina is full", nullptr, 2);
    openMenu();
    const std::vector<engine::TraceEvent> shown = capture_->named("push_popup");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text("message"), "Your stamina is full");
    EXPECT_EQ(shown[0].text("shown"), "true");
    EXPECT_EQ(CCPNS::sharedPNS()->getPushMessage(), "") << "the stored message is taken";
    EXPECT_EQ(CCPNS::sharedPNS()->getPushState(), 0);

    // A message arriving while the menu runs shows at once; its state is the guild-war mark.
    CCPNS::sharedPNS()->setPushMessage("The guild war has begun", nullptr, 0x101);
    capture_->clear();
    CCPNS::sharedPNS()->showPushPopup();
    ASSERT_EQ(capture_->named("push_popup").size(), 1u);
    const std::vector<engine::TraceEvent> mark = capture_->named("guild_war_mark");
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0].text("status"), "1") << "the low byte of the state";

    auto* scene = dynamic_cast<ZQMainMenuScene*>(scene_.get());
    ASSERT_NE(scene, nullptr);
    // The push popup lies on the scene's own popup layer and not in the menu's frame, so it is
    // reached through the scene and pressed there.
    ASSERT_NE(scene->popupLayer()->popup(), nullptr);
    ASSERT_TRUE(probe::press(scene->popupLayer()->popup(), 105, [this] { settle(); }));
    EXPECT_EQ(capture_->named("push_popup_closed").size(), 1u);
    EXPECT_EQ(CCPNS::sharedPNS()->getPushMessage(), "");
}

TEST_F(RouterTest, TheBackKeyDoesNothingWhileTheBarsAreHidden) {
    // The same key is pressed twice from the home screen, with and without the bars. The exit
    // question after they return shows that the first press was stopped by the hidden bars and not
    // by the screen.
    screenkit::enterFullScreen();
    menu()->keyBackClicked();
    EXPECT_EQ(popup(), nullptr);
    screenkit::leaveFullScreen();
    menu()->keyBackClicked();
    EXPECT_EQ(popupText(), "EXIT");
}

// A frame whose layout lacks the bars: every redraw and the back key do nothing.
TEST_F(MainMenuTest, AFrameWithoutBarsRedrawsNothing) {
    // The base set-up has already copied the full sample frame, so this overwrites it. It must
    // happen before openMenu, which is why the test uses the plain menu fixture and not the
    // router's, whose set-up opens the menu itself.
    testing_support::TempFolder::writeAll(
        engine::FileSystem::instance().writableRoot() + "ZQMainMenu.xml",
        "<?xml version=\"1.0\"?>\n<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/zeropoint.png\"/></ROOT>\n");
    giveCard();
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(screenName(), "MAIN") << "the screen still opens between the missing bars";
    capture_->clear();
    MainMenuEnv::current().UpdateMainMenuBottomData();
    MainMenuEnv::current().UpdateMainMenuSocialCount();
    MainMenuEnv::current().updateMainMenuGuildBattleStatus();
    menu()->UpdateMainMenuTopData();
    menu()->keyBackClicked();
    // Each name is the trace of one redraw or of the key. An empty trace shows that the calls
    // returned before they drew anything, as well as that they got by without the missing dialogs.
    for (const char* drawn : {"bottom_badges", "social_badge", "top_bar", "main_menu_back_key"})
        EXPECT_TRUE(capture_->named(drawn).empty()) << drawn;
    EXPECT_EQ(popup(), nullptr);
}

}  // namespace
}  // namespace start_test
