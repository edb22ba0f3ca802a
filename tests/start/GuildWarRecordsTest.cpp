// The guild war's log, records and reward distribution against a scripted wire: a typed reward is
// taken only as a whole number from 0 to 2147483647 (an empty box as 0), never wrapped; the
// distribution sends every member's amount in list order; the log's shares are truncated and 0
// over a sum that is not above 0, equal points keep the reply's order, and a log id that is not a
// number asks for nothing; back leads to the records unless the id is 0; a record's side and
// result pick the log's layout, its age counts whole days, and an empty history leads back.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TimeZoneGuard.h"
#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleRecordListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleResultMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleRewardMiddleDialog.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "platform/Timer.h"
#include "start/GuildScreenTest.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

namespace start_test {
namespace {

using Log = ZQGuildMenuBattleResultMiddleDialog;
using Records = ZQGuildMenuBattleRecordListMiddleDialog;
using Rewards = ZQGuildMenuBattleRewardMiddleDialog;

constexpr const char* kRewardLayout = "ZQGuild_MenuBattleRewardMiddleDialog.xml";
// Matched as a part of the played path, so a folder in front of it does not matter.
constexpr const char* kErrorSound = "ZQ/Sound/20.mp3";
// Whether a war counts as attack or defence is decided by comparing its two guild numbers with
// this one.
constexpr int kOwnGuild = 1;

const char* const kLayouts[] = {Log::kWonAsAttackerLayout, Log::kOtherLayout, Records::kLayout, kRewardLayout,
                                Rewards::kPopupLayout,     "ZQDefualtPopup.xml"};

// Keys loaded without a text of their own show as themselves, so an expected "strNothing" is the
// text of that key.
const char* const kKeys[] = {"NetworkDisconnect", "WebError",         "NetworkWait",        "strNothing",
                             "strLastText",       "strBattleWinText", "strBattleLoseText", "strSuccessGuildReward",
                             "strAmityText",      "strBattleText",    "strLeaveGuildMaterial", "dtToday",
                             "strNotiGuild_WarLog"};

Json::Value success() {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    return reply;
}

// The name is made from the number, so a label names its member: 12 gives "M12". The proposed
// amount is what the member holds until another is typed.
Json::Value rewardMember(int number, int proposed) {
    Json::Value entry(Json::objectValue);
    entry["slPlayerUniqueNumber"] = number;
    entry["ucPosition"] = 6;
    entry["wstrNickName"] = "M" + std::to_string(number);
    entry["slContributions"] = 10;
    entry["slRewardGoods"] = proposed;
    return entry;
}

// The total of 300 is independent of the proposed amounts on purpose: 100 + 80 would be 180, so
// the goods left in the popup tell which of the two was subtracted.
Json::Value contributions(const std::vector<std::pair<int, int>>& members) {
    Json::Value reply = success();
    reply["total"] = 300;
    reply["list"] = Json::Value(Json::arrayValue);
    for (const auto& [number, proposed] : members) reply["list"].append(rewardMember(number, proposed));
    reply["list"].append(Json::Value());  // a null entry is no member
    return reply;
}

Json::Value playerLine(int number, int points) {
    Json::Value line(Json::objectValue);
    line["slPlayerUniqueNumber"] = number;
    line["slBattlePoint"] = points;
    line["wstrNickName"] = "P" + std::to_string(number);
    return line;
}

// Keeps the order of the pairs, which the tests of equal points depend on.
Json::Value lines(const std::vector<std::pair<int, int>>& players) {
    Json::Value entries(Json::arrayValue);
    for (const auto& [number, points] : players) entries.append(playerLine(number, points));
    return entries;
}

class GuildWarRecordsTest : public GuildScreenTest {
 protected:
    // The war menu is a plain screen here, enough to see that a press led to it; the one test that
    // presses its buttons loads the sample layout over it.
    void SetUp() override {
        GuildScreenTest::SetUp();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        writeScreen(Log::kWarMenuLayout, "GUILD_MENU_BATTLE");
        loadStrings({{"ErrorCode", "ErrorCode %d"},
                     {"strDistributionText", "Reward"},
                     {"dtDayBefore", "%d days ago"}},
                    {std::begin(kKeys), std::end(kKeys)});
        giveCard();
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
        guild().setGuildUniqueNumber(kOwnGuild);
        guild().setPosition(1);
        guild().setGuildGoodsNow(8400);
    }
    // The reward screen with the members (number, proposed amount) answered.
    Rewards* openRewards(const std::vector<std::pair<int, int>>& members) {
        // The members are answered before the screen opens, since opening sends the request. Each
        // call starts from the proposed amounts again, so nothing typed earlier is carried over.
        net().answer("guild_battle_contributions", Answer::json(contributions(members)));
        open(kRewardLayout);
        return screen<Rewards>();
    }
    // Null when no popup is open or when it has no edit box under tag 340, so the same call also
    // tells whether the amount popup is showing.
    BaseEditBox* amountBox() const {
        PopupDialog* shown = popup();
        return dynamic_cast<BaseEditBox*>(shown ? shown->childByTag(340) : nullptr);
    }
    // Row's popup opened, text typed and confirmed (106).
    void typeAmount(Rewards* rewards, int row, const std::string& typed) {
        // Rows take touches under 45000 plus their index from 0. A failed ASSERT leaves this
        // helper alone and the calling test runs on, so callers still check the amounts
        // themselves.
        pressTag(45000 + row);
        ASSERT_NE(amountBox(), nullptr);
        amountBox()->setEditBoxText(typed);
        popupPress(rewards, Rewards::kPopupTake);
    }
    // Counts over all effects played so far, so a test takes the number before a press and
    // compares the difference.
    int errorSounds() const {
        int n = 0;
        for (const std::string& path : effects()) n += path.find(kErrorSound) != std::string::npos;
        return n;
    }
    static std::string labelText(const engine::Node* node, int tag) {
        auto* label = dynamic_cast<UnitTTF*>(node ? node->childByTag(tag) : nullptr);
        return label ? label->string() : "<none>";
    }
    // A child that does not exist counts as not shown, so a false result alone does not prove that
    // the picture is in the layout.
    static bool shown(const engine::Node* node, int tag) {
        const engine::Node* child = node ? node->childByTag(tag) : nullptr;
        return child && child->isVisible();
    }
};

TEST_F(GuildWarRecordsTest, ATypedAmountIsTakenOnlyAsAWholeNumberInRangeAndNeverWrapped) {
    // The refused texts each catch a different lenient reading. 2147483648 is one above the
    // largest amount, and 99999999999 cut to 32 bits would become 1215752191, which looks like a
    // valid reward. "12abc" starts with digits and " 7" would pass a parser that skips blanks. In
    // each of these the member keeps 80.
    const struct {
        const char* typed;
        int goods;
        bool taken;
        const char* box;  // the box's text after the press
    } cases[] = {
        {"250", 250, true, "250"},
        {"", 0, true, "0"},
        {"2147483647", 2147483647, true, "2147483647"},
        {"-5", 80, false, "-5"},
        {"abc", 80, false, "abc"},
        {"99999999999", 80, false, "99999999999"},
        {"2147483648", 80, false, "2147483648"},
        {" 7", 80, false, " 7"},
        {"12abc", 80, false, "12abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Rewards* rewards = openRewards({{11, 100}, {12, 80}});
        ASSERT_NE(rewards, nullptr);
        // Taken after opening, so that just the sound of this one press is measured.
        const int errors = errorSounds();
        typeAmount(rewards, 1, c.typed);
        EXPECT_EQ(rewards->members().at(1).rewardGoods, c.goods);
        EXPECT_EQ(rewards->members().at(0).rewardGoods, 100) << "only the selected member changes";
        EXPECT_EQ(errorSounds(), errors + (c.taken ? 0 : 1));
        // A refused text stays in the open popup to be put right; a taken one closes it.
        if (c.taken) {
            EXPECT_EQ(popup(), nullptr);
        } else {
            ASSERT_NE(amountBox(), nullptr);
            EXPECT_EQ(amountBox()->getEditBoxText(), c.box);
            // The refused popup is still open and would otherwise be the one found in the next
            // pass.
            LayoutManager::getLayoutManager()->removePriorityPopupDialog(rewards);
        }
    }
    Rewards* rewards = openRewards({{11, 100}, {12, 80}});
    pressTag(45001);
    ASSERT_NE(amountBox(), nullptr);
    amountBox()->setEditBoxText("");
    popupPress(rewards, Rewards::kPopupTake);
    EXPECT_EQ(rewards->members().at(1).rewardGoods, 0) << "an empty box reads as 0";
}

// The box starts at 100 for the member whose proposed amount is 80, so the start value is not
// taken from the member.
TEST_F(GuildWarRecordsTest, TheAmountPopupStartsAtOneHundredAndShowsTheGoodsLeft) {
    Rewards* rewards = openRewards({{11, 100}, {12, 80}});
    ASSERT_NE(rewards, nullptr);
    // The reply holds three entries, the last one null; the stored member count must be 2.
    EXPECT_EQ(guild().getGuildMemberNow(), 2);
    pressTag(45001);
    ASSERT_NE(amountBox(), nullptr);
    EXPECT_EQ(amountBox()->getEditBoxText(), "100");
    EXPECT_EQ(labelText(popup(), 300), "M12:");
    // 8400 goods less the reply's total of 300 leave 8100.
    EXPECT_EQ(labelText(popup(), 331), "strLeaveGuildMaterial : 8100");
    popupPress(rewards, Rewards::kPopupClose);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(rewards->members().at(1).rewardGoods, 80) << "closing takes nothing";
    // With two members the rows are 0 and 1, so this index is the first one outside the list.
    pressTag(45002);
    EXPECT_EQ(popup(), nullptr) << "a row past the members opens nothing";
}

// A row's index may equal the number of a button on the screen. The offset of 45000 has to be
// looked at first, or a touch on this row would send the distribution.
TEST_F(GuildWarRecordsTest, ATouchOnTheRowNumberedLikeTheSendButtonOpensThatRow) {
    std::vector<std::pair<int, int>> members;
    // Members are numbered from 1 and rows from 0, so 107 members are needed for row 106 to exist,
    // and that row shows "M107:".
    for (int number = 1; number <= 107; ++number) members.emplace_back(number, 10);
    Rewards* rewards = openRewards(members);
    ASSERT_NE(rewards, nullptr);
    pressTag(45000 + Rewards::kSend);
    EXPECT_NE(amountBox(), nullptr);
    EXPECT_EQ(labelText(popup(), 300), "M107:");
    EXPECT_EQ(sent("guild_battle_reward"), 0);
}

// The amounts travel as one text, number and amount joined by a colon and members by a dot, with
// no dot at the end. Members nobody touched are sent with their proposed amount, and one with 0 is
// not left out. The refused "-5" leaves 80 in the text.
TEST_F(GuildWarRecordsTest, TheDistributionSendsEveryMembersAmountInListOrder) {
    const struct {
        std::vector<std::pair<int, int>> members;
        int typedRow;  // -1: nothing typed
        const char* typed;
        const char* manual;
    } cases[] = {
        {{{11, 100}, {12, 80}}, 1, "50", "11:100.12:50"},
        {{{11, 100}, {12, 80}}, -1, "", "11:100.12:80"},
        {{{11, 100}}, 0, "7", "11:7"},
        {{{11, 100}, {12, 80}, {13, 0}}, 1, "-5", "11:100.12:80.13:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manual);
        Rewards* rewards = openRewards(c.members);
        ASSERT_NE(rewards, nullptr);
        if (c.typedRow >= 0) typeAmount(rewards, c.typedRow, c.typed);
        // After a refused amount the popup is still up; it has to go before the screen's own send
        // button is pressed.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(rewards);
        pressTag(Rewards::kSend);
        EXPECT_EQ(rewards->manualData(), c.manual);
        std::string encoded = c.manual;
        // The body is form encoded: the colon becomes %3A while the dot stays. The search can go
        // on from the same place because the replacement holds no colon, so the loop ends.
        for (std::size_t at = encoded.find(':'); at != std::string::npos; at = encoded.find(':', at)) encoded.replace(at, 1, "%3A");
        EXPECT_NE(body("guild_battle_reward").find("&wstrManualData=" + encoded), std::string::npos) << body("guild_battle_reward");
    }
    EXPECT_EQ(Rewards::manualDataOf({}), "");
}

// The new amounts are taken from the reply: 8220 is 8400 less the 180 handed out, and the player's
// 420 comes with it.
TEST_F(GuildWarRecordsTest, AHandedOutRewardTakesTheGoodsAndLeadsToTheWarMenu) {
    Rewards* rewards = openRewards({{11, 100}, {12, 80}});
    Json::Value paid = success();
    paid["slGuildGoodsNow"] = 8220;
    paid["slPlayerGoodsNow"] = 420;
    net().answer("guild_battle_reward", Answer::json(paid));
    pressTag(Rewards::kSend);
    EXPECT_EQ(guild().getGuildGoodsNow(), 8220);
    EXPECT_EQ(guild().getPlayerGoodsNow(), 420);
    EXPECT_EQ(popupText(), "strSuccessGuildReward");
    popupPress(rewards, Rewards::kPopupToWarMenu);
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE");

    // A refusal shows its code and leaves the goods.
    rewards = openRewards({{11, 100}});
    // The amount checked afterwards is still the 8220 of the payment above, not the 8400 of SetUp.
    net().answer("guild_battle_reward", Answer::refused(7));
    pressTag(Rewards::kSend);
    EXPECT_EQ(popupText(), "ErrorCode 7");
    EXPECT_EQ(guild().getGuildGoodsNow(), 8220);
}

// A share is points times 100 over the sum of all points, cut to a whole number. Thirds give 33
// each, so shares need not add up to 100. Negative points lower the sum but get 0 themselves: 30
// over 30 + 0 - 10 = 20 gives 150.
TEST(GuildWarLogShares, TruncatedSharesOfThePointsSumInDescendingStableOrder) {
    // In the last row the sum is 1, so the share would be 214748364700. That does not fit an int
    // and must stop at 2147483647; the multiplication therefore needs a wider type.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> players;  // number, points in reply order
        std::vector<int> order;
        std::vector<int> shares;
    } cases[] = {
        {"equal thirds", {{1, 1}, {2, 1}, {3, 1}}, {1, 2, 3}, {33, 33, 33}},
        {"highest first, ties in reply order", {{1, 20}, {2, 60}, {3, 20}}, {2, 1, 3}, {60, 20, 20}},
        {"no or negative points", {{1, 30}, {2, 0}, {3, -10}}, {1, 2, 3}, {150, 0, 0}},
        {"a sum of 0", {{1, 5}, {2, -5}}, {1, 2}, {0, 0}},
        {"a sum below 0", {{1, 5}, {2, -10}}, {1, 2}, {0, 0}},
        {"nobody scored", {{1, 0}, {2, 0}}, {1, 2}, {0, 0}},
        {"a huge share stops at the limit", {{1, 2147483647}, {2, -2147483646}}, {1, 2}, {2147483647, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value entries = lines(c.players);
        // Added to each case, so neither the order nor the shares may gain an element from it.
        entries.append(Json::Value());  // a null entry is no line
        const std::vector<Log::_ST_BATTLELOG_PLAYER> read = Log::readPlayers(entries);
        std::vector<int> order;
        std::vector<int> shares;
        for (const auto& line : read) {
            order.push_back(line.playerUnique);
            shares.push_back(line.share);
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(shares, c.shares);
    }
    // A reply whose member has the wrong type gives no lines and must not throw.
    EXPECT_TRUE(Log::readPlayers(Json::Value("not a list")).empty());
}

// These rules are static functions without a screen, so they are checked without the fixture. An
// empty id counts like "0" and leads to the war menu, and of the four pairs of side and result one
// alone has its own layout.
TEST(GuildWarLogRules, BackGoesToTheRecordsUnlessTheIdIsZeroAndTheLayoutFollowsSideAndResult) {
    EXPECT_STREQ(Log::backTargetOf("0"), Log::kWarMenuLayout);
    EXPECT_STREQ(Log::backTargetOf(""), Log::kWarMenuLayout);
    EXPECT_STREQ(Log::backTargetOf("710000000003"), Log::kRecordsLayout);
    EXPECT_STREQ(Log::layoutFor(true, true), Log::kWonAsAttackerLayout);
    EXPECT_STREQ(Log::layoutFor(false, true), Log::kOtherLayout);
    EXPECT_STREQ(Log::layoutFor(true, false), Log::kOtherLayout);
    EXPECT_STREQ(Log::layoutFor(false, false), Log::kOtherLayout);
}

// The result field speaks for the attacker, so the own guild's outcome turns round when it
// defended: 0 is a win there. A guild on neither side is shown the winning picture with goods of
// 0.
TEST_F(GuildWarRecordsTest, TheLogsOutcomeFollowsThePlayersSideAndResult) {
    const struct {
        const char* what;
        const char* layout;
        int attacker;
        int defender;
        int attackerWon;
        bool wonPicture;
        bool lostPicture;
        // What it shows depends on the side: a won attack gives the attacker's goods of 8400, a
        // lost one the attacker's change of -420, and a defence the defender's change of 240
        // whether won or lost.
        const char* goods;  // label 300 of group 1000
    } cases[] = {
        {"won as attacker", Log::kWonAsAttackerLayout, kOwnGuild, 102, 1, true, false, "8400"},
        {"lost as attacker", Log::kOtherLayout, kOwnGuild, 102, 0, false, true, "-420"},
        {"won as defender", Log::kOtherLayout, 104, kOwnGuild, 0, true, false, "240"},
        {"lost as defender", Log::kOtherLayout, 104, kOwnGuild, 1, false, true, "240"},
        {"neither side", Log::kOtherLayout, 104, 105, 1, true, false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value reply = success();
        Json::Value& log = reply["BattleLog"];
        log["slAttackGuildUniqueNumber"] = c.attacker;
        log["slDefenseGuildUniqueNumber"] = c.defender;
        log["ucIsAttackGuildWin"] = c.attackerWon;
        log["slAttackGuildGoods"] = 8400;
        log["slAttackGuildBonusGoods"] = 60;
        log["slAttackGuildBuffGoods"] = 25;
        log["slAttackGuildPlayersTotalRewardGoods"] = 51;
        // The change has its own sign: a won attack shows 255 in label 304, a lost one shows -420
        // in label 300.
        log["slAttackGuildChangedGoods"] = c.attackerWon ? 255 : -420;
        log["slDefenseGuildChangedGoods"] = 240;
        reply["BattlePlayersLog"] = lines({{9001, 60}, {20101, 40}});
        net().answer("guild_battle_log", Answer::json(reply));
        open(c.layout, "710000000003");
        Log* shownLog = screen<Log>();
        ASSERT_NE(shownLog, nullptr);
        EXPECT_NE(body("guild_battle_log").find("sl64GuildBattleLogUniqueNumber=710000000003"), std::string::npos);
        const engine::Node* group = shownLog->childByTag(1000);
        EXPECT_EQ(shown(group, 200), c.wonPicture);
        EXPECT_EQ(shown(group, 201), c.lostPicture);
        EXPECT_EQ(labelText(group, 300), c.goods);
        // Labels 301 to 304 are compared for the won attack alone, the one case opened in the
        // other layout.
        if (std::string(c.what) == "won as attacker") {
            EXPECT_EQ(labelText(group, 301), "60");
            EXPECT_EQ(labelText(group, 302), "25");
            EXPECT_EQ(labelText(group, 303), "51");
            EXPECT_EQ(labelText(group, 304), "255");
        }
        EXPECT_EQ(shownLog->players().size(), 2u);
    }
}

// The player lines are taken together with the log itself: without the BattleLog member the valid
// line in the reply is ignored too, and the goods label stays at "0".
TEST_F(GuildWarRecordsTest, AReplyWithoutTheLogOrAnIdThatIsNoNumberChangesNothing) {
    Json::Value reply = success();
    reply["BattlePlayersLog"] = lines({{9001, 60}});
    net().answer("guild_battle_log", Answer::json(reply));
    open(Log::kOtherLayout, "710000000003");
    ASSERT_NE(screen<Log>(), nullptr);
    EXPECT_TRUE(screen<Log>()->players().empty());
    EXPECT_EQ(labelText(screen<Log>()->childByTag(1000), 300), "0");

    // Each text fails as a number in its own way: digits with letters behind them, a second form
    // field, a sign without digits and a leading blank. Reading just the digits at the front would
    // let the first two through.
    for (const char* id : {"12abc", "5&slGuildUniqueNumber=2", "-", " 7"}) {
        SCOPED_TRACE(id);
        // The count includes the request made above, so it is read before each opening and must be
        // unchanged after it.
        const int asked = sent("guild_battle_log");
        open(Log::kOtherLayout, id);
        EXPECT_EQ(sent("guild_battle_log"), asked);
        // The id is kept as it was given even though nothing was asked for.
        EXPECT_EQ(screen<Log>()->logId(), id);
    }
}

TEST_F(GuildWarRecordsTest, BackFromTheLogLeadsToTheRecordsOrForIdZeroToTheWarMenu) {
    // The records screen asks for its history when it opens, so the way back needs this answer as
    // well.
    net().answer("guild_battle_history", Answer::json(success()));
    const struct {
        const char* id;
        const char* screen;
    } cases[] = {{"710000000003", "GUILD_MENU_BATTLE_RECORDLIST"}, {"0", "GUILD_MENU_BATTLE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        open(Log::kOtherLayout, c.id);
        pressTag(105);
        EXPECT_EQ(screenName(), c.screen);
        // An empty history puts a popup over the records screen; it is removed so that it does not
        // stand over the next case.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode());
    }
}

// The result is passed as a JSON value so that a null can leave the field out altogether, which is
// a different case from a result of 0.
Json::Value record(const char* id, int attacker, int defender, const Json::Value& attackerWon, const char* ended) {
    Json::Value entry(Json::objectValue);
    entry["sl64UniqueNumber"] = id;
    entry["slAttackGuildUniqueNumber"] = attacker;
    entry["strAttackGuildName"] = "Attackers";
    entry["slDefenseGuildUniqueNumber"] = defender;
    entry["strDefenseGuildName"] = "Defenders";
    if (!attackerWon.isNull()) entry["ucIsAttackGuildWin"] = attackerWon;
    entry["wstrNickName"] = "Keeper";
    entry["ucGuildLevel"] = 3;
    entry["ssGuildMemberNow"] = 14;
    entry["ucGuildMemberMaxNum"] = 20;
    entry["slGuildGoodsNow"] = 1700;
    entry["dtBattleEndDate"] = ended;
    return entry;
}

// The row describes the opponent: the defender's number and name when the own guild attacked, the
// attacker's when it defended. The last case matters most: a missing result must not be read as 0,
// because for a defender 0 means a win.
TEST_F(GuildWarRecordsTest, ARecordTakesTheOtherGuildAndItsResultBySide) {
    const struct {
        const char* what;
        int attacker;
        int defender;
        Json::Value attackerWon;
        int other;
        const char* name;
        bool won;
        bool attacked;
    } cases[] = {
        {"won an attack", kOwnGuild, 102, 1, 102, "[ /strBattleText]Defenders(Lv.3)", true, true},
        {"lost an attack", kOwnGuild, 102, 0, 102, "[ /strBattleText]Defenders(Lv.3)", false, true},
        {"won a defence", 104, kOwnGuild, 0, 104, "[ /strBattleText]Attackers(Lv.3)", true, false},
        {"lost a defence", 104, kOwnGuild, 1, 104, "[ /strBattleText]Attackers(Lv.3)", false, false},
        {"no result given", 104, kOwnGuild, Json::Value(), 104, "[ /strBattleText]Attackers(Lv.3)", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row is read directly with the own guild's number passed in, so no history has to be
        // answered and no screen opened.
        const _ST_GUILDBATTLERESULT row =
            Records::readRecord(record("7", c.attacker, c.defender, c.attackerWon, "2026-01-09 21:10:00"), kOwnGuild, &guild());
        EXPECT_EQ(row.guild.guildUnique, c.other);
        EXPECT_EQ(row.guild.name, c.name);
        EXPECT_EQ(row.won != 0, c.won);
        EXPECT_EQ(row.attacked != 0, c.attacked);
        EXPECT_EQ(row.logId, "7");
        EXPECT_EQ(row.guildGoods, 1700);
    }
}

// Hours are cut to whole days, but a war that ended on an earlier date never shows less than 1. So
// 30 hours give 1, 73 hours give 3, and 23 hours across midnight are raised from 0 to 1. The same
// date shows the text for today, here after 14 hours.
TEST_F(GuildWarRecordsTest, AWarsAgeCountsWholeDaysAndNeverBelowOne) {
    // Whether two times fall on the same date depends on the zone, so it is fixed for the test
    // instead of taken from the machine.
    testing_support::TimeZoneGuard zone("Europe/Paris");
    // The present is passed in as a fixed time, which keeps the ages the same on whatever day the
    // test runs.
    const Timer::Time now = Timer::convertString2time_t("2026-01-05 22:00:00");
    const struct {
        const char* ended;
        const char* text;
    } cases[] = {
        {"2026-01-04 23:00:00", "1 days ago"},  // 23 h ago, the day before
        {"2026-01-04 16:00:00", "1 days ago"},  // 30 h
        {"2026-01-05 08:00:00", "dtToday"},     // 14 h ago, the same day
        {"2026-01-02 21:00:00", "3 days ago"},
        {"2026-01-05 22:00:01", ""},            // not ended yet: the layout's text stays
    };
    for (const auto& c : cases) EXPECT_EQ(Records::ageText(c.ended, now), c.text) << c.ended;
}

// Both rows are wins, but the second was won in defence, where the attacker's result is 0. It must
// open the other layout, so a win alone does not decide it.
TEST_F(GuildWarRecordsTest, ARowOpensItsLogInTheLayoutItsResultNames) {
    Json::Value history = success();
    history["list"].append(record("710000000003", kOwnGuild, 102, 1, "2026-01-09 21:10:00"));
    history["list"].append(record("710000000002", 104, kOwnGuild, 0, "2026-01-07 21:10:00"));
    // Must not become a row; the list is checked for two records.
    history["list"].append(Json::Value());
    net().answer("guild_battle_history", Answer::json(history));
    net().answer("guild_battle_log", Answer::json(success()));
    const struct {
        int row;
        const char* layout;
        const char* id;
    } cases[] = {{0, Log::kWonAsAttackerLayout, "710000000003"}, {1, Log::kOtherLayout, "710000000002"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The press leads away to the log, so the records are opened again for each row.
        open(Records::kLayout);
        ASSERT_NE(screen<Records>(), nullptr);
        EXPECT_EQ(screen<Records>()->records().size(), 2u);
        pressTag(45000 + c.row);
        ASSERT_NE(screen<Log>(), nullptr);
        EXPECT_EQ(screen<Log>()->logId(), c.id);
        // The layout is read from the recorded event, the latest one of that name, as the screen's
        // type is the same for both layouts.
        EXPECT_EQ(capture_->named("guild_war_record_opened").back().text("layout"), c.layout);
        EXPECT_NE(body("guild_battle_log").find(std::string("sl64GuildBattleLogUniqueNumber=") + c.id), std::string::npos);
    }
    open(Records::kLayout);
    const int logs = sent("guild_battle_log");
    // Row 2 is one past the two records, and 105 lies below the 45000 where rows begin. Neither
    // may open a log or send a request.
    pressTag(45002);
    pressTag(105);
    EXPECT_NE(screen<Records>(), nullptr) << "a press that is no row's opens nothing";
    EXPECT_EQ(sent("guild_battle_log"), logs);
}

// The reply succeeds but has no list at all, which counts as an empty history and not as an error.
// Button 106 of the popup leads to the war menu, so the player is not left on a screen without
// rows.
TEST_F(GuildWarRecordsTest, AnEmptyHistoryShowsNothingAndItsButtonLeadsBack) {
    net().answer("guild_battle_history", Answer::json(success()));
    open(Records::kLayout);
    ASSERT_NE(screen<Records>(), nullptr);
    EXPECT_EQ(popupText(), "strNothing");
    popupPress(screen<Records>(), 106);
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE");
}

TEST_F(GuildWarRecordsTest, TheWarMenusRewardsEntryOpensTheLayoutItsButtonNames) {
    // Replaces the plain war menu of SetUp, because this test needs the real buttons in their
    // groups.
    useSampleLayouts({Log::kWarMenuLayout});
    Json::Value noWar = success();
    // With this result the war menu itself is expected to stay open, which the check after opening
    // makes sure of before any button is pressed.
    noWar["slResult"] = 10501;
    net().answer("guild_battle_info", Answer::json(noWar));
    net().answer("guild_battle_contributions", Answer::json(contributions({{11, 100}})));
    open(Log::kWarMenuLayout);
    ASSERT_EQ(screenName(), "GUILD_MENU_BATTLE");
    // A touch arrives as the group's number plus the button's, so the same button 105 means
    // different things: in group 5000 it has no entry, in group 4000 it opens the rewards.
    pressTag(5000 + 105);
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE") << "a group without an entry goes nowhere";
    pressTag(4000 + 105);
    EXPECT_EQ(screenName(), "GUILD_MENU_BATTLE_REWARD");
    ASSERT_NE(screen<Rewards>(), nullptr);
    // One member from a reply of two entries, which shows that the rewards screen opened this way
    // has asked for its members and read them.
    EXPECT_EQ(screen<Rewards>()->members().size(), 1u);
}

}  // namespace
}  // namespace start_test
