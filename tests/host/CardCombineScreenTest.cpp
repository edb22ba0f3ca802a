// The combine screen against the server's refusals: whatever the answer to "avatar_consolidate"
// is short of a success, the player's cards, money and selection stay as they were and the
// popup says why; a refusal for money shows the money the server tells.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devserver/world/GameWorld.h"

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The road of card_combine.script to the combine button with three materials, then the
// confirmation's yes; fault is set for the combine's answer.
std::string combineWith(const std::string& fault) {
    return "@1 fault avatar_consolidate " + fault +
           "\n"
           "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_big_banner +5 press 105\n"
           "on home_chain step=banners +30 press 53106\n"
           "on middle_changed name=TEAM +10 middle ZQTeam_CombineCardSelectMiddleDialog.xml\n"
           "on combine_picker_opened material=false +20 tap 660 1250\n"
           "on combine_base_tapped outcome=chosen +10 press 105\n"
           "on middle_changed name=TEAM_COMBINE +20 press 202\n"
           "on combine_picker_opened material=true +20 tap 171 1002\n"
           "on combine_material_tapped materials=1 +10 tap 415 1002\n"
           "on combine_material_tapped materials=2 +10 tap 660 1002\n"
           "on combine_material_tapped materials=3 +10 press 105\n"
           "on combine_preview screen=combine materials=3 +10 press 106\n"
           "on combine_checked check=warning +10 press 106\n"
           "on reply_ladder cmd=avatar_consolidate +20 press 105\n"
           "on reply_ladder cmd=avatar_consolidate +30 press 106\n"
           "on reply_ladder cmd=avatar_consolidate +40 stop\n";
}

TEST(CardCombineScreen, ARefusedCombineKeepsCardsMoneyAndSelection) {
    struct Case {
        const char* fault;
        const char* text;  // the string key the popup shows
    };
    const Case cases[] = {
        {"errcode:15010", "strErrorGameMoney"},
        {"errcode:77", "ErrorCode"},
        {"404", "WebError"},
        {"drop", "NetworkDisconnect"},
    };
    for (const Case& c : cases) {
        ScreenDriver driver;
        const ScreenRun run = driver.run(combineWith(c.fault));
        ASSERT_TRUE(run.parseError.empty()) << run.parseError;
        EXPECT_NE(run.find("devserver_request", {{"cmd", "avatar_consolidate"}}), nullptr) << c.fault;
        EXPECT_NE(run.find("reply_ladder", {{"cmd", "avatar_consolidate"}, {"text", c.text}}), nullptr) << c.fault;
        EXPECT_EQ(run.find("combine_applied"), nullptr) << c.fault << ": nothing applied";
        EXPECT_EQ(run.find("popup_opened", {{"layout", "ZQCombineEffectPopup.xml"}}), nullptr) << c.fault;
        // The second press of the combine button finds the same selection and money.
        const auto checks = run.events("combine_checked");
        ASSERT_EQ(checks.size(), 2u) << c.fault;
        EXPECT_EQ(checks[1]["money"], checks[0]["money"]) << c.fault;
        EXPECT_EQ(checks[1]["cost"], checks[0]["cost"]) << c.fault << ": the materials are still chosen";
    }
}

TEST(CardCombineScreen, MoneyEqualToThePriceCombinesAndOneBelowOffersTheGoldShop) {
    // The road's base (level 6, "slAvatarGameMoney" 250) with three materials costs 4500.
    struct Case {
        long long money;
        const char* check;
    };
    const Case cases[] = {{4500, "warning"}, {4499, "money"}};
    for (const Case& c : cases) {
        ScreenDriver driver;
        const std::filesystem::path world = driver.folder().path() / "world";
        std::filesystem::copy(devserver::GameWorld::defaultDataDir(), world);
        std::string player = testing_support::TempFolder::readAll(world / "player-10001.json");
        const std::string money = "\"slGameMoney\": 248500";
        ASSERT_NE(player.find(money), std::string::npos);
        player.replace(player.find(money), money.size(), "\"slGameMoney\": " + std::to_string(c.money));
        testing_support::TempFolder::writeAll(world / "player-10001.json", player);
        driver.options().world = world.string();
        std::string script = combineWith("none");
        script = script.substr(0, script.find("on combine_checked"));
        const ScreenRun run = driver.run(script + "on combine_checked +10 stop\n");
        ASSERT_TRUE(run.parseError.empty()) << run.parseError;
        EXPECT_NE(run.find("combine_checked", {{"check", c.check}, {"cost", "4500"}}), nullptr) << c.money;
        if (std::string(c.check) == "money") {
            EXPECT_NE(run.find("popup_text", {{"text", "Not enough gold. Go to the gold shop?"}}), nullptr);
        }
    }
}

}  // namespace
