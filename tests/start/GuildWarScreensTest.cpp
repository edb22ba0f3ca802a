// The guild war menu, war info and battlefield on the main menu against a scripted wire: the start
// check leads by the war and the player's position; the war info keeps its enter button off until
// the start and a war gone shows "NoGuildBattleNow"; the battlefield adds what occupations earned
// to the reported points, shows a get-point step only for a new tick, refreshes 10 ticks after a
// reply but never under a popup, keeps a castle without gates asking, keeps the whole bonus with a
// step of 0 minutes, turns a gate tap into the right check and, at the war's end, calls the end,
// fetches the log and opens the war log of the outcome.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>

#include "chat/ChatData.h"
#include "engine/FileSystem.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleAttackMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleEnterMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "platform/CCPackFileSystem.h"
#include "platform/Timer.h"
#include "start/GuildScreenTest.h"
#include "tools/ZipBuilder.h"

namespace start_test {
namespace {

// The screens these tests move between, loaded from the sample layouts. The war guild list is not
// among them: SetUp writes a bare screen for it, since a test only asks for its name.
const char* const kLayouts[] = {"ZQGuild_MenuBattleMiddleDialog.xml", "ZQGuild_MenuBattleEnterMiddleDialog.xml",
                                "ZQGuild_MenuBattleAttackMiddleDialog.xml", "ZQGuild_MenuBattleResultMiddleDialog.xml",
                                "ZQGuild_MenuBattleResult2MiddleDialog.xml", "ZQDefualtPopup.xml", "ZQDummyPopup.xml",
                                "ZQGuildBattleRulePopup.xml"};
// The tests compare a popup's text with the key itself, so a key a new test expects has to be
// added here. "ErrorCode" is loaded apart because its text takes a number: a result of 99 shows as
// "ErrorCode 99".
const char* const kKeys[] = {"NetworkDisconnect", "WebError", "NoPermission", "NoGuildBattleNow",
                             "strGetGuildBattleResult", "strGetGuildBattleNotEnd", "strGuildBattleEnterErr",
                             "strBattleGuildDefenceErr", "strBattleGuildRuleTitle"};

// In each war built here the player's guild attacks and guild 4 defends, so the player's own
// points are on the attacker's side of the reply.
constexpr int kMyGuild = 3;
constexpr int kEnemy = 4;

// Fixture for the war screens. A test scripts the wire's answer first and shows the screen second,
// because the screens ask for guild_battle_info as they open. An answer stays in force for later
// requests until another replaces it, so a refresh gets the same reply unless the test scripts a
// new one.
class GuildWarScreensTest : public GuildScreenTest {
 protected:
    void SetUp() override {
        GuildScreenTest::SetUp();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        writeScreen("ZQGuild_MenuBattleGuildListMiddleDialog.xml", "GUILD_MENU_BATTLE_GUILD_LIST");
        loadStrings({{"ErrorCode", "ErrorCode %d"}}, {std::begin(kKeys), std::end(kKeys)});
        giveCard();
        ZQGuildData& guild = *game().getZQGuildData();
        guild.setGuildUniqueNumber(kMyGuild);
        // Position 6 is neither 1 nor 2, the two positions the start check sends to the guild list
        // in peace. Tests that depend on the position set their own.
        guild.setPosition(6);
        Json::Value points(Json::arrayValue);
        // Builds the entries 10 s/1, 20 s/2, 30 s/3 and 40 s/5. An occupation of 25 s has 2 whole
        // ticks and earns 1 + 2 = 3; each tick past the fourth earns 5 more.
        for (int step = 1; step <= 4; ++step) {
            Json::Value entry(Json::objectValue);
            entry["ssSeconds"] = step * 10;
            entry["ssOccupyPoint"] = step == 4 ? 5 : step;
            points.append(entry);
        }
        guild.setGuildOccupyPointInfo(points);
        // Makes player 9010 the one whose occupation counts as the player's own gate and adds to
        // the personal battle points.
        game().getZQUserCommonData()->SetPlayerUniqueNumber(kMe);
        game().SetRefreshTime();
        // A fatal failure in SetUp keeps the test body from running, so no test starts without an
        // open menu.
        ASSERT_NE(openMenu(), nullptr);
    }
    static constexpr int kMe = 9010;
    // The dates in the replies are offsets from this clock, so a war "30 seconds old" is so by the
    // server time the game data reports.
    std::int64_t now() { return game().getZQUserCommonData()->GetCurrentDeviceTimeToServerTime(); }
    // Takes an offset in seconds: negative lies in the past, positive in the future.
    std::string date(std::int64_t fromNow) { return Timer::converttime_t2String(now() + fromNow); }
    // A war of the player's guild on guild 4 started startedAgo seconds ago, lasting length.
    Json::Value war(std::int64_t startedAgo = 30, std::int64_t length = 600) {
        // A negative startedAgo puts the start ahead: war(-3) starts in 3 s and ends in 603 s.
        // What remains is length - startedAgo, so war(30, 93) has 63 s left and war(100, 102) has
        // 2 s left.
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["slResult"] = 1;
        Json::Value& info = reply["info"];
        info["slAttackGuildUniqueNumber"] = kMyGuild;
        info["slDefenseGuildUniqueNumber"] = kEnemy;
        info["strDefenseGuildName"] = "Tidewatch";
        info["ucDefenseGuildCastleLevel"] = 2;
        info["slAttackGuildOccupyPoint"] = 100;
        info["slDefenseGuildOccupyPoint"] = 50;
        info["slBattlePoint"] = 5;
        info["slAttackGuildWinBonusGoods"] = 500;
        info["dtBattleStartDate"] = date(-startedAgo);
        info["dtBattleEndDate"] = date(length - startedAgo);
        // Sent as a string. The war's end must ask for the log by this same number, which the last
        // test looks for in the request body.
        info["sl64GuildBattleLogUniqueNumber"] = "880000000001";
        // An empty list stands for a war with no gate occupied; occupy() appends to it.
        reply["tactics"] = Json::Value(Json::arrayValue);
        return reply;
    }
    // Adds one occupant to a gate of the reply. An empty since leaves the date out altogether,
    // which readOccupant turns into 0, the epoch.
    static void occupy(Json::Value& reply, int player, int guild, int gate, const std::string& since) {
        Json::Value entry(Json::objectValue);
        entry["slPlayerUniqueNumber"] = player;
        entry["slGuildUniqueNumber"] = guild;
        entry["ucGateNumber"] = gate;
        entry["slAvatarXmlUnique"] = 77777;  // no such card
        entry["wstrNickName"] = "P" + std::to_string(player);
        if (!since.empty()) entry["dtOccupyDate"] = since;
        reply["tactics"].append(entry);
    }
    static Answer noWar() {
        // The request itself succeeds; only the result code 10501 tells the screens that there is
        // no war. The reply has no "info", so nothing about a war can be read from it.
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["slResult"] = 10501;
        return Answer::json(reply);
    }
    // Writes one table row per gate, each adding one. war() gives the defender castle level 2, so
    // castle(2) makes a battlefield of 2 gates, while castle(0) leaves the table without rows and
    // the field without gates. Call it before the battlefield opens.
    void castle(int gates) {
        std::string rows;
        for (int level = 1; level <= gates; ++level)
            rows += "<Level ucUpgradeLevel=\"" + std::to_string(level) + "\" ucGuildCastleChangeNum=\"1\"/>";
        writeUpgradeTable("<Upgrade ucUpgradeID=\"5\">" + rows + "</Upgrade>");
    }
    void writeUpgradeTable(const std::string& upgrades);
    // The answer has to be in place before the screen opens. The result can be null when another
    // screen is showing, so callers assert on it first.
    ZQGuildMenuBattleAttackMiddleDialog* openBattlefield(const Json::Value& reply) {
        net().answer("guild_battle_info", Answer::json(reply));
        open("ZQGuild_MenuBattleAttackMiddleDialog.xml");
        return screen<ZQGuildMenuBattleAttackMiddleDialog>();
    }
    // Whole seconds of the engine's clock, a frame at a time.
    void seconds(int n) {
        // Counts 60 frames to a second plus one more, so that the n-th tick has surely come:
        // seconds(4) runs 241 frames. Settling afterwards lets what the ticks set off finish
        // before the test looks.
        frames(n * 60 + 1);
        settle();
    }
};

// Builds a pack holding only the upgrade table, then reads it into the guild data while the pack
// is open; initXmlData has to stay between zip_open and zip_close.
void GuildWarScreensTest::writeUpgradeTable(const std::string& upgrades) {
    const std::string pack = engine::FileSystem::instance().writableRoot() + "ZQ.dat";
    // ASSERT_TRUE returns from this helper only. If the pack can't be written the test is marked
    // failed but its body still runs on, with the table not reloaded.
    ASSERT_TRUE(tools::ZipBuilder()
                    .file("ZQ/data/ZQ_GuildUpgrade.xml", "<GuildUpgrade><Info>" + upgrades + "</Info></GuildUpgrade>")
                    .write(pack));
    CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    guild().initXmlData();
    CCPackFileSystem::getPackageManager()->zip_close();
}

TEST_F(GuildWarScreensTest, TheStartCheckLeadsByTheWarAndThePosition) {
    struct Case {
        bool war;
        int position;
        const char* screen;
        const char* popup;
    };
    // With a war on, position 6 gets through to the war info; in peace positions 1 and 2 reach the
    // guild list, and position 3 stays on the menu with a popup.
    const Case cases[] = {
        {true, 6, "GUILD_MENU_BATTLE_ENTER", ""},
        {false, 1, "GUILD_MENU_BATTLE_GUILD_LIST", ""},
        {false, 2, "GUILD_MENU_BATTLE_GUILD_LIST", ""},
        {false, 3, "GUILD_MENU_BATTLE", "NoPermission"},
    };
    for (const Case& c : cases) {
        guild().setPosition(static_cast<std::uint8_t>(c.position));
        const Answer answer = c.war ? Answer::json(war()) : noWar();
        net().answer("guild_battle_info", answer);
        showScreen("ZQGuild_MenuBattleMiddleDialog.xml");
        settle();
        // The status comes from the reply the menu asked for as it opened, so it is checked before
        // the button is pressed.
        EXPECT_EQ(guild().getBattleStatus(), c.war ? 1 : 0) << c.position;
        pressTag(ZQGuildMenuBattleMiddleDialog::kWarGroup + 105);
        EXPECT_EQ(screenName(), c.screen) << c.war << " " << c.position;
        EXPECT_EQ(popupText(), c.popup) << c.war << " " << c.position;
    }
    // A result that means neither a war nor peace is an error, even for position 1, which could
    // otherwise open the guild list.
    EXPECT_EQ(ZQGuildMenuBattleMiddleDialog::startCheckOf(7, 1), ZQGuildMenuBattleMiddleDialog::StartCheck::Error);
}

TEST_F(GuildWarScreensTest, TheDefenceEntryOpensOnlyInPeace) {
    net().answer("guild_battle_info", Answer::json(war()));
    showScreen("ZQGuild_MenuBattleMiddleDialog.xml");
    settle();
    pressTag(ZQGuildMenuBattleMiddleDialog::kDefenceGroup + 105);
    EXPECT_EQ(popupText(), "strBattleGuildDefenceErr");
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE");
}

TEST_F(GuildWarScreensTest, TheWarInfoEnablesEnterOnlyOnceTheWarStarts) {
    // The start lies 3 s ahead, so the button begins disabled and the 4 s further down carry the
    // clock past it.
    net().answer("guild_battle_info", Answer::json(war(-3)));
    showScreen("ZQGuild_MenuBattleEnterMiddleDialog.xml");
    settle();
    auto* info = screen<ZQGuildMenuBattleEnterMiddleDialog>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->warInfo().enemyGuildName, "Tidewatch");
    EXPECT_FALSE(info->enterEnabled());
    // Pressing the disabled button must not reach the server: the count of enter checks stays 0.
    pressTag(ZQGuildMenuBattleEnterMiddleDialog::kWarGroup + ZQGuildMenuBattleEnterMiddleDialog::kEnterButton);
    EXPECT_EQ(sent("guild_battle_enter_check"), 0);
    seconds(4);
    EXPECT_TRUE(info->enterEnabled());
    Json::Value entered(Json::objectValue);
    entered["ucResult"] = 1;
    net().answer("guild_battle_enter_check", Answer::json(entered));
    // Passing the enter check opens the battlefield, which asks for the war again, so both answers
    // are scripted before the press.
    net().answer("guild_battle_info", Answer::json(war()));
    pressTag(ZQGuildMenuBattleEnterMiddleDialog::kWarGroup + ZQGuildMenuBattleEnterMiddleDialog::kEnterButton);
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE_ATTACK");
}

TEST_F(GuildWarScreensTest, AnyButtonOfTheRulesGroupOpensTheRules) {
    net().answer("guild_battle_info", Answer::json(war()));
    // 47000 and 47999 are the two ends of the group's range and 48000 is the first tag beyond it.
    // The screen is shown anew for each tag, so a popup left by the previous press can't be taken
    // for a new one.
    for (int tag : {47000, 47105, 47999}) {
        showScreen("ZQGuild_MenuBattleEnterMiddleDialog.xml");
        settle();
        pressTag(tag);
        EXPECT_EQ(popupText(), "strBattleGuildRuleTitle") << tag;
    }
    showScreen("ZQGuild_MenuBattleEnterMiddleDialog.xml");
    settle();
    pressTag(48000);
    EXPECT_EQ(popupText(), "");
}

TEST_F(GuildWarScreensTest, AWarGoneBeforeTheAnswerLeadsBackToTheWarMenu) {
    net().answer("guild_battle_info", noWar());
    showScreen("ZQGuild_MenuBattleEnterMiddleDialog.xml");
    settle();
    EXPECT_EQ(popupText(), "NoGuildBattleNow");
    pressPopup(105);
    settle();
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE");
}

TEST_F(GuildWarScreensTest, TheBattlefieldAddsWhatOccupationsEarned) {
    castle(2);
    Json::Value reply = war();
    // 25 s and 45 s sit in the middle of a tick: the counts stay 2 and 4 until 30 s and 50 s, so a
    // few seconds spent by the test don't change the sums.
    occupy(reply, kMe, kMyGuild, 1, date(-25));      // 2 ticks: 1 + 2
    occupy(reply, 20401, kEnemy, 2, date(-45));      // 4 ticks: 1 + 2 + 3 + 5
    auto* field = openBattlefield(reply);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->warInfo().gateCount, 2);
    // 100 reported + 3 earned for the attackers, 50 + 11 for the defenders. The player holds gate
    // 1, so the same 3 points also go on top of the personal 5.
    EXPECT_EQ(field->attackPoints(), 103);
    EXPECT_EQ(field->defensePoints(), 61);
    EXPECT_EQ(field->myBattlePoints(), 8);
    EXPECT_TRUE(field->holdsGate());
    EXPECT_EQ(field->gates().at(1).reachedStep, 2);
    EXPECT_EQ(field->gates().at(2).reachedStep, 4);
    EXPECT_EQ(field->refreshCounter(), ZQGuildMenuBattleAttackMiddleDialog::kRefreshTicks);

    // The same occupations answered again before another tick: no new step.
    const int asked = sent("guild_battle_info");
    // The reply is unchanged and gate 1 is still in its second tick, so the step already shown
    // isn't shown again.
    pressTag(ZQGuildMenuBattleAttackMiddleDialog::kRefresh);
    EXPECT_EQ(sent("guild_battle_info"), asked + 1);
    EXPECT_EQ(field->gates().at(1).reachedStep, 0);
}

TEST_F(GuildWarScreensTest, AMissingOccupationDateCountsAtMostTheWar) {
    castle(2);
    Json::Value reply = war(30, 600);
    occupy(reply, 20401, kEnemy, 2, "");
    auto* field = openBattlefield(reply);
    ASSERT_NE(field, nullptr);
    // The epoch date is clamped to the war's whole length of 600 s, not to the 30 s elapsed: 60
    // ticks earn 11 + 56 * 5 = 291, which makes 341 with the reported 50.
    EXPECT_EQ(field->defensePoints(), 50 + 11 + (60 - 4) * 5);
}

TEST_F(GuildWarScreensTest, ARefreshDueUnderAPopupWaitsForTheFirstTickWithout) {
    castle(2);
    auto* field = openBattlefield(war());
    ASSERT_NE(field, nullptr);
    const int asked = sent("guild_battle_info");
    LayoutManager::getLayoutManager()->createPriorityPopupDialog(field, engine::MenuCallback(), "ZQDefualtPopup.xml",
                                                                 PRIORITY_1STFLOOR);
    // 12 s is past the 10 ticks of the refresh. The counter runs down to 0 or below and stays due,
    // but nothing is sent while the popup is up.
    seconds(12);
    EXPECT_EQ(sent("guild_battle_info"), asked);
    EXPECT_LE(field->refreshCounter(), 0);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(field);
    // One tick without the popup is enough, as the overdue counter doesn't start over from 10.
    seconds(1);
    EXPECT_EQ(sent("guild_battle_info"), asked + 1);
}

TEST_F(GuildWarScreensTest, ACastleWithoutGatesStillRefreshes) {
    castle(0);
    auto* field = openBattlefield(war());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->warInfo().gateCount, 0);
    const int asked = sent("guild_battle_info");
    // 11 s covers one refresh of 10 ticks but not a second, hence exactly one more request.
    seconds(11);
    EXPECT_EQ(sent("guild_battle_info"), asked + 1);
}

TEST_F(GuildWarScreensTest, ABonusStepOfZeroMinutesKeepsTheWholeBonus) {
    castle(2);
    guild().setAttackGuildWinGoodsBonusDecreasePercentMinutes(0);
    // The war is 10 minutes old, so a step of 2 minutes would already have fallen five times. With
    // 0 the percent stays 100 and the label shows the full 500 from the reply.
    auto* field = openBattlefield(war(600, 1200));
    ASSERT_NE(field, nullptr);
    seconds(1);
    auto* label = dynamic_cast<engine::LabelTTF*>(field->childByTag(1000)->childByTag(302));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "500");
}

TEST_F(GuildWarScreensTest, TheWarCountdownTurnsRedAtSixtySeconds) {
    castle(2);
    // 63 s remain. After 1 s the countdown is still above 60 and its green part is 255; 3 s later
    // it is below 60, with green 0 and red 255.
    auto* field = openBattlefield(war(30, 93));
    ASSERT_NE(field, nullptr);
    auto* label = dynamic_cast<engine::LabelTTF*>(field->childByTag(1000)->childByTag(303));
    ASSERT_NE(label, nullptr);
    seconds(1);
    EXPECT_EQ(label->color().g, 255) << label->string();
    seconds(3);
    EXPECT_EQ(label->color().g, 0) << label->string();
    EXPECT_EQ(label->color().r, 255);
}

TEST_F(GuildWarScreensTest, BackFromAFightIntoAWarThatEndedFetchesTheWarLog) {
    castle(2);
    guild().setBattleGuildPVP(true);
    // The reply without a war carries no log number, so the log request must use the one stored in
    // the guild data before the screen opened.
    guild().setGuildBattleLogUniqueNumber("880000000007");
    net().answer("guild_battle_info", noWar());
    showScreen("ZQGuild_MenuBattleAttackMiddleDialog.xml");
    settle();
    EXPECT_FALSE(guild().getBattleGuildPVP()) << "the flag is taken";
    EXPECT_EQ(popupText(), "strGetGuildBattleResult");
    pressPopup(105);
    settle();
    EXPECT_NE(body("guild_battle_log").find("880000000007"), std::string::npos) << body("guild_battle_log");
}

TEST_F(GuildWarScreensTest, AnEndCallTooEarlyOffersARefresh) {
    castle(2);
    // Only 1 s of the war remains, so the result popup is up after 2 s. Confirming it sends the
    // end call, whose answer must therefore be scripted before the press.
    auto* field = openBattlefield(war(100, 101));
    ASSERT_NE(field, nullptr);
    seconds(2);
    EXPECT_EQ(popupText(), "strGetGuildBattleResult");
    Json::Value early(Json::objectValue);
    early["slResult"] = 20;
    net().answer("guild_battle_end_call", Answer::json(early));
    pressPopup(105);
    settle();
    EXPECT_EQ(popupText(), "strGetGuildBattleNotEnd");
    // Result 20 refuses the end, so the log must not be fetched; the next confirmation asks for
    // the battle info again instead.
    EXPECT_EQ(sent("guild_battle_log"), 0);
    const int asked = sent("guild_battle_info");
    pressPopup(105);
    settle();
    EXPECT_EQ(sent("guild_battle_info"), asked + 1);
}

TEST_F(GuildWarScreensTest, TheChatInputOpensAndClosesWithItsSpacers) {
    castle(2);
    auto* field = openBattlefield(war());
    ASSERT_NE(field, nullptr);
    ZqChat* chat = ZqChat::current();
    ASSERT_NE(chat, nullptr);
    // Starts the line count from zero, so the 6, 4 and 3 below count only the lines added here and
    // the spacers.
    chat->clearChatData();
    for (int line = 0; line < 4; ++line) {
        _ST_ChatData data;
        data.Set(line, "Wren", "", 1, "hello");
        chat->addChatData(data);
    }
    chat->setConnected(true);
    engine::Node* group = field->childByTag(ZQGuildMenuBattleAttackMiddleDialog::kFieldGroup);
    ASSERT_NE(group->childByTag(47900), nullptr);
    EXPECT_FALSE(group->childByTag(47900)->isVisible());
    field->callback_TV_ClickCell(nullptr);
    EXPECT_TRUE(group->childByTag(47900)->isVisible());
    EXPECT_TRUE(group->childByTag(ZQGuildMenuBattleAttackMiddleDialog::kChatSend)->isVisible());
    EXPECT_EQ(chat->getChatDataCount(), 6u) << "two spacers pad the open table";
    // A second tap closes the input and takes the two spacers out again, back from 6 to 4. Left
    // in, they would pile up with every opening.
    field->callback_TV_ClickCell(nullptr);
    EXPECT_FALSE(group->childByTag(47900)->isVisible());
    EXPECT_EQ(chat->getChatDataCount(), 4u);
    // With fewer than 4 lines the end of a touch opens it too, without spacers.
    chat->removeChatDataByIndex(0);
    field->callback_TV_EndofTouch(nullptr);
    EXPECT_TRUE(group->childByTag(47900)->isVisible());
    EXPECT_EQ(chat->getChatDataCount(), 3u);
    chat->setConnected(false);
}

TEST_F(GuildWarScreensTest, AFullOccupationEndsTheWarWhenItsTimeIsUp) {
    castle(2);
    guild().setGuildCompletelyOccupationSeconds(3);
    Json::Value reply = war();
    // Both gates of the castle are held by the player's guild. The war itself has some 570 s left,
    // so only the 3 s of full occupation can bring up the result popup: not yet after 1 s, but
    // after 5 s in all.
    occupy(reply, kMe, kMyGuild, 1, date(-20));
    occupy(reply, 9011, kMyGuild, 2, date(-20));
    reply["info"]["dtCompletelyOccupationDate"] = date(0);
    auto* field = openBattlefield(reply);
    ASSERT_NE(field, nullptr);
    seconds(1);
    EXPECT_EQ(popupText(), "");
    seconds(4);
    EXPECT_EQ(popupText(), "strGetGuildBattleResult");
}

TEST_F(GuildWarScreensTest, AFailedBattleInfoLeadsToTheWarInfo) {
    struct Case {
        Answer answer;
        const char* text;
    };
    Json::Value odd(Json::objectValue);
    odd["slResult"] = 99;
    const Case cases[] = {{Answer::dropped(), "NetworkDisconnect"}, {Answer::notFound(), "WebError"},
                          {Answer::json(odd), "ErrorCode 99"}};
    for (const Case& c : cases) {
        net().answer("guild_battle_info", c.answer);
        showScreen("ZQGuild_MenuBattleAttackMiddleDialog.xml");
        settle();
        EXPECT_EQ(popupText(), c.text);
        // Replaces the failing answer before the popup is confirmed, because the war info asks the
        // same question as it opens. That screen then stays in place behind its own popup, so its
        // name can be checked.
        net().answer("guild_battle_info", noWar());
        pressPopup(105);
        settle();
        EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE_ENTER") << c.text;
    }
}

TEST_F(GuildWarScreensTest, AGateTapLeadsToTheRightCheck) {
    using Touch = ZQGuildMenuBattleAttackMiddleDialog::GateTouch;
    _ST_GUILDALLIANCE mine;
    mine.playerUnique = kMe;
    mine.guildUnique = kMyGuild;
    _ST_GUILDALLIANCE mate = mine;
    mate.playerUnique = 9011;
    _ST_GUILDALLIANCE enemy = mine;
    enemy.playerUnique = 20401;
    enemy.guildUnique = kEnemy;
    struct Case {
        // A null occupant is an empty gate.
        const _ST_GUILDALLIANCE* occupant;
        bool holds;
        Touch touch;
    };
    // The order of the questions matters: the player's own gate comes before the guild, since the
    // player belongs to it too, and a mate's gate is reported as such even when the player holds
    // another. Holding a gate only decides the outcome for an enemy's gate or an empty one.
    const Case cases[] = {{&mine, true, Touch::AlreadyMine},   {&mate, false, Touch::GuildMate},
                          {&mate, true, Touch::GuildMate},     {&enemy, false, Touch::Attack},
                          {nullptr, false, Touch::Attack},     {&enemy, true, Touch::HoldingAnother},
                          {nullptr, true, Touch::HoldingAnother}};
    for (const Case& c : cases)
        EXPECT_EQ(ZQGuildMenuBattleAttackMiddleDialog::gateTouchOf(c.occupant, kMe, kMyGuild, c.holds), c.touch);
}

TEST_F(GuildWarScreensTest, TheWarsEndCallsTheEndAndOpensTheWarLog) {
    castle(2);
    Json::Value reply = war(100, 102);
    occupy(reply, kMe, kMyGuild, 1, date(-100));
    auto* field = openBattlefield(reply);
    ASSERT_NE(field, nullptr);
    seconds(3);
    EXPECT_EQ(popupText(), "strGetGuildBattleResult");
    Json::Value ended(Json::objectValue);
    ended["slResult"] = 1;
    // One confirmation runs through the end call and on to the log, so both answers are scripted
    // before the press.
    net().answer("guild_battle_end_call", Answer::json(ended));
    Json::Value log(Json::objectValue);
    log["success"] = "true";
    log["BattleLog"]["slAttackGuildUniqueNumber"] = kMyGuild;
    log["BattleLog"]["slDefenseGuildUniqueNumber"] = kEnemy;
    log["BattleLog"]["ucIsAttackGuildWin"] = 1;
    // Differs from what the field had added up, 100 + 41 for 10 ticks, so the checks below show
    // that the log's totals replace the running ones; 35 does the same for the personal points.
    log["BattleLog"]["slAttackGuildOccupyPoint"] = 240;
    log["BattlePlayersLog"][0]["slPlayerUniqueNumber"] = kMe;
    log["BattlePlayersLog"][0]["slBattlePoint"] = 35;
    net().answer("guild_battle_log", Answer::json(log));
    pressPopup(105);
    settle();
    EXPECT_NE(body("guild_battle_end_call").find("slAttackGuildUniqueNumber=3"), std::string::npos)
        << body("guild_battle_end_call");
    EXPECT_NE(body("guild_battle_log").find("880000000001"), std::string::npos);
    EXPECT_TRUE(field->resultMode());
    EXPECT_EQ(field->attackPoints(), 240);
    EXPECT_EQ(field->myBattlePoints(), 35);
    // The field first shows the result itself; the war log opens a few seconds later.
    seconds(4);
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE_RESULT");
}

}  // namespace
}  // namespace start_test
