// The guild homework and missions screens on the main menu against a scripted wire: every task of
// the table gets a row and the reset row follows, whatever the reply names; a work takes the goods
// the server reports and a material bonus card joins the treasure materials; a press past the reset
// row does nothing; the reset is asked only of positions 1 to 3 with the resets left, its funds
// are checked before anything is sent and its refusal is read under its own key; a met mission is
// off, a map mission registers before it jumps, too little stamina sends nothing and a map the
// table lacks goes nowhere.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>

#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/ZQGuildMenuHomeworkMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuMissionMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "platform/CCPackFileSystem.h"
#include "platform/Timer.h"
#include "start/GuildScreenTest.h"
#include "tools/ZipBuilder.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace start_test {
namespace {

// Besides the two screens these are the popups they open and the screens a press can lead to, the
// shop and the map info.
const char* const kLayouts[] = {"ZQGuild_MenuHomeworkMiddleDialog.xml", "ZQGuild_MenuMissionMiddleDialog.xml",
                                "ZQGuildHomeWorkInfoPopup.xml",         "ZQDefualtPopup.xml",
                                "ZQShop_BuyRazideRadeMiddleDialog.xml",  "ZQBattle_MapInfoMiddleDialog.xml"};

// Texts shown as their keys, but the formats the tests read.
const char* const kKeys[] = {"NetworkDisconnect", "WebError", "NetworkWait", "strNothing", "strUseRazideRadeError",
                             "strGuildInitPoliticsPositionError", "strGuildInitPoliticsMaxCountError",
                             "NoPveEnergyGotoShop"};

// The ids run from 1 without gaps, so the row with tag n holds task n + 1. Each task asks for
// guild level 1, and 0 tasks give a table with an empty Info.
std::string politicsTable(int tasks) {
    std::string rows;
    for (int id = 1; id <= tasks; ++id)
        rows += "<P slPoliticID=\"" + std::to_string(id) + "\" ucPoliticsType=\"1\" ucWorkPercent=\"10\" slWorkSecond=\"600\" "
                "ucGuildLevelCondition=\"1\"/>";
    return "<GuildPolitics><Info>" + rows + "</Info></GuildPolitics>";
}

class GuildAffairsScreensTest : public GuildScreenTest {
 protected:
    // The guild and the card are set up before the menu opens, so the screens find them in place.
    // Guild level 5 is above the level 1 the tables ask for, and position 1 is one that may reset;
    // tests that need another position change it themselves.
    void SetUp() override {
        GuildScreenTest::SetUp();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        // The two questions have different texts so that a test can tell which one was asked.
        // "stars" is the currency name for price kind 0, the kind the scripted offers use.
        loadStrings({{"ErrorCode", "ErrorCode %d"},
                     {"strGuildInitPoliticsAsk", "Ask %s left %d"},
                     {"strGuildInitPoliticsAsk_noRollback", "Ask once %s left %d"},
                     {"strGiftType0", "stars"},
                     {"strGuildMissionMove", "Go to %s"}},
                    {std::begin(kKeys), std::end(kKeys)});
        giveCard();
        ZQGuildData& guild = *game().getZQGuildData();
        guild.setGuildUniqueNumber(1);
        guild.setGuildLevel(5);
        guild.setGuildUpgradeLevel(kGuildUpgradePolitics, 20);
        guild.setGuildUpgradeLevel(kGuildUpgradeMission, 20);
        guild.setPosition(1);
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
    }
    // The master tables of the pack: tasks politics rows, and the missions and maps given.
    void useTables(int tasks, const std::string& missions = "", const std::string& maps = "") {
        // The tables are packed into an archive under the writable root. Both init calls must come
        // between zip_open and zip_close, as they read from the open pack.
        const std::string pack = engine::FileSystem::instance().writableRoot() + "ZQ.dat";
        // A failed write leaves this helper only; the calling test goes on.
        ASSERT_TRUE(tools::ZipBuilder()
                        .file("ZQ/data/ZQ_GuildPolitics.xml", politicsTable(tasks))
                        .file("ZQ/data/ZQ_GuildMissions.xml", "<GuildMissions><Info>" + missions + "</Info></GuildMissions>")
                        .file("ZQ/data/ZQ_MapInfo.xml", "<ZQ_MapInfo><Info>" + maps + "</Info></ZQ_MapInfo>")
                        .write(pack));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        game().getZQGuildData()->initXmlData();
        // Without maps the map data is not read again and stays as it was.
        if (!maps.empty()) game().getZQMapInfoData()->initMapData();
        CCPackFileSystem::getPackageManager()->zip_close();
    }
    // -1 stands for no list at all, which differs from a list without rows.
    int listRows() const {
        BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
        return list ? list->getRows() : -1;
    }
    // One reply serves both screens: the entries go under "list", and the same offer is stored
    // under the homework's key and the missions' key. The count is 1, so the price asked equals
    // the price argument, and without the offer both keys are absent.
    static Answer list(const Json::Value& entries, bool withOffer = true, int used = 0, int price = 30) {
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["list"] = entries;
        if (withOffer) {
            Json::Value& offer = reply["politicsinitializeinfo"];
            offer["ucResult"] = 0;
            offer["ucItemType"] = 0;
            offer["ssItemCount"] = 1;
            offer["slItemParam"] = price;
            offer["ucCount"] = used;
            reply["missioninitializeinfo"] = offer;
        }
        return Answer::json(reply);
    }
};

TEST_F(GuildAffairsScreensTest, FifteenTasksGiveSixteenRowsAndAPressPastTheResetRowDoesNothing) {
    useTables(15);
    // The screen is opened once with the reset offer and once without; the number of rows must not
    // depend on it.
    for (bool withOffer : {true, false}) {
        SCOPED_TRACE(withOffer);
        net().answer("guild_politics_list", list(Json::Value(Json::arrayValue), withOffer));
        showScreen(ZQGuildMenuHomeworkMiddleDialog::kLayout);
        settle();
        ASSERT_NE(screen<ZQGuildMenuHomeworkMiddleDialog>(), nullptr);
        EXPECT_EQ(screen<ZQGuildMenuHomeworkMiddleDialog>()->order().size(), 15u);
        // 15 tasks and the reset row.
        EXPECT_EQ(listRows(), 16);
    }
    // Counted before the press, so that only a request sent by the press would make a difference.
    const int works = sent("guild_politics_work");
    // Tags start at 0: tasks have 0 to 14, the reset row has 15, and 16 is the first one past it.
    pressTag(16);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(sent("guild_politics_work"), works);
}

TEST_F(GuildAffairsScreensTest, EachTasksStateComesFromTheListReply) {
    useTables(5);
    Json::Value entries(Json::arrayValue);
    // The cool time fields are added only for a cooling entry, so the others arrive without them.
    const auto entry = [&](int id, int progress, int reward, bool cooling) {
        Json::Value e(Json::objectValue);
        e["slPoliticsID"] = id;
        e["ucPoliticsProgress"] = progress;
        e["ucRewardCheck"] = reward;
        if (cooling) {
            e["slWorkCoolTime"] = 600;
            // The start is the present server time, so the 600 seconds have just begun and cannot
            // run out during the test.
            e["dtPoliticsDate"] = Timer::converttime_t2String(profile().GetCurrentDeviceTimeToServerTime());
        }
        entries.append(e);
    };
    entry(1, 100, 1, false);
    entry(2, 100, 0, false);
    entry(3, 40, 0, true);
    entry(4, 40, 0, false);
    entry(99, 10, 0, false);  // not in the table
    net().answer("guild_politics_list", list(entries));
    showScreen(ZQGuildMenuHomeworkMiddleDialog::kLayout);
    settle();
    auto* homework = screen<ZQGuildMenuHomeworkMiddleDialog>();
    ASSERT_NE(homework, nullptr);
    // In order of the ids 1 to 5. Id 4 is ready because its progress is short and it has no cool
    // time; id 5 is not in the reply and counts as ready too.
    const int states[] = {guildaffairs::kRewarded, guildaffairs::kComplete, guildaffairs::kCooling, guildaffairs::kReady,
                          guildaffairs::kReady};
    // The tasks are keyed by id, not by row, and at() throws for an id that is missing.
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(homework->tasks().at(id).flag, states[id - 1]) << id;
    EXPECT_EQ(homework->tasks().at(5).progressPercent, 0) << "a task the reply does not name";

    // A cooling task's press sends nothing; a ready one works.
    pressTag(2);
    EXPECT_EQ(sent("guild_politics_work"), 0);
    // A popup the first press may have left is taken away before the next press.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(homework);
    pressTag(3);
    EXPECT_EQ(sent("guild_politics_work"), 1);
    // Tag 3 is the fourth row, so the request must name id 4.
    EXPECT_NE(body("guild_politics_work").find("slPoliticsID=4"), std::string::npos);
}

TEST_F(GuildAffairsScreensTest, AWorkUpdatesTheGoodsAndAMaterialBonusCardJoinsTheTreasureMaterials) {
    useTables(2);
    net().answer("guild_politics_list", list(Json::Value(Json::arrayValue)));
    showScreen(ZQGuildMenuHomeworkMiddleDialog::kLayout);
    settle();
    // Taken before the rounds, to check at the end that the two together added one card.
    const std::size_t materials = profile().GetListTreasureMaterialCard().size();
    const struct {
        int card;
        std::size_t added;
    } bonuses[] = {{6001, 1}, {101, 0}};
    for (const auto& bonus : bonuses) {
        SCOPED_TRACE(bonus.card);
        Json::Value worked(Json::objectValue);
        worked["success"] = "true";
        worked["politics"]["slPlayerGoodsNow"] = 340;
        worked["politics"]["slGuildGoodsNow"] = 8500;
        worked["politics"]["ucPoliticsProgress"] = 10;
        worked["politics_bonuscard_xmlunique"] = bonus.card;
        worked["sl64BonusAvatarUniqueNumber"] = "900000000001";
        net().answer("guild_politics_work", Answer::json(worked));
        const std::size_t before = profile().GetListTreasureMaterialCard().size();
        pressTag(0);
        // Both goods are set to the reported amounts. The second round reports the same figures,
        // so adding them up would give 680 and fail here.
        EXPECT_EQ(game().getZQGuildData()->getPlayerGoodsNow(), 340);
        EXPECT_EQ(game().getZQGuildData()->getGuildGoodsNow(), 8500);
        EXPECT_EQ(profile().GetListTreasureMaterialCard().size(), before + bonus.added);
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(screen<ZQGuildMenuHomeworkMiddleDialog>());
        screen<ZQGuildMenuHomeworkMiddleDialog>()->setCurGuildPoliticsList();
    }
    // Asserted first, because back() needs a list that is not empty. Card 101 came last, yet the
    // last entry must still be 6001.
    ASSERT_EQ(profile().GetListTreasureMaterialCard().size(), materials + 1);
    // The number arrives as text and is held in 64 bits; it is too large for 32.
    EXPECT_EQ(profile().GetListTreasureMaterialCard().back().uniqueNumber, 900000000001LL);
    EXPECT_EQ(profile().GetListTreasureMaterialCard().back().cardId, 6001);
}

TEST_F(GuildAffairsScreensTest, OnlyPositionsOneToThreeAreAskedWithTheResetsLeft) {
    useTables(3);
    // Two resets are used, which leaves 6 - 2 = 4 in the question's text.
    net().answer("guild_politics_list", list(Json::Value(Json::arrayValue), true, 2));
    showScreen(ZQGuildMenuHomeworkMiddleDialog::kLayout);
    settle();
    const struct {
        int position;
        // The question takes its wording from the _noRollback string, with the price of 1 * 30 and
        // the name of kind 0 filled in.
        const char* text;
    } cases[] = {{0, "strGuildInitPoliticsPositionError"}, {1, "Ask once 30 stars left 4"},
                 {3, "Ask once 30 stars left 4"},          {4, "strGuildInitPoliticsPositionError"},
                 {6, "strGuildInitPoliticsPositionError"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // The position changes while the screen is open, so the press must read it anew and not
        // rely on what held when the screen was shown.
        game().getZQGuildData()->setPosition(static_cast<std::uint8_t>(c.position));
        // With three tasks at tags 0 to 2, tag 3 is the reset row.
        pressTag(3);
        EXPECT_EQ(popupText(), c.text);
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(screen<ZQGuildMenuHomeworkMiddleDialog>());
    }
}

TEST_F(GuildAffairsScreensTest, APremiumPriceOneShortLeadsToTheShopAndSendsNothing) {
    useTables(3);
    net().answer("guild_politics_list", list(Json::Value(Json::arrayValue), true, 0, 30));
    showScreen(ZQGuildMenuHomeworkMiddleDialog::kLayout);
    settle();
    // One less than the price of 30.
    profile().SetRazideRadeCount(29);
    pressTag(3);
    // The question still appears with too few stars; the funds are checked on the yes, before a
    // request goes out.
    pressPopup(106);
    EXPECT_EQ(popupText(), "strUseRazideRadeError");
    EXPECT_EQ(sent("guild_politics_reset"), 0);
    // The yes of this second popup leads to the shop.
    pressPopup(106);
    EXPECT_EQ(screenName(), "SHOP_BUYRAZIDERADE");
}

TEST_F(GuildAffairsScreensTest, TheResetIsPaidOnceAndItsRefusalIsReadUnderItsOwnKey) {
    useTables(3);
    net().answer("guild_politics_list", list(Json::Value(Json::arrayValue), true, 0, 30));
    showScreen(ZQGuildMenuHomeworkMiddleDialog::kLayout);
    settle();
    profile().SetRazideRadeCount(100);
    Json::Value refused(Json::objectValue);
    refused["success"] = "false";
    // The refusal's number stands under "errorcode", while "errcode" holds 0. Reading the other
    // key would show 0 instead of 10716.
    refused["errorcode"] = 10716;
    refused["errcode"] = 0;
    net().answer("guild_politics_reset", Answer::json(refused));
    pressTag(3);
    pressPopup(106);
    EXPECT_EQ(popupText(), "ErrorCode 10716");
    // A refused reset costs nothing, although the balance covered the price.
    EXPECT_EQ(profile().GetRazideRadeCount(), 100);
    pressPopup(105);

    Json::Value done(Json::objectValue);
    done["success"] = "true";
    // 100 less the price of 30. Taking the price off once more after the reply would leave 40.
    done["slSoulCount"] = 70;
    net().answer("guild_politics_reset", Answer::json(done));
    pressTag(3);
    pressPopup(106);
    EXPECT_EQ(profile().GetRazideRadeCount(), 70) << "the balance the server reports, not the price taken again";
}

TEST_F(GuildAffairsScreensTest, AnEmptyTableSaysNothingAndLeadsBackToTheGuildHome) {
    // No tasks at all, so the list reply has nothing to fill.
    useTables(0);
    net().answer("guild_politics_list", list(Json::Value(Json::arrayValue)));
    net().answer("guild_member_list", Answer::refused(0));
    showScreen(ZQGuildMenuHomeworkMiddleDialog::kLayout);
    settle();
    EXPECT_EQ(popupText(), "strNothing");
    pressPopup(105);
    EXPECT_EQ(screenName(), "GUILD_INFO");
}

TEST_F(GuildAffairsScreensTest, AMissionOffersItsMapUntilMetAndRegistersBeforeItJumps) {
    // Missions 1 and 4 share map 3001, mission 2 is of type 2 and has no map, and mission 3 names
    // map 777, which the map table below does not hold. The tags 0 to 3 follow this order.
    const std::string missions =
        "<M slMissionID=\"1\" ucMissionType=\"1\" slConditionMapID=\"3001\" ucConditionCount=\"3\" ucGuildLevelCondition=\"1\"/>"
        "<M slMissionID=\"2\" ucMissionType=\"2\" slConditionMapID=\"0\" ucConditionCount=\"3\" ucGuildLevelCondition=\"1\"/>"
        "<M slMissionID=\"3\" ucMissionType=\"1\" slConditionMapID=\"777\" ucConditionCount=\"3\" ucGuildLevelCondition=\"1\"/>"
        "<M slMissionID=\"4\" ucMissionType=\"1\" slConditionMapID=\"3001\" ucConditionCount=\"3\" ucGuildLevelCondition=\"1\"/>";
    // Entering costs 3 stamina, the limit the two stamina values below are chosen around.
    const std::string maps =
        "<Map slMapXmlUnique=\"3001\" slMapEnterEnergy=\"3\" slBattleFieldNum=\"301\" slBattleZoneNum=\"4001\" Stage1=\"1\"/>";
    useTables(1, missions, maps);
    Json::Value entries(Json::arrayValue);
    Json::Value met(Json::objectValue);
    met["slMissionID"] = 4;
    // The count reached equals the 3 the mission asks for, so it is met.
    met["ucConditionCheck"] = 3;
    entries.append(met);
    net().answer("guild_mission_list", list(entries));
    showScreen(ZQGuildMenuMissionMiddleDialog::kLayout);
    settle();
    auto* missionScreen = screen<ZQGuildMenuMissionMiddleDialog>();
    ASSERT_NE(missionScreen, nullptr);
    // Four missions and the reset row.
    EXPECT_EQ(listRows(), 5);
    // Keyed by mission id. Mission 1 is absent from the reply and therefore not registered, so its
    // jump must register it first.
    EXPECT_TRUE(missionScreen->missions().at(4).flags[ZQGuildMenuMissionMiddleDialog::kConditionMet]);
    EXPECT_FALSE(missionScreen->missions().at(1).flags[ZQGuildMenuMissionMiddleDialog::kRegistered]);

    pressTag(1);  // type 2: nothing
    EXPECT_EQ(popup(), nullptr);
    pressTag(2);  // a map the table lacks: asked, but the jump goes nowhere
    pressPopup(106);
    // The map is looked up before the registration is sent, so an unknown map leaves no trace on
    // the server.
    EXPECT_EQ(sent("guild_mission_regist"), 0);
    EXPECT_EQ(screenName(), "GUILD_MENU_MISSION");

    // One below the cost of 3. The question is still asked; the stamina is checked after the yes.
    profile().SetPVEStaminaNow(2);
    pressTag(0);
    // rfind from position 0 finds the text only at the very start, so this tests how the popup
    // begins.
    EXPECT_EQ(popupText().rfind("Go to", 0), 0u) << popupText();
    pressPopup(106);
    EXPECT_EQ(popupText(), "NoPveEnergyGotoShop");
    EXPECT_EQ(sent("guild_mission_regist"), 0);
    // The stamina popup must be gone before the mission is pressed again.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(missionScreen);

    // Exactly the cost, which is enough.
    profile().SetPVEStaminaNow(3);
    Json::Value registered(Json::objectValue);
    registered["success"] = "true";
    net().answer("guild_mission_regist", Answer::json(registered));
    pressTag(0);
    pressPopup(106);
    EXPECT_EQ(sent("guild_mission_regist"), 1);
    EXPECT_NE(body("guild_mission_regist").find("slMissionID=1"), std::string::npos);
    EXPECT_EQ(screenName(), "BATTLE_MAPINFO");
    // The jump also sets the current map and its zone, 4001 from the map's row, for the screen it
    // leads to.
    EXPECT_EQ(game().getZQMapInfoData()->getCurMapID(), 3001);
    EXPECT_EQ(game().getZQMapInfoData()->getCurBattleZoneNum(), 4001);
}

TEST_F(GuildAffairsScreensTest, ARefusedRegistrationOrResetReloadsTheListAndAFailedListOnlyCloses) {
    const std::string missions =
        "<M slMissionID=\"1\" ucMissionType=\"1\" slConditionMapID=\"3001\" ucConditionCount=\"3\" ucGuildLevelCondition=\"1\"/>";
    const std::string maps =
        "<Map slMapXmlUnique=\"3001\" slMapEnterEnergy=\"3\" slBattleFieldNum=\"301\" slBattleZoneNum=\"4001\" Stage1=\"1\"/>";
    useTables(1, missions, maps);
    // Stamina and stars are ample, so the checks made before sending let both requests through and
    // the refusal comes from the server.
    profile().SetPVEStaminaNow(10);
    profile().SetRazideRadeCount(100);
    net().answer("guild_mission_list", list(Json::Value(Json::arrayValue)));
    showScreen(ZQGuildMenuMissionMiddleDialog::kLayout);
    settle();
    const struct {
        const char* what;
        const char* cmd;
        // With a single mission, tag 0 is the mission and tag 1 the reset row.
        int row;
    } refusals[] = {{"registration", "guild_mission_regist", 0}, {"reset", "guild_mission_reset", 1}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        net().answer(refusal.cmd, Answer::refused(5));
        // Counted anew in each round, so the reload of the first refusal does not count for the
        // second.
        const int lists = sent("guild_mission_list");
        pressTag(refusal.row);
        pressPopup(106);
        EXPECT_EQ(popupText(), "ErrorCode 5");
        pressPopup(105);
        // Checked after the error popup is closed; the same screen stays open and its list is
        // asked for again.
        EXPECT_EQ(sent("guild_mission_list"), lists + 1) << "the list asked again";
        EXPECT_EQ(screenName(), "GUILD_MENU_MISSION");
    }
    net().answer("guild_mission_list", Answer::dropped());
    // Showing the screen asks for the list once, and that is the one request the last check
    // allows. A reload on closing the popup, as after a refusal, would make it two.
    const int lists = sent("guild_mission_list");
    showScreen(ZQGuildMenuMissionMiddleDialog::kLayout);
    settle();
    EXPECT_EQ(popupText(), "NetworkDisconnect");
    pressPopup(105);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(sent("guild_mission_list"), lists + 1) << "not asked again";
}

}  // namespace
}  // namespace start_test
