// The guild war's enemy list against a scripted wire: which candidates are listed, the use limit
// checked before the details, each answer of a declaration with the way its popup leads on, and
// the order book bought only when the soul stars pay for it.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleGuildListMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "start/GuildScreenTest.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

using Screen = ZQGuildMenuBattleGuildListMiddleDialog;

// These are the layouts the fixture loads as samples; the screens a popup only leads to are
// written as plain ones in SetUp.
const char* const kLayouts[] = {Screen::kLayout, Screen::kDetailPopup, "ZQDefualtPopup.xml", "ZQDefualtPopup2.xml"};

// Builds a row that passes the listing rules as it stands, so a test spoils one field and knows
// which one made the difference. The expected win is the sum of the two last fields, 930 + 90 =
// 1020, the number the list and the details popup are checked for.
Json::Value candidate(int number, const char* name) {
    Json::Value row(Json::objectValue);
    row["slGuildUniqueNumber"] = number;
    row["wstrGuildName"] = name;
    row["wstrNickName"] = "Corvin";
    row["ucGuildLevel"] = 3;
    row["slRank"] = 14;
    row["slGuildGoodsNow"] = 6200;
    row["slExpectAttackGuildWinGoods"] = 930;
    row["slExpectAttackGuildWinGoodsBuff"] = 90;
    return row;
}

// The member is made an array before the rows go in, so the reply holds a list even for no rows
// instead of a null.
Json::Value listOf(std::vector<Json::Value> rows) {
    Json::Value reply(Json::objectValue);
    reply["list"] = Json::Value(Json::arrayValue);
    for (Json::Value& row : rows) reply["list"].append(row);
    return reply;
}

// The wire carries success as the text "true" or "false", not as a boolean. Just code 1 counts as
// success; any other code travels in slResult beside "false", and that number picks the popup.
Json::Value withResult(int code) {
    Json::Value reply(Json::objectValue);
    reply["success"] = code == 1 ? "true" : "false";
    reply["slResult"] = code;
    return reply;
}

class GuildWarEnemyListTest : public GuildScreenTest {
 protected:
    // The guild's values are written last, after the menu has opened, so the tests start from
    // these numbers whatever opening it stored.
    void SetUp() override {
        GuildScreenTest::SetUp();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        // The first list maps a key to a format, so an expectation shows which argument was filled
        // in, as in "uses 5". The second list holds bare keys whose text is the key itself, which
        // is why popups are compared with names such as "NoPermission".
        loadStrings(
            {{"ErrorCode", "ErrorCode %d"},
             {"strBattleRegistErr", "uses %d"},
             {"NoOrderbookGotoShop", "price %d"},
             {"strGuildBattleStart1", "war on %s"},
             {"strBattleGuildInfoCaptainText", "master %s"},
             {"strBattleGuildInfoExpectedMaterialText", "wins %d"}},
            {"NetworkDisconnect", "WebError", "NetworkWait", "strBattleText", "strAmityText",
             "strGuildBattleStart2", "NoPermission", "strBattleGuildRegistErr", "strGuildBattleErrorProtect",
             "strUseRazideRadeError", "strGuildBuyOrderBook", "strDoYouWantBattle", "strBattleTicketText"});
        giveCard();
        // Where the popups lead, as plain screens.
        writeScreen(Screen::kWarInfo, "GUILD_MENU_BATTLE_ENTER");
        writeScreen("ZQShop_BuyRazideRadeMiddleDialog.xml", "SHOP_BUYRAZIDERADE");
        writeScreen("ZQGuild_InfoMiddleDialog.xml", "GUILD_INFO");
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
        guild().setGuildUniqueNumber(1);
        guild().setPosition(1);
        guild().setOrderBook(2);
        // A last use ahead of the clock recovers no book: the count is the stored one.
        guild().setTimeOrderBookUseDate(4102444800);
        guild().setOrderBookUsedCount(0);
        // The declaration test relies on this amount: 8400 less the 400 used must leave 8000.
        guild().setGuildGoodsNow(8400);
    }
    // The reply has to be scripted before the screen opens, because opening is what asks for the
    // list. Callers check the result for null before using it.
    Screen* openWith(const Json::Value& list) {
        net().answer("guild_battle_enemy_list", Answer::json(list));
        open(Screen::kLayout);
        return screen();
    }
    Screen* screen() const { return GuildScreenTest::screen<Screen>(); }
    void popupPress(int id) { GuildScreenTest::popupPress(screen(), id); }
    std::string popupLabel(int tag) const {
        return testing_support::probe::textOf(popup(), tag);
    }
};

// A row needs its goods field and a win above 0. A missing win field counts as 0 and does not drop
// the row by itself: the buff alone gives 0 + 90 = 90 and stays.
TEST_F(GuildWarEnemyListTest, OnlyGuildsWithKnownGoodsAndSomethingToWinAreListed) {
    Json::Value noGoods = candidate(8, "New Dawn");
    noGoods.removeMember("slGuildGoodsNow");
    Json::Value nothingToWin = candidate(9, "Empty Halls");
    nothingToWin["slExpectAttackGuildWinGoods"] = 0;
    nothingToWin["slExpectAttackGuildWinGoodsBuff"] = 0;
    Json::Value onlyTheBuff = candidate(6, "Quiet Harbour");
    onlyTheBuff.removeMember("slExpectAttackGuildWinGoods");
    Json::Value losing = candidate(10, "Debt Hall");
    // 50 - 60 = -10: the rule looks at the sum, so a positive base win does not save the row.
    losing["slExpectAttackGuildWinGoods"] = 50;
    losing["slExpectAttackGuildWinGoodsBuff"] = -60;
    // The null entry between the objects must be skipped without disturbing the rows after it;
    // guild 6 still follows guild 5.
    Screen* list = openWith(listOf({candidate(5, "Ashen Wardens"), noGoods, Json::Value(), nothingToWin, onlyTheBuff, losing}));
    ASSERT_NE(list, nullptr);
    std::vector<int> shown;
    for (const _ST_GUILD& g : list->candidates()) shown.push_back(g.guildUnique);
    EXPECT_EQ(shown, (std::vector<int>{5, 6}));
    EXPECT_EQ(list->candidates()[0].name, "[ /strBattleText]Ashen Wardens(Lv.3)");
    EXPECT_EQ(list->candidates()[0].expectedWinGoods, 1020);
    EXPECT_EQ(list->candidates()[1].expectedWinGoods, 90);
    EXPECT_NE(body("guild_battle_enemy_list").find("slGuildUniqueNumber=1"), std::string::npos);
}

TEST_F(GuildWarEnemyListTest, ARowOpensTheDetailsOnlyWhileDeclarationsAreLeft) {
    // These are the two sides of the limit: with 4 of 5 used one declaration is left, with 5 of 5
    // the row shows the limit text instead of the details.
    for (int used : {4, 5}) {
        SCOPED_TRACE(used);
        guild().setOrderBookUsedCount(used);  // the rules' default maximum is 5
        ASSERT_NE(openWith(listOf({candidate(5, "Ashen Wardens")})), nullptr);
        pressTag(0);
        if (used < 5) {
            EXPECT_EQ(popupLabel(301), "master Corvin");
            EXPECT_EQ(popupLabel(304), "wins 1020");
            EXPECT_EQ(popupLabel(307), "strDoYouWantBattle");
        } else {
            EXPECT_EQ(popupText(), "uses 5");
        }
        // Looking at the details must not declare the war; that takes the popup's own button.
        EXPECT_EQ(sent("guild_battle_regist"), 0);
        // The popup is removed by hand so that the next pass reads its own popup and not this one.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(screen());
    }
}

TEST_F(GuildWarEnemyListTest, EachDeclarationAnswerShowsItsTextAndLeadsOn) {
    const struct {
        int result;
        const char* text;
        int button;         // of the answer's popup
        const char* after;  // the screen its press leads to ("": stays, the list asked again)
        int books;          // the order books stored after the answer
    } cases[] = {
        {1, "war on [ /strBattleText]Ashen Wardens(Lv.3)\n\nstrGuildBattleStart2", 105, "GUILD_MENU_BATTLE_ENTER", 2},
        {10407, "uses 5", 105, "GUILD_INFO", 2},
        {10401, "NoPermission", 105, "GUILD_INFO", 2},
        {10402, "strBattleGuildRegistErr", 105, "", 2},
        {10406, "strGuildBattleErrorProtect", 105, "", 2},
        {12345, "ErrorCode 12345", 105, "GUILD_INFO", 2},
        {10404, "price 0", 106, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Set again in each pass because answer 10404 is expected to bring the stored books down
        // to 0.
        guild().setOrderBook(2);
        ASSERT_NE(openWith(listOf({candidate(5, "Ashen Wardens")})), nullptr);
        Json::Value answer = withResult(c.result);
        // The use of 400 is part of the refusals too, but the goods are compared after a success
        // alone.
        answer["slGuildGoodsUse"] = 400;
        answer["sl64GuildBattleLogUniqueNumber"] = "9100000001005";
        net().answer("guild_battle_regist", Answer::json(answer));
        // No row is pressed first, yet the request has to name guild 5, the sole candidate, as the
        // defender.
        popupPress(Screen::kDeclare);
        EXPECT_NE(body("guild_battle_regist").find("slAttackGuildUniqueNumber=1&slDefenseGuildUniqueNumber=5&"),
                  std::string::npos);
        EXPECT_EQ(popupText(), c.text);
        EXPECT_EQ(guild().getOrderBook(), c.books);
        if (c.result == 1) {
            EXPECT_EQ(guild().getGuildGoodsNow(), 8000);
            EXPECT_EQ(guild().getGuildBattleLogUniqueNumber(), "9100000001005");
        }
        // Opening the screen has already asked for the list, so the count is taken here and a
        // renewed request shows as exactly one more.
        const int lists = sent("guild_battle_enemy_list");
        pressPopup(c.button);
        settle();
        // The loaded formats explain "price 0": no price table has been given. Button 106 accepts
        // the offer, and the pass ends here because no screen change is expected.
        if (c.result == 10404) {
            // The purchase offer: no soul star price is known here, so the purchase is asked for.
            EXPECT_EQ(sent("guild_buy_orderbook"), 1);
            net().reset();
            continue;
        }
        if (*c.after) {
            EXPECT_EQ(screenName(), c.after);
        } else {
            EXPECT_EQ(sent("guild_battle_enemy_list"), lists + 1) << "the list asked again";
        }
        // A success has taken 400 from the goods; they are put back so that each pass starts at
        // 8400.
        guild().setGuildGoodsNow(8400);
        net().reset();
    }
}

// The price is 10, so the two halves stand on either side of it: 9 sends nothing and offers the
// shop, 10 sends the purchase.
TEST_F(GuildWarEnemyListTest, AnOrderBookIsBoughtOnlyWhenTheSoulStarsPayForIt) {
    ASSERT_NE(openWith(listOf({candidate(5, "Ashen Wardens")})), nullptr);
    Json::Value prices(Json::objectValue);
    Json::Value price(Json::objectValue);
    price["ID"] = Screen::kOrderBookPriceId;
    price["slNeedPoint"] = 10;
    prices["raziderade_needs"].append(price);
    game().getZQSoulStarPriceTableData()->setLoadRazideRadeNeedsinfo(prices);

    game().getZQUserCommonData()->SetRazideRadeCount(9);
    popupPress(Screen::kBuyOrderBook);
    EXPECT_EQ(sent("guild_buy_orderbook"), 0);
    EXPECT_EQ(popupText(), "strUseRazideRadeError");
    pressPopup(106);
    settle();
    EXPECT_EQ(screenName(), "SHOP_BUYRAZIDERADE");

    // The shop is now the current screen, so the list has to be opened anew before its popup
    // button can be pressed.
    ASSERT_NE(openWith(listOf({candidate(5, "Ashen Wardens")})), nullptr);
    game().getZQUserCommonData()->SetRazideRadeCount(10);
    Json::Value bought = withResult(1);
    // Both new counts come with the reply: 3 books, and 0 left of the 10 soul stars.
    bought["ssOrderBook"] = 3;
    bought["ucRazideRade"] = 0;
    net().answer("guild_buy_orderbook", Answer::json(bought));
    popupPress(Screen::kBuyOrderBook);
    EXPECT_EQ(sent("guild_buy_orderbook"), 1);
    EXPECT_EQ(popupText(), "strGuildBuyOrderBook");
    EXPECT_EQ(guild().getOrderBook(), 3);
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), 0);
}

}  // namespace
}  // namespace start_test
