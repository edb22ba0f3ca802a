// The main menu's stamina: the pools on the top bar and their countdowns, the refresh the game
// asks for on returning to the foreground, the paid recovery popup with its request and answer,
// and the player information popup.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "platform/CCPackFileSystem.h"
#include "start/MainMenuFixture.h"
#include "tools/ZipBuilder.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;
namespace probe = testing_support::probe;

// These keys come back as their own text, so a test can tell which message was shown by its key.
// The three battle history keys also get a format entry further down in SetUp, and those formats
// are what the player information test reads.
constexpr const char* kStrings[] = {
    "NetworkDisconnect", "WebError", "ServerResponseDataError", "NetworkWait", "ErrorCode", "PlayerLevelString",
    "ShopRecoverPVE", "ShopRecoverPVEAll", "shopRecoverPveError", "shopRecoverPveResult", "ShopRecoverPVP",
    "ShopRecoverPVPAll", "shopRecoverPvpError", "shopRecoverPvpResult", "strUseRazideRadeError", "strNothingText",
    "strPVPLevelText", "strGradeText", "strBattleHistoryTotalText", "strBattleHistoryWinText",
    "strBattleHistoryLoseText"};

// Fixture for the stamina tests. SetUp leaves a player with known pools, prices and soul stars but
// doesn't open the menu, so a test can put a pool in the state it needs first and then call
// openMenu(). Helpers that look into the top bar need the menu open.
class StaminaTest : public MainMenuTest {
 protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        const fs::path writable = engine::FileSystem::instance().writableRoot();
        useSampleLayouts({"ZQRecoverEnergyPopup.xml"});
        // Every text is its own key, with one number where the game formats one in.
        std::string strings = "<?xml version=\"1.0\"?>\n<String><GameString><String name=\"Locale\" value=\"en\"/>";
        for (const char* key : kStrings) strings += std::string("<String name=\"") + key + "\" value=\"" + key + "\"/>";
        // The first number is the total, then wins and losses: 5 wins and 2 losses give "7: 5/2".
        strings += "<String name=\"strBattleHistoryTotalText\" value=\"%d: %d/%d\"/>";
        strings += "<String name=\"strBattleHistoryWinText\" value=\"W%d\"/>";
        strings += "<String name=\"strBattleHistoryLoseText\" value=\"L%d\"/>";
        strings += "</GameString></String>\n";
        testing_support::TempFolder::writeAll(writable / "stamina-strings.xml", strings);
        // The file has to be on disk before this call, which is given its path.
        StringManager::getStringManager()->initData((writable / "stamina-strings.xml").string(), false);
        // The shop screen that TooFewSoulStarsOfferTheShopInsteadOfTheRequest is led to, known
        // afterwards by this screen name.
        writeScreen("ZQShop_BuyRazideRadeMiddleDialog.xml", "SHOP_BUYRAZIDERADE");
        giveCard();
        game().SetRefreshTime();

        // One point costs 2 soul stars, so a recovery of three points is priced at 6 and one of
        // two points at 4.
        Json::Value prices(Json::objectValue);
        prices["raziderade_needs"][0]["ID"] = 5;
        prices["raziderade_needs"][0]["slNeedPoint"] = 2;
        game().getZQSoulStarPriceTableData()->setLoadRazideRadeNeedsinfo(prices);
        ZQUserCommonData& p = profile();
        p.SetNickName("Tester");
        p.SetRazideRadeCount(100);
        // The full charge caps what one recovery offers. With 10 points missing the popup still
        // starts at 3.
        p.SetPVEStaminaFullCharge(3);
        p.SetPVPStaminaFullCharge(3);
        // The default state is a PVE pool six points short with its countdown just started, and a
        // full PVP pool that has no countdown.
        pve(24, 30, 0);
        pvp(5, 5, 0);
    }

    ZQUserCommonData& profile() { return *game().getZQUserCommonData(); }
    // Use dates are kept in server time, so the tests reckon them from this clock and not from the
    // device's own.
    long long serverNow() { return profile().GetCurrentDeviceTimeToServerTime(); }
    // The pool at now of maximum, used secondsAgo.
    void pve(int now, int maximum, long long secondsAgo) {
        // The setters take 16-bit values, so the arguments must fit that range.
        profile().SetPVEStaminaMax(static_cast<std::int16_t>(maximum));
        profile().SetPVEStaminaNow(static_cast<std::int16_t>(now));
        // A point takes 600 seconds from the use date. With secondsAgo at 599 the next one is a
        // second away, and with 1200 two are already due.
        profile().SetPVEStaminaUseDate(serverNow() - secondsAgo);
    }
    void pvp(int now, int maximum, long long secondsAgo) {
        profile().SetPVPStaminaMax(static_cast<std::int16_t>(maximum));
        profile().SetPVPStaminaNow(static_cast<std::int16_t>(now));
        profile().SetPVPStaminaUseDate(serverNow() - secondsAgo);
    }

    engine::Node* top() const { return menu()->rootDialog()->childByTag(DEFAULTDLG_TOP); }
    std::string label(int tag) const { return probe::textOf(top(), tag); }
    bool labelShown(int tag) const { return probe::shown(top()->childByTag(tag)); }
    // A missing child, one of another type or one without its text gives an empty string, so the
    // comparison fails with a readable message instead of a crash.
    std::string counter(int tag) const {
        auto* c = dynamic_cast<BaseCounter*>(top()->childByTag(tag));
        return c && c->ttf1() ? c->ttf1()->string() : std::string();
    }
    // Whether a popup stands on floor 1 and the last one opened was of layout.
    bool popupIs(const char* layout) const {
        // Both checks are needed: the trace still holds popups that have since closed, while
        // popup() alone doesn't tell which layout is up. Events dropped by capture_->clear() no
        // longer count.
        const std::vector<engine::TraceEvent> opened = capture_->named("popup_opened");
        return popup() && !opened.empty() && opened.back().text("layout") == layout;
    }
    void pressOnPopup(int tag) {
        // A failed assertion here returns from this helper alone, and the calling test goes on.
        // The press is given settle() to run as its callback.
        ASSERT_TRUE(probe::press(popup(), tag, [this] { settle(); })) << "the popup has button " << tag;
    }
    // A button that isn't found counts as not enabled, the same as one that is disabled.
    bool itemEnabled(int tag) const {
        BaseButton* button = probe::findButton(popup(), tag);
        engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
        return item && item->isEnabled();
    }
    // Later matches overwrite earlier ones, so the newest request wins, and an empty string means
    // none was sent. Matching at position 0 keeps "set_charge_energy" from finding
    // "pvp_set_charge_energy", and the "&" keeps out longer names that begin alike.
    std::string lastBody(const std::string& cmd) {
        std::string found;
        for (const std::string& body : net().bodies())
            if (body.rfind("cmd=" + cmd + "&", 0) == 0) found = body;
        return found;
    }
    // A successful answer to a recovery. Success is the text "true", not a JSON boolean. The menu
    // takes the soul stars off the balance and adds the points to the pool: charged(4, 2) turns
    // 100 stars and 20 points into 96 and 22.
    static Json::Value charged(int soulStars, int points) {
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["slUseSoulStar"] = soulStars;
        reply["slChargeStamina"] = points;
        return reply;
    }
};

TEST_F(StaminaTest, TheTopBarCountsDownOnceASecondAndAddsAPointWhenTheNextIsDue) {
    // Of the 600 seconds for a point 599 have passed, leaving 00:01. The full pool is 6 × 600 −
    // 599 = 3001 seconds away, an odd count, so the counter below has no spaces around it.
    pve(24, 30, 599);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(counter(403), "24/30");
    EXPECT_TRUE(labelShown(331));
    EXPECT_EQ(label(331), "00:01");
    EXPECT_FALSE(labelShown(332)) << "a full pool shows no countdown";
    EXPECT_EQ(counter(404), "5/5");

    // The timer's tick: one point more, the use date now, the countdown on from ten minutes.
    const long long before = profile().GetPVEStaminaUseDate();
    // Seventy frames take in the first tick but not a second one. Sixty more bring the next, which
    // moves the countdown from 600 to 599.
    frames(70);
    EXPECT_EQ(profile().GetPVEStaminaNow(), 25);
    EXPECT_GT(profile().GetPVEStaminaUseDate(), before);
    EXPECT_EQ(menu()->countdown(true).secondsToNext, 600);
    // Five points are still missing, at 600 seconds a point.
    EXPECT_EQ(menu()->countdown(true).secondsToFull, 3000);
    EXPECT_EQ(counter(403), " 25/30 ") << "an even count of seconds to full";
    frames(60);
    EXPECT_EQ(label(331), "09:59");
    // The seconds to full are now 2999, odd again, so the spaces are gone. They come and go with
    // each tick while the pool fills.
    EXPECT_EQ(counter(403), "25/30");
}

TEST_F(StaminaTest, APoolFilledByWholePointsShowsTenMinutesUntilItsTimerStops) {
    // Exactly six points' worth of time, 3600 seconds, has passed for the six points missing. They
    // are added as whole points, which restarts the countdown at ten minutes although the pool is
    // full, and the next tick hides it.
    pve(24, 30, 6 * 600);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(profile().GetPVEStaminaNow(), 30);
    EXPECT_EQ(profile().GetPVEStaminaUseDate(), serverNow()) << "the use date becomes now";
    EXPECT_EQ(label(331), "10:00");
    frames(70);
    EXPECT_FALSE(labelShown(331));
    EXPECT_EQ(menu()->countdown(true).secondsToFull, 0);

    // One second more fills it at once and keeps the use date.
    pve(24, 30, 6 * 600 + 1);
    const long long used = profile().GetPVEStaminaUseDate();
    // The menu is already open, so the changed pool is worked out by a direct call. At 3601
    // seconds the time has run past what the pool needed, and it is filled without a new use date.
    menu()->UpdatePVEStaminaData();
    EXPECT_EQ(profile().GetPVEStaminaNow(), 30);
    EXPECT_EQ(profile().GetPVEStaminaUseDate(), used);
    EXPECT_FALSE(labelShown(331));
}

// These calls go through GameContext and MainMenuEnv, not the menu object, so they show that the
// open menu is what answers them.
TEST_F(StaminaTest, TheGameReachesTheFrameForRefreshesAndRecoveries) {
    ASSERT_NE(openMenu(), nullptr);
    // Clearing the trace here keeps events from opening the menu out of the check for calls that
    // reached nothing.
    capture_->clear();
    // Back in the foreground after twenty minutes: both pools regenerate.
    pve(24, 30, 1200);
    // 610 seconds are worth one whole point, so 2 becomes 3. The PVE pool gets two points for its
    // 1200 seconds.
    pvp(2, 5, 610);
    GameContext::getCtx()->loadEnergyTime();
    EXPECT_EQ(profile().GetPVEStaminaNow(), 26);
    EXPECT_EQ(profile().GetPVPStaminaNow(), 3);
    EXPECT_EQ(counter(404), "3/5");
    // A call with no receiver leaves this event in the trace, and each one found is reported by
    // the name of the call.
    for (const engine::TraceEvent& e : capture_->named("call_reached_nothing")) ADD_FAILURE() << e.text("call");

    pve(20, 30, 0);
    MainMenuEnv::current().updateMainMenuPVEStamina();
    EXPECT_EQ(counter(403), "20/30");
    MainMenuEnv::current().showRecoverPVPEnergyPopup();
    ASSERT_TRUE(popupIs("ZQRecoverEnergyPopup.xml"));
    // The popup's layout serves both pools: child 202 is shown for PVP and child 201 for PVE.
    EXPECT_TRUE(probe::shown(popup()->childByTag(202)));
    EXPECT_FALSE(probe::shown(popup()->childByTag(201)));
    // The pool stands at 3 of 5 after the refresh above, and two missing points are below the full
    // charge of 3.
    EXPECT_EQ(probe::textOf(popup(), 301), "2") << "two PVP points missing";
}

// The count starts at the smaller of the missing points and the full charge, here 3 out of 10
// missing, and the two buttons go round within 1 to 3.
TEST_F(StaminaTest, TheRecoveryOffersUpToTheFullChargeAndBuysTheChosenPoints) {
    pve(20, 30, 0);
    ASSERT_NE(openMenu(), nullptr);
    pressTop(106);
    ASSERT_TRUE(popupIs("ZQRecoverEnergyPopup.xml"));
    EXPECT_EQ(probe::textOf(popup(), 301), "3");
    EXPECT_EQ(probe::textOf(popup(), 300), "ShopRecoverPVEAll") << "three points are a full charge";
    EXPECT_TRUE(probe::shown(popup()->childByTag(201)));
    EXPECT_EQ(menu()->recoveryPrice(), 6);
    pressOnPopup(109);
    EXPECT_EQ(probe::textOf(popup(), 301), "1") << "plus wraps to one";
    EXPECT_EQ(probe::textOf(popup(), 300), "ShopRecoverPVE");
    pressOnPopup(108);
    EXPECT_EQ(probe::textOf(popup(), 301), "3") << "minus wraps to the cap";
    pressOnPopup(108);
    EXPECT_EQ(menu()->recoveryCount(), 2);
    EXPECT_EQ(menu()->recoveryPrice(), 4);

    // The answer is set before the press, because the request goes out and is handled while the
    // press settles.
    net().answer("set_charge_energy", Answer::json(charged(4, 2)));
    pressOnPopup(107);
    const std::string body = lastBody("set_charge_energy");
    EXPECT_NE(body.find("ssRecoverEnergy=2"), std::string::npos) << body;
    // Two points are less than the full charge of 3, so the request doesn't count as a full one.
    EXPECT_NE(body.find("ucFullEnergy=0"), std::string::npos) << body;
    EXPECT_EQ(profile().GetPVEStaminaNow(), 22);
    EXPECT_EQ(profile().GetRazideRadeCount(), 96);
    EXPECT_EQ(popupText(), "shopRecoverPveResult");
    auto* pool = dynamic_cast<BaseCounter*>(top()->childByTag(403));
    ASSERT_NE(pool, nullptr);
    // The profile changes at once, but the counter runs up to its new value over 0.3 seconds. Its
    // target is checked first, and its text after enough frames for the run to end.
    EXPECT_EQ(pool->getToValue(), 22);
    EXPECT_FLOAT_EQ(pool->getDuration(), 0.3f);
    frames(30);
    EXPECT_EQ(counter(403), "22/30") << "counted up to the new value";
}

TEST_F(StaminaTest, AFullChargeIsSentAsOne) {
    pvp(0, 5, 0);
    ASSERT_NE(openMenu(), nullptr);
    // Tags are looked up within their own dialog: 107 on the top bar opens the PVP recovery, while
    // 107 in the popup buys the points.
    pressTop(107);
    EXPECT_EQ(probe::textOf(popup(), 300), "ShopRecoverPVPAll");
    net().answer("pvp_set_charge_energy", Answer::json(charged(6, 3)));
    pressOnPopup(107);
    const std::string body = lastBody("pvp_set_charge_energy");
    EXPECT_NE(body.find("ssRecoverEnergy=3"), std::string::npos) << body;
    // All five points are missing, so the count starts at the cap of 3, which is the full charge.
    EXPECT_NE(body.find("ucFullEnergy=1"), std::string::npos) << body;
    EXPECT_EQ(profile().GetPVPStaminaNow(), 3);
    EXPECT_EQ(popupText(), "shopRecoverPvpResult");
}

TEST_F(StaminaTest, OneMissingPointDisablesMinusAndPlusAndAFullPoolIsRefused) {
    // With 30 − 29 = 1 point missing the range is 1 to 1, which leaves plus and minus nothing to
    // choose.
    pve(29, 30, 0);
    ASSERT_NE(openMenu(), nullptr);
    pressTop(106);
    EXPECT_EQ(probe::textOf(popup(), 301), "1");
    EXPECT_FALSE(itemEnabled(108));
    EXPECT_FALSE(itemEnabled(109));
    pressOnPopup(106);
    EXPECT_EQ(popup(), nullptr);

    // The pool is filled behind the open menu. The next press reads the profile again and shows
    // the error text in place of the recovery popup.
    pve(30, 30, 0);
    pressTop(106);
    EXPECT_EQ(popupText(), "shopRecoverPveError");
}

TEST_F(StaminaTest, TooFewSoulStarsOfferTheShopInsteadOfTheRequest) {
    pve(20, 30, 0);
    // Three points at 2 soul stars come to 6, one more than the player has.
    profile().SetRazideRadeCount(5);
    ASSERT_NE(openMenu(), nullptr);
    pressTop(106);
    pressOnPopup(107);
    EXPECT_EQ(sent("set_charge_energy"), 0);
    EXPECT_EQ(popupText(), "strUseRazideRadeError");
    // No offers the recovery again.
    pressPopup(105);
    EXPECT_TRUE(popupIs("ZQRecoverEnergyPopup.xml"));
    // The price is still out of reach, so buying again brings back the same question, this time to
    // be answered with yes.
    pressOnPopup(107);
    // Yes goes to the shop.
    pressPopup(106);
    EXPECT_FALSE(popupIs("ZQRecoverEnergyPopup.xml"));
    EXPECT_NE(popupText(), "strUseRazideRadeError");
    EXPECT_EQ(screenName(), "SHOP_BUYRAZIDERADE");  // whose own list request may show its waiting popup
}

TEST_F(StaminaTest, AFailedRecoveryChangesNothing) {
    Json::Value refused(Json::objectValue);
    refused["success"] = "false";
    refused["errcode"] = 11017;
    // A lost connection, a missing page, a body that can't be read and a refusal by the server
    // must all leave the pool and the soul stars as they were.
    const Answer failures[] = {Answer::dropped(), Answer::notFound(), Answer::unreadable(), Answer::json(refused)};
    pve(20, 30, 0);
    ASSERT_NE(openMenu(), nullptr);
    for (const Answer& failure : failures) {
        SCOPED_TRACE(failure.body);
        // The popup left by the previous failure is removed first, so that the press below starts
        // from the bare menu.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(menu()->rootDialog());
        net().answer("set_charge_energy", failure, 1);
        pressTop(106);
        pressOnPopup(107);
        EXPECT_EQ(profile().GetPVEStaminaNow(), 20);
        EXPECT_EQ(profile().GetRazideRadeCount(), 100);
        EXPECT_NE(popupText(), "shopRecoverPveResult");
    }
}

// Adds the card and rank tables the player information popup works from. SetUp ends with the menu
// open, so its tests set up teams and then show the popup.
class MyInfoTest : public StaminaTest {
 protected:
    void SetUp() override {
        StaminaTest::SetUp();
        // Cards of level 1 whose HP, attack and agility are their minimums.
        auto card = [](int id, int stat) {
            // With minimum and maximum equal, a card's three values are all this number, so its
            // points are three times it: 300 for card 101 and 2700 for card 102.
            const std::string s = std::to_string(stat);
            return "<Card slAvatarXmlUnique=\"" + std::to_string(id) +
                   "\" ssAvatarLevelMax=\"1\" slAvatarLevelTable=\"1\" ssAvatarElement=\"2\" ssAvatarRank=\"1\" "
                   "slAvatarMinHP=\"" + s + "\" slAvatarMaxHP=\"" + s + "\" slAvatarMinAttack=\"" + s +
                   "\" slAvatarMaxAttack=\"" + s + "\" slAvatarMinAgility=\"" + s + "\" slAvatarMaxAgility=\"" + s +
                   "\"/>";
        };
        tools::ZipBuilder pack;
        pack.file("ZQ/data/AvatarInfo.xml",
                  "<AvatarInfo><Info>" + card(101, 100) + card(102, 900) + "</Info></AvatarInfo>");
        pack.file("ZQ/data/ZQ_RankTable.xml",
                  "<ZQ_RankTable><Rank ID=\"1\" MinToTal=\"0\" MaxToTal=\"999\" Name=\"F\"/>"
                  "<Rank ID=\"2\" MinToTal=\"1000\" MaxToTal=\"2999\" Name=\"E\"/>"
                  "<Rank ID=\"3\" MinToTal=\"3000\" MaxToTal=\"9999\" Name=\"D\"/></ZQ_RankTable>");
        const fs::path writable = engine::FileSystem::instance().writableRoot();
        // The order matters: the pack is written, then opened, and then the two tables are read
        // from it.
        ASSERT_TRUE(pack.write((writable / "ZQ.dat").string()));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        game().getZQcardInfoData()->initXmData();
        game().getZQPlayerData()->initXmData();
        ASSERT_NE(openMenu(), nullptr);
    }

    // The card's id doubles as its unique number, so cards made from one id can't be told apart.
    static _ST_AVATAR cardOf(int id) {
        _ST_AVATAR card;
        card.cardId = id;
        card.uniqueNumber = id;
        return card;
    }
    // Null when no popup is open. Tests that go on to a child of the result assert popup() first.
    engine::Node* group(int tag) const { return popup() ? popup()->childByTag(tag) : nullptr; }
};

TEST_F(MyInfoTest, TheTeamRankSumsTheFourFightersAndAnEmptyRecordIsStillWritten) {
    profile().SetIsJoinGuild(false);
    // Slot 0 of this team is the leader. Without a card there the popup fills in the nickname and
    // little else, as the next test shows.
    game().getZQTeamData()->SetTeamMember(0, cardOf(101), -1);
    for (int i = 0; i < 4; ++i) game().getZQPVPTeamData()->SetTeamMember(i, cardOf(101), -1);
    // The fifth member would lift the total into rank D.
    game().getZQPVPTeamData()->SetTeamMember(4, cardOf(102), -1);
    menu()->showMyInfoPopup(7, 0, 0);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(probe::textOf(popup(), 300), "Tester");
    EXPECT_EQ(probe::textOf(group(4000), 300), "E") << "4 × 300 points";
    EXPECT_EQ(probe::textOf(group(4000), 302), "0: 0/0 W0 L0");
    EXPECT_EQ(probe::textOf(group(1000), 300), "strNothingText") << "outside a guild";
    // The PVE pool and, below it, the soul stars, both as SetUp left them.
    EXPECT_EQ(probe::textOf(group(1000), 302), "24/30");
    EXPECT_EQ(probe::textOf(group(2000), 300), "100");
    EXPECT_FALSE(probe::shown(group(3000)->childByTag(303)));
}

TEST_F(MyInfoTest, WithoutALeaderOnlyTheNicknameIsFilled) {
    // The wins and losses passed in differ from zero, so the blank record below comes from the
    // missing leader and not from an empty record.
    menu()->showMyInfoPopup(7, 3, 4);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(probe::textOf(popup(), 300), "Tester");
    EXPECT_EQ(probe::textOf(group(2000), 300), " ") << "the layout's own text stays";
    EXPECT_EQ(probe::textOf(group(4000), 302), " ");
    EXPECT_TRUE(probe::shown(group(3000)->childByTag(303)));
}

TEST_F(MyInfoTest, ThePlayerButtonOpensThePopupWithTheServersRecord) {
    game().getZQTeamData()->SetTeamMember(0, cardOf(101), -1);
    Json::Value record(Json::objectValue);
    record["success"] = "true";
    record["slRank"] = 12;
    record["slPlayerWin"] = 5;
    record["slPlayerLose"] = 2;
    // Pressing the player button asks for the record first and opens the popup from the answer.
    // The total of 7 isn't in the answer but is 5 wins plus 2 losses.
    net().answer("get_ranks_pvpinfo", Answer::json(record));
    pressTop(105);
    EXPECT_EQ(probe::textOf(group(4000), 302), "7: 5/2 W5 L2");
}

TEST_F(MyInfoTest, AFailedRecordOpensNoInformationPopup) {
    // With a leader set, a missing information popup can be put down to the failed request.
    game().getZQTeamData()->SetTeamMember(0, cardOf(101), -1);
    Json::Value refused(Json::objectValue);
    refused["success"] = "false";
    refused["errcode"] = 4;
    const Answer failures[] = {Answer::dropped(), Answer::notFound(), Answer::unreadable(), Answer::json(refused)};
    for (const Answer& failure : failures) {
        SCOPED_TRACE(failure.body);
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(menu()->rootDialog());
        // Cleared for each failure, so that the check below looks at this press alone.
        capture_->clear();
        net().answer("get_ranks_pvpinfo", failure, 1);
        pressTop(105);
        // The trace is asked because popup() can't tell the two apart: a failure opens a popup of
        // its own.
        EXPECT_TRUE(capture_->named("my_info_popup").empty());
        EXPECT_NE(popup(), nullptr) << "the failure's own popup";
    }
}

}  // namespace
}  // namespace start_test
