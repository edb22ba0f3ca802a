// The guild's trade house view, exchange house gate and exchange house on the main menu against a
// scripted wire: the gate refuses buffs at war only; the exchange house sends no buff during a war,
// takes the price of a failed exchange, sets the server clock from the exchanged trade's date found
// by its number in the new list, and wakes a row's button the second after its end time; the
// barter's won card joins the list of its id and its reveal always wakes and brings the bars back,
// whatever the card's kind.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>

#include "common/TempFolder.h"
#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildExchangeRules.h"
#include "game/zq/ui/guild/ZQGuildMenuExchangeHouseGateMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuExchangeHouseMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuNewsNRankMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuTradeHouseViewMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuUpgradeMiddleDialog.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "platform/CCPackFileSystem.h"
#include "platform/Timer.h"
#include "start/GuildScreenTest.h"
#include "tools/ZipBuilder.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;
namespace probe = testing_support::probe;

// Presses rows and popup buttons on the guild's trade screens and checks the request bodies, the
// traced drawings, the balances and the screen reached. SetUp scripts a guild at peace; opening
// the exchange house loads that guild and the trade list, so both answers must be scripted before
// open(). State that should differ from the reply is set after opening, or the reply is changed
// too. Waiting is done by running frames, 60 to the second, which is how motions end and rows wake
// up.
constexpr int kFramesPerSecond = 60;
const char* const kLayouts[] = {ZQGuildMenuExchangeHouseGateMiddleDialog::kLayout,
                                ZQGuildMenuExchangeHouseMiddleDialog::kLayout,
                                ZQGuildMenuTradeHouseViewMiddleDialog::kLayout,
                                ZQGuildMenuTradeHouseViewMiddleDialog::kEffectPopup,
                                "ZQDefualtPopup.xml",
                                "ZQDefualtPopup2.xml",
                                "ZQDummyPopup.xml",
                                ZQGuildMenuUpgradeMiddleDialog::kLayout,
                                ZQGuildMenuUpgradeMiddleDialog::kProgressPopup,
                                "ZQShop_BuyRazideRadeMiddleDialog.xml"};
// Each of these loads with its own key as its value, so a popup's text names the string it was
// made from.
const char* const kKeys[] = {"strUseRazideRadeError", "strGuildInBattleError_BuffExchange", "strGuildInBattleError_Upgrade", "strUpgradeSuccess", "strExchangeFailed", "strGuildExHouseBuffSuccess",
                             "NetworkDisconnect", "WebError"};

// Builds the replies of the guild's trade requests and reads back what the rows last drew.
class GuildTradeScreensTest : public GuildScreenTest {
 protected:
    void SetUp() override {
        GuildScreenTest::SetUp();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        // These keep their placeholders, because the tests read the finished text: the success
        // popup starts with "Got ", and durations are put together from the hour, minute and
        // second parts.
        loadStrings({{"ErrorCode", "ErrorCode %d"},
                     {"strExchangeSuccess", "Got %s"},
                     {"strHrText", "%d h"},
                     {"strMinText", "%d min"},
                     {"strSecText", "%d s"},
                     {"strGuildExHouseAffectBattleAttack", "%d attacks"}},
                    {std::begin(kKeys), std::end(kKeys)});
        giveCard();
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
        // Peace is the default; a test that wants a war scripts the answer again, and the later
        // one counts.
        answerBaseInfo(false);
    }
    void TearDown() override {
        // The reveal's effects sit in the shared action manager, which outlives the fixture, so
        // they are taken out before the base tears down the rest.
        ZQ::ActionManager::getActionManager()->RemoveXML("ZQ/effect/MenuEffect.xml");
        GuildScreenTest::TearDown();
    }

    // The guild's base information the server answers: guild 1, level 2, the player its master
    // with 320 goods of its own and 8400 of the guild's; at war (attacking) when asked.
    void answerBaseInfo(bool atWar) {
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        Json::Value& info = reply["info"];
        info["ucJoinGuild"] = 1;
        info["slGuildUniqueNumber"] = 1;
        info["ucGuildLevel"] = 2;
        info["ucPosition"] = 1;
        info["slGuildGoodsNow"] = 8400;
        info["slPlayerGoodsNow"] = 320;
        info["ucBarterLevel"] = 1;
        info["ucIsBattleStatus"] = atWar ? 1 : 0;
        // Naming guild 1, the player's own, as the attacker makes this a war the guild wages
        // itself.
        info["slAttackGuildUniqueNumber"] = atWar ? 1 : 0;
        net().answer("guild_info_base", Answer::json(reply));
    }
    // The price of a row is count times param: 20 and 10 make 200. Without a dtDate the trade
    // counts as never made and its button is ready; a test that needs a cool time adds dtDate and
    // slCoolTimeSeconds itself.
    static Json::Value row(int unique, int material, int count, int param, int reward) {
        Json::Value r(Json::objectValue);
        r["slUniqueNumber"] = unique;
        r["slExchangeUniqueNumber"] = unique;
        r["dtEndDate"] = "2030-12-31 23:59:59";
        r["wstrTitle"] = "Trade " + std::to_string(unique);
        r["ucMaterial1_Type"] = material;
        r["ssMaterial1_Count"] = count;
        r["slMaterial1_Param"] = param;
        r["ucReward_Type"] = reward;
        r["slReward_Param"] = 1;
        r["ssReward_Count"] = 1;
        r["ucGuildLevelCondition"] = 1;
        return r;
    }
    // Scripting again replaces the list for the next load, which is how a test changes what a
    // reload brings.
    void answerList(const Json::Value& rows) {
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["rows"] = rows;
        net().answer("get_exchange_list", Answer::json(reply));
    }
    // The request succeeds either way; slResult alone says how the exchange went, with 1 for done
    // and 2 for failed in these tests.
    static Answer exchanged(int result, int reward) {
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["slResult"] = result;
        Json::Value entry(Json::objectValue);
        entry["ucRewardType"] = reward;
        entry["slParam"] = 1;
        reply["Reward"].append(entry);
        return Answer::json(reply);
    }
    // The last drawing of row 0's button ("off", "on", "running").
    std::string rowButton() const {
        // Rows are traced again each time they are drawn, so the search runs from the end. A row
        // never drawn gives an empty text, which matches none of the states.
        const auto rows = capture_->named("guild_exchange_row");
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (it->text("row") == "0") return it->text("button");
        return "";
    }
    // The missions facility (upgrade 3) has two levels, for 3000 and 6000 goods; the others one.
    void useUpgradeTable() {
        // The table is read from a pack, so one is written under the writable folder, opened, read
        // by initXmlData and closed again. The read has to happen while the pack is open.
        const std::string pack = engine::FileSystem::instance().writableRoot() + "ZQ.dat";
        std::string table = "<GuildUpgrade><Info>";
        for (int id = 1; id <= 5; ++id) {
            table += "<Upgrade ucUpgradeID=\"" + std::to_string(id) + "\"><Level ucUpgradeLevel=\"1\" slConditionGoods=\"3000\"/>";
            // The second step also asks for guild level 2, so a test must raise the guild to that
            // level before the button can be on.
            if (id == 3) table += "<Level ucUpgradeLevel=\"2\" slConditionGoods=\"6000\" ucGuildLevelCondition=\"2\"/>";
            table += "</Upgrade>";
        }
        table += "</Info></GuildUpgrade>";
        ASSERT_TRUE(tools::ZipBuilder().file("ZQ/data/ZQ_GuildUpgrade.xml", table).write(pack));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        guild().initXmlData();
        CCPackFileSystem::getPackageManager()->zip_close();
    }
    // The last drawing of the missions row: its button enabled, and shown.
    std::pair<std::string, std::string> missionsButton() const {
        // Rows count from 0, so facility 3 is row 2. A pair of empty texts means that it was not
        // drawn.
        const auto rows = capture_->named("guild_upgrade_row");
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (it->text("row") == "2") return {it->text("enabled"), it->text("shown")};
        return {};
    }
    // The upgrade reports its outcome in slResult as well: 1 is done, and 10001 is the refusal
    // during a battle.
    static Answer upgraded(int result) {
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["slResult"] = result;
        return Answer::json(reply);
    }
    // True only when both bars are visible; one hidden bar is enough to make it false.
    bool barsShown() const {
        return menu()->rootDialog()->childByTag(DEFAULTDLG_TOP)->isVisible() &&
               menu()->rootDialog()->childByTag(DEFAULTDLG_BOTTOM)->isVisible();
    }
    // The half rounds to the nearest frame, so a product just below a whole number does not lose
    // one: 1.2 seconds run 72 frames.
    void seconds(float s) { frames(static_cast<int>(s * kFramesPerSecond + 0.5f)); }
};

// The row pressed decides two things, the screen opened and the parameter that screen receives;
// both come from its place in targetArray.
TEST_F(GuildTradeScreensTest, ANewsMenuRowOpensItsTargetWithItsRowNumber) {
    // Three rows leading to screens of their own (stand-ins here).
    const char* const targets[] = {"news-a.xml", "news-b.xml", "news-c.xml"};
    const char* const names[] = {"TEAM_ACHIEVEMENT_STORY", "TEAM_ACHIEVEMENT_IDIOM", "TEAM_ACHIEVEMENT_CHRONICLE"};
    for (int i = 0; i < 3; ++i) writeScreen(targets[i], names[i]);
    // The list is written by hand with three targets separated by colons and three rows to match
    // them.
    testing_support::TempFolder::writeAll(
        fs::path(engine::FileSystem::instance().writableRoot()) / ZQGuildMenuNewsNRankMiddleDialog::kLayout,
        "<?xml version=\"1.0\"?>\n<ROOT><DefaultDialog tag=\"DEFAULTDLG_MIDDLE\" name=\"GUILD_MENU_NEWS_N_RANK\" "
        "src=\"ZQ/Image/zeropoint.png\"><BaseListView tag=\"BASELISTVIEW1\" src=\"ZQ/Image/zeropoint.png\" w=\"580\" "
        "h=\"600\" row=\"3\" type=\"one\"><DefaultDialog tag=\"LISTITEMDLG\" src=\"ZQ/Image/zeropoint.png\" w=\"580\" "
        "h=\"84\" column=\"1\" targetArray=\"news-a.xml:news-b.xml:news-c.xml\"/></BaseListView></DefaultDialog></ROOT>\n");
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Opened afresh for each row, since a press leaves the list.
        open(ZQGuildMenuNewsNRankMiddleDialog::kLayout, nullptr);
        ASSERT_EQ(screenName(), "GUILD_MENU_NEWS_N_RANK");
        pressTag(LISTITEMDLG + row);
        EXPECT_EQ(screenName(), names[row]);
        // The last event belongs to the screen just opened, and its parameter is the row's number
        // counted from 0.
        EXPECT_EQ(capture_->named("middle_update_data").back().text("parameter"), std::to_string(row));
    }
    open(ZQGuildMenuNewsNRankMiddleDialog::kLayout, nullptr);
    // Three targets have the places 0 to 2, so place 3 lies just past the end.
    pressTag(LISTITEMDLG + 3);
    EXPECT_EQ(screenName(), "GUILD_MENU_NEWS_N_RANK") << "a row the list does not name goes nowhere";
}

// The unit of the count depends on the kind: 80 and 81 count seconds, 82 and 84 count attacks, and
// 90 counts hours. Parts that are zero are left out, so 3600 reads "1 h" and 1800 reads "30 min".
// A countdown of 90061 seconds is 25 times 3600, plus 60, plus 1.
TEST_F(GuildTradeScreensTest, ABuffsDurationAndACoolTimeReadInHoursMinutesAndSeconds) {
    const struct {
        int kind;
        int count;
        const char* text;
    } cases[] = {{80, 5400, "1 h 30 min"}, {81, 3600, "1 h"}, {80, 1800, "30 min"},
                 {82, 2, "2 attacks"},     {84, 1, "1 attacks"}, {90, 3, "3 h"}};
    for (const auto& c : cases) EXPECT_EQ(guildexchange::durationText(c.kind, c.count), c.text) << c.kind << " " << c.count;
    EXPECT_EQ(guildexchange::countdownText(90061), "25 h 1 min 1 s") << "hours not wrapped";
}

TEST_F(GuildTradeScreensTest, APremiumPriceOneShortOffersTheShopInsteadOfSending) {
    Json::Value rows(Json::arrayValue);
    // Material 0 is paid from the RazideRade count, and one times 50 makes the price 50.
    rows.append(row(201, 0, 1, 50, 1));
    answerList(rows);
    for (int premium : {49, 50}) {
        SCOPED_TRACE(premium);
        profile().SetRazideRadeCount(premium);
        open(ZQGuildMenuExchangeHouseMiddleDialog::kLayout, "exchange");
        net().answer("exchange_items", exchanged(1, 1));
        // Counted just before the press, so the check below looks at the difference and not at a
        // total over both rounds.
        const int sends = sent("exchange_items");
        pressTag(LISTITEMDLG);
        // Confirms the exchange. With 49 this leads to the offer of the shop, whose own button 106
        // then opens it; with 50 the request goes out.
        pressPopup(106);
        EXPECT_EQ(sent("exchange_items"), sends + (premium >= 50 ? 1 : 0));
        if (premium < 50) {
            EXPECT_EQ(popupText(), "strUseRazideRadeError");
            pressPopup(106);
            EXPECT_EQ(screenName(), "SHOP_BUYRAZIDERADE");
        }
    }
}

TEST_F(GuildTradeScreensTest, TheGateRefusesTheBuffsAtWarAndNeverTheGoods) {
    // An empty list lets the house open without rows, as only the way in matters here.
    answerList(Json::Value(Json::arrayValue));
    const struct {
        int war;
        int group;
        bool opened;
    } cases[] = {{0, 1000, true}, {0, 2000, true},  {1, 1000, true},
                 {1, 2000, false}, {2, 1000, true}, {2, 2000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "war " << c.war << " group " << c.group);
        open(ZQGuildMenuExchangeHouseGateMiddleDialog::kLayout, nullptr);
        ASSERT_EQ(screenName(), "GUILD_MENU_EXCHANGE_HOUSE_GATE");
        // Set after the gate has opened, so that nothing loaded on the way can overwrite it.
        guild().setBattleStatus(static_cast<std::uint8_t>(c.war));
        // Group 1000 leads to the goods and group 2000 to the buffs. Both war states, attacking
        // and defending, are tried against each.
        pressTag(c.group + 105);
        EXPECT_EQ(screenName(), c.opened ? "GUILD_MENU_EXCHANGE_HOUSE" : "GUILD_MENU_EXCHANGE_HOUSE_GATE");
        if (!c.opened) {
            EXPECT_EQ(popupText(), "strGuildInBattleError_BuffExchange");
            pressPopup(105);
            EXPECT_EQ(popup(), nullptr);
        }
        // Null when the gate refused, so the kind is checked only for a house that opened: 3 lists
        // the buffs and 2 the goods.
        if (auto* house = screen<ZQGuildMenuExchangeHouseMiddleDialog>()) {
            EXPECT_EQ(house->listKind(), c.group == 2000 ? 3 : 2);
        }
    }
}

// A war that begins after the list was drawn must still stop a buff, so the button drawn earlier
// cannot be relied on and the status is looked at again before sending.
TEST_F(GuildTradeScreensTest, NoBuffIsSentOnceTheGuildIsAtWarButGoodsAre) {
    Json::Value rows(Json::arrayValue);
    // The price is 20 times 100, or 2000, against 8400 guild goods, so the war is the only thing
    // left to refuse it.
    rows.append(row(301, 13, 20, 100, 82));
    answerList(rows);
    open(ZQGuildMenuExchangeHouseMiddleDialog::kLayout, "buff");
    ASSERT_EQ(rowButton(), "on");
    // The war starts while the list is open.
    guild().setBattleStatus(1);
    pressTag(LISTITEMDLG);
    pressPopup(106);
    EXPECT_EQ(sent("exchange_items"), 0);
    EXPECT_EQ(popupText(), "strGuildInBattleError_BuffExchange");
    EXPECT_EQ(guild().getGuildGoodsNow(), 8400) << "nothing spent";
    pressPopup(105);

    rows = Json::Value(Json::arrayValue);
    rows.append(row(201, 12, 20, 10, 1));
    answerList(rows);
    // Opening the house loads the guild again, so the reply has to report the war too, or the
    // goods would be tested at peace.
    answerBaseInfo(true);
    net().answer("exchange_items", exchanged(1, 1));
    open(ZQGuildMenuExchangeHouseMiddleDialog::kLayout, "exchange");
    pressTag(LISTITEMDLG);
    pressPopup(106);
    EXPECT_EQ(sent("exchange_items"), 1);
    // The whole price, 20 times 10, is sent and not the count. A row with one material sends no
    // second value.
    EXPECT_NE(body("exchange_items").find("sl64MaterialParam1=200"), std::string::npos) << body("exchange_items");
    EXPECT_EQ(body("exchange_items").find("sl64MaterialParam2"), std::string::npos) << "the price is the only value";
}

// The price leaves the balance as soon as the reply arrives, even though slResult says the
// exchange failed.
TEST_F(GuildTradeScreensTest, AFailedExchangeStillTakesThePriceAndItsPopupRequestsNothing) {
    Json::Value rows(Json::arrayValue);
    rows.append(row(201, 12, 20, 10, 1));
    answerList(rows);
    net().answer("exchange_items", exchanged(2, 1));
    open(ZQGuildMenuExchangeHouseMiddleDialog::kLayout, "exchange");
    pressTag(LISTITEMDLG);
    pressPopup(106);
    // The scripted guild still holds 320, so a reading of 120 can only come from the deduction
    // made on the spot.
    EXPECT_EQ(guild().getPlayerGoodsNow(), 120) << "320 less the price of 200";
    // The outcome's popup comes after the exchange's motion, so the frames have to run before its
    // text can be read.
    seconds(3.0f);
    EXPECT_EQ(popupText(), "strExchangeFailed");
    // Both counts are taken with the popup already up, so any request its button made would show
    // as a difference.
    const int reloads = sent("guild_info_base");
    const int lists = sent("get_exchange_list");
    pressPopup(105);
    EXPECT_EQ(sent("guild_info_base"), reloads);
    EXPECT_EQ(sent("get_exchange_list"), lists);
}

// After a successful exchange the list is loaded again, and the exchanged trade's date in it is
// the server's current time. The trade has to be found by its number: it was second in the old
// list and comes first in the new one, so going by place would pick trade 201 and set the clock a
// day back.
TEST_F(GuildTradeScreensTest, TheServerClockIsSetFromTheExchangedTradesDateInTheNewList) {
    Json::Value rows(Json::arrayValue);
    rows.append(row(201, 12, 20, 10, 1));
    rows.append(row(202, 12, 20, 10, 2));
    answerList(rows);
    net().answer("exchange_items", exchanged(1, 1));
    open(ZQGuildMenuExchangeHouseMiddleDialog::kLayout, "exchange");
    // The clock is read before the exchange, so that the new server time can be placed two hours
    // ahead, far more than the test itself takes.
    const std::int64_t before = profile().GetCurrentDeviceTimeToServerTime();
    pressTag(LISTITEMDLG + 1);
    pressPopup(106);
    seconds(3.0f);
    ASSERT_EQ(popupText().rfind("Got ", 0), 0u) << popupText();

    // The new list comes back in another order; only trade 202 was exchanged.
    const std::int64_t serverNow = before + 7200;
    Json::Value again(Json::arrayValue);
    Json::Value made = row(202, 12, 20, 10, 2);
    made["dtDate"] = Timer::converttime_t2String(serverNow);
    made["slCoolTimeSeconds"] = 60;
    Json::Value other = row(201, 12, 20, 10, 1);
    // Dated a day before, so picking the wrong trade misses the expected time by 26 hours.
    other["dtDate"] = Timer::converttime_t2String(before - 86400);
    other["slCoolTimeSeconds"] = 60;
    again.append(made);
    again.append(other);
    // Scripted only now, so that the old list is the one the exchange was made from.
    answerList(again);
    const int lists = sent("get_exchange_list");
    pressPopup(105);
    EXPECT_EQ(sent("get_exchange_list"), lists + 1) << "a success reloads the list";
    // One second of tolerance, since the date's text holds whole seconds while the clock keeps
    // moving.
    EXPECT_NEAR(static_cast<double>(profile().GetCurrentDeviceTimeToServerTime()), static_cast<double>(serverNow), 1.0);
    // Row 0 is now trade 202. Its end is the server's time plus 60 seconds, which the corrected
    // clock has not reached.
    EXPECT_EQ(rowButton(), "off") << "its cool time runs from the server's date";
}

TEST_F(GuildTradeScreensTest, ARowEndingExactlyNowWakesOneSecondLater) {
    Json::Value rows(Json::arrayValue);
    Json::Value cooling = row(201, 12, 20, 10, 1);
    // Made at this very second with no cool time, the trade ends exactly now. That leaves 0
    // seconds, and the button needs less than 0.
    cooling["dtDate"] = Timer::converttime_t2String(profile().GetCurrentDeviceTimeToServerTime());
    cooling["slCoolTimeSeconds"] = 0;
    rows.append(cooling);
    answerList(rows);
    open(ZQGuildMenuExchangeHouseMiddleDialog::kLayout, "exchange");
    EXPECT_EQ(rowButton(), "off");
    // Long enough for a whole second to pass, after which the time left is below zero and the row
    // is drawn again without being opened anew.
    seconds(1.2f);
    EXPECT_EQ(rowButton(), "on");
}

// Walks the limits of the card ranges. Only a card of the normal list is named in the reveal; the
// others are traced as 0, including those that join no list, and their reveal must still run to
// its end and close.
TEST_F(GuildTradeScreensTest, AWonCardJoinsItsListAndTheRevealAlwaysWakesAndBringsTheBarsBack) {
    const struct {
        int card;
        std::size_t normal, secret, treasure;
        int shown;
    } cases[] = {{2000, 1, 0, 0, 2000}, {2001, 0, 1, 0, 0}, {4000, 0, 1, 0, 0},
                 {4001, 0, 0, 0, 0},    {6000, 0, 0, 0, 0}, {6001, 0, 0, 1, 0}};
    // Raised in every round, so each won card has a number of its own in a profile that keeps the
    // cards between rounds.
    std::int64_t unique = 880000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["avatar"]["sl64AvatarUniqueNumber"] = std::to_string(++unique);
        reply["avatar"]["slAvatarXmlUnique"] = c.card;
        reply["avatar"]["slAvatarExp"] = 0;
        net().answer("guild_barter_avatar", Answer::json(reply));
        // The parameter is the barter's kind and comes back in the request as ucGachaType=2.
        open(ZQGuildMenuTradeHouseViewMiddleDialog::kLayout, "2");
        auto* view = screen<ZQGuildMenuTradeHouseViewMiddleDialog>();
        ASSERT_NE(view, nullptr);
        // Sizes are taken just before the press, because giveCard and earlier rounds have already
        // filled the lists.
        const std::size_t normal = profile().GetMapCard().size();
        const std::size_t secret = profile().GetListSecretPlan().size();
        const std::size_t treasure = profile().GetListTreasureMaterialCard().size();
        pressTag(DEFAULTDLG_MIDDLE + 105);
        EXPECT_NE(body("guild_barter_avatar").find("ucGachaType=2"), std::string::npos);
        EXPECT_EQ(profile().GetMapCard().size(), normal + c.normal);
        EXPECT_EQ(profile().GetListSecretPlan().size(), secret + c.secret);
        EXPECT_EQ(profile().GetListTreasureMaterialCard().size(), treasure + c.treasure);

        ASSERT_TRUE(view->revealShown());
        // The reveal hides the menu's bars, and closing it has to bring them back; a reveal that
        // never became closable would leave the player without them.
        EXPECT_FALSE(barsShown());
        EXPECT_EQ(capture_->named("guild_barter_reveal").back().text("card"), std::to_string(c.shown));
        pressPopup(105);
        EXPECT_TRUE(view->revealShown()) << "a tap before the motion has played does nothing";
        // Long enough for the motion to finish, after which the same button closes the reveal.
        seconds(8.0f);
        EXPECT_TRUE(view->revealClosable());
        pressPopup(105);
        EXPECT_FALSE(view->revealShown());
        EXPECT_EQ(popup(), nullptr);
        EXPECT_TRUE(barsShown());
    }
}

// The first part checks how the button is drawn against goods and position, the second sends an
// upgrade that is refused and then one that is done. Both requests use the same 6000 goods, so the
// refusal must not have taken them.
TEST_F(GuildTradeScreensTest, AnUpgradeNeedsTheGoodsAndAMasterRunsItsProgressAndReloadsTheGuild) {
    useUpgradeTable();
    // Guild level 2 meets the step's condition and the missions stand at level 1, so the next step
    // is level 2 for 6000. That leaves goods and position to decide.
    guild().setGuildLevel(2);
    guild().setGuildUpgradeLevel(kGuildUpgradeGuild, 2);
    guild().setGuildUpgradeLevel(kGuildUpgradeMission, 1);
    const struct {
        int goods;
        int position;
        std::pair<std::string, std::string> button;
    } cases[] = {{6000, 1, {"true", "true"}}, {5999, 1, {"false", "true"}}, {6000, 2, {"true", "true"}},
                 {6000, 3, {"false", "false"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << " " << c.position);
        guild().setGuildGoodsNow(c.goods);
        guild().setPosition(static_cast<std::uint8_t>(c.position));
        open(ZQGuildMenuUpgradeMiddleDialog::kLayout, nullptr);
        EXPECT_EQ(missionsButton(), c.button);
    }
    // The last case left position 3, which hides the button, so master and goods are set again and
    // the screen is drawn anew.
    guild().setGuildGoodsNow(6000);
    guild().setPosition(1);
    open(ZQGuildMenuUpgradeMiddleDialog::kLayout, nullptr);

    net().answer("guild_upgrade_status", upgraded(10001));
    pressTag(ZQGuildMenuUpgradeMiddleDialog::kFirstFacility + 2);
    pressPopup(106);
    // The request names the facility by its id, 3, and the level to be reached, not the one it
    // has.
    EXPECT_NE(body("guild_upgrade_status").find("ucUpgradeItem=3&ucUpgradeLevel=2"), std::string::npos);
    EXPECT_EQ(popupText(), "strGuildInBattleError_Upgrade");
    pressPopup(105);

    net().answer("guild_upgrade_status", upgraded(1));
    pressTag(ZQGuildMenuUpgradeMiddleDialog::kFirstFacility + 2);
    pressPopup(106);
    // The progress popup holds its button from the start but hides it until the progress has run,
    // so it is looked up first and its visibility checked twice.
    BaseButton* done = probe::findButton(popup(), 105);
    ASSERT_NE(done, nullptr) << "the progress popup";
    EXPECT_FALSE(done->isVisible());
    // Just over two seconds, by which time the progress has finished and the button shows.
    seconds(2.1f);
    EXPECT_TRUE(done->isVisible());
    pressPopup(105);
    EXPECT_EQ(popupText(), "strUpgradeSuccess");
    // Read before the next press, as the reload that follows brings the scripted 8400 again and
    // would cover up the deduction.
    EXPECT_EQ(guild().getGuildGoodsNow(), 0) << "the cost taken at once";
    const int reloads = sent("guild_info_base");
    pressPopup(105);
    EXPECT_EQ(sent("guild_info_base"), reloads + 1);
}

}  // namespace
}  // namespace start_test
