// The sale screens against what a player and the server can do to them: a sale the server refuses
// keeps the cards, the money and the choice; its out-of-date answer reloads the cards and builds
// the screen afresh; the sell button without a choice asks for one; selling every strategy card
// leaves an empty list.

#include "common/ScreenDriver.h"
#include "common/MainMenuRoad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The road of card_sale.script into the sale submenu.
const std::string kToSaleMenu =
    std::string(testing_support::kToTeamTab) + "on middle_changed name=TEAM +20 tap 540 1045\n";

// Three free cards chosen on the card sale, the warning's yes, with fault on the sale's answer;
// then the sell button once more.
std::string saleWith(const std::string& fault) {
    return "@1 fault avatar_sell " + fault + "\n" + kToSaleMenu +
           "on middle_changed name=TEAM_SELLLIST +20 tap 540 620\n"
           "on sale_screen sale=card +25 tap 172 1002\n"
           "on sale_card_tapped cards=1 +10 tap 417 1002\n"
           "on sale_card_tapped cards=2 +10 tap 662 1002\n"
           "on sale_card_tapped cards=3 +15 press 105\n"
           "on sale_checked +10 press 106\n"
           "on reply_ladder cmd=avatar_sell +20 press 105\n"
           "on reply_ladder cmd=avatar_sell +30 press 105\n"
           "on reply_ladder cmd=avatar_sell +40 stop\n";
}

TEST(CardSaleScreen, ARefusedSaleKeepsCardsMoneyAndChoice) {
    struct Case {
        const char* fault;
        const char* text;  // the string key the popup shows
    };
    const Case cases[] = {
        {"errcode:77", "ErrorCode"},
        {"404", "WebError"},
        {"drop", "NetworkDisconnect"},
    };
    for (const Case& c : cases) {
        ScreenDriver driver;
        const ScreenRun run = driver.run(saleWith(c.fault));
        ASSERT_TRUE(run.parseError.empty()) << run.parseError;
        EXPECT_NE(run.find("devserver_request", {{"cmd", "avatar_sell"}}), nullptr) << c.fault;
        EXPECT_NE(run.find("reply_ladder", {{"cmd", "avatar_sell"}, {"text", c.text}}), nullptr) << c.fault;
        EXPECT_EQ(run.find("sale_applied"), nullptr) << c.fault << ": nothing sold";
        // The second press of the sell button finds the same three cards and total.
        const auto checks = run.events("sale_checked");
        ASSERT_EQ(checks.size(), 2u) << c.fault;
        EXPECT_EQ(checks[1]["cards"], checks[0]["cards"]) << c.fault;
        EXPECT_EQ(checks[1]["total"], checks[0]["total"]) << c.fault;
    }
}

TEST(CardSaleScreen, OutOfDateCardsAreReloadedIntoAFreshSaleScreen) {
    ScreenDriver driver;
    std::string script = saleWith("errcode:5000");
    script = script.substr(0, script.find("on reply_ladder cmd=avatar_sell +20"));
    const ScreenRun run = driver.run(script +
                                     "on reply_ladder cmd=avatar_sell +20 press 106\n"
                                     "on cards_synced +30 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("reply_ladder", {{"cmd", "avatar_sell"}, {"code", "5000"}, {"text", "SyncCard"}}), nullptr);
    EXPECT_NE(run.find("devserver_request", {{"cmd", "syncgamedata"}}), nullptr);
    EXPECT_EQ(run.events("sale_screen").size(), 2u) << "built afresh once the cards are loaded";
    EXPECT_EQ(run.find("sale_applied"), nullptr);
}

TEST(CardSaleScreen, SellingWithoutAChoiceAsksForOne) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(kToSaleMenu +
                                     "on middle_changed name=TEAM_SELLLIST +20 tap 540 620\n"
                                     "on sale_screen sale=card +25 press 105\n"
                                     "on sale_checked +10 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("sale_checked", {{"check", "empty"}}), nullptr);
    EXPECT_NE(run.find("popup_text", {{"text", "Choose the cards to sell first."}}), nullptr);
    EXPECT_EQ(run.find("devserver_request", {{"cmd", "avatar_sell"}}), nullptr);
}

TEST(CardSaleScreen, SellingEveryStrategyCardLeavesAnEmptyList) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(kToSaleMenu +
                                     "on middle_changed name=TEAM_SELLLIST +20 tap 540 762\n"
                                     "on sale_screen sale=strategy +25 tap 172 681\n"
                                     "on sale_card_tapped cards=1 +10 tap 417 681\n"
                                     "on sale_card_tapped cards=2 +15 press 105\n"
                                     "on sale_checked +10 press 106\n"
                                     "on sale_applied +20 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("sale_screen", {{"sale", "strategy"}, {"cards", "2"}}), nullptr);
    EXPECT_NE(run.find("sale_checked", {{"check", "confirm"}, {"cards", "2"}}), nullptr) << "no rare-card warning";
    const Json::Value* sale = run.find("devserver_request", {{"cmd", "hiddencard_sell"}});
    ASSERT_NE(sale, nullptr);
    EXPECT_NE((*sale)["fields"].asString().find("\"sl64CardUniqueID3\":\"0\""), std::string::npos)
        << (*sale)["fields"].asString();
    EXPECT_NE(run.find("sale_applied", {{"sale", "strategy"}, {"sold", "2"}, {"cards", "0"}}), nullptr);
}

}  // namespace
