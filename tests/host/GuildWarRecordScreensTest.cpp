// The guild war's records, log and rewards on the game's road against the development world (the
// screen driver), opened over the sample guild's home as its master: a typed "-5" keeps the
// member's amount and plays the error sound, "50" is taken and the hand-out sends every member's
// amount in list order, which the world accepts; a record opens its log in the layout its result
// names, with the shares of the points, and the log's back returns to the records.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

constexpr int kMaster = 9001;

// The home screen's chain closed, the guild tab pressed and, on the guild home, the screen opened.
std::string overGuildHome(const std::string& layout) {
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_big_banner +5 press 105\n"
           "on home_chain step=banners +30 press 53108\n"
           "on middle_changed name=GUILD_INFO +60 middle " +
           layout + "\n";
}

TEST(GuildWarRecordScreens, ATypedAmountIsCheckedAndTheHandOutSendsEveryMembersAmount) {
    ScreenDriver driver;
    driver.options().player = kMaster;
    // The second member's popup (the row at 633), its box (675 674) emptied of "100".
    const ScreenRun run = driver.run(overGuildHome("ZQGuild_MenuBattleRewardMiddleDialog.xml") +
                                     "on guild_war_contributions +20 tap 540 633\n"
                                     "on popup_opened layout=ZQGuildDistributionPopup.xml +10 tap 675 674\n"
                                     "on popup_opened layout=ZQGuildDistributionPopup.xml +12 delete\n"
                                     "on popup_opened layout=ZQGuildDistributionPopup.xml +13 delete\n"
                                     "on popup_opened layout=ZQGuildDistributionPopup.xml +14 delete\n"
                                     "on popup_opened layout=ZQGuildDistributionPopup.xml +16 type \"-5\"\n"
                                     "on popup_opened layout=ZQGuildDistributionPopup.xml +18 return\n"
                                     "on popup_opened layout=ZQGuildDistributionPopup.xml +22 press 106\n"
                                     "on guild_war_reward_amount taken=false +12 tap 675 674\n"
                                     "on guild_war_reward_amount taken=false +14 delete\n"
                                     "on guild_war_reward_amount taken=false +15 delete\n"
                                     "on guild_war_reward_amount taken=false +16 type \"50\"\n"
                                     "on guild_war_reward_amount taken=false +18 return\n"
                                     "on guild_war_reward_amount taken=false +22 press 106\n"
                                     "on guild_war_reward_amount taken=true +10 press 106\n"
                                     "on guild_war_reward_sent +40 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_NE(run.find("guild_war_contributions", {{"members", "12"}}), nullptr);
    const long refused = run.indexOf("guild_war_reward_amount", {{"row", "1"}, {"taken", "false"}, {"goods", "80"}});
    ASSERT_GE(refused, 0);
    const Json::Value& sound = run.trace.at(static_cast<std::size_t>(refused) + 1);
    EXPECT_EQ(sound["ev"].asString(), "sound");
    EXPECT_NE(sound["path"].asString().find("ZQ/Sound/20.mp3"), std::string::npos);
    EXPECT_NE(run.find("guild_war_reward_amount", {{"row", "1"}, {"taken", "true"}, {"goods", "50"}}), nullptr);
    const auto rewards = run.requestsFor("guild_battle_reward");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(testing_support::fieldOf(rewards[0], "wstrManualData"),
              "9001:100.9002:50.20101:70.20102:40.20103:30.20104:30.20105:20.20106:20.20107:10.20108:10.20109:10.20110:10");
    const auto texts = run.popupTexts();
    EXPECT_EQ(texts.back(), "The war rewards were handed out.");
}

TEST(GuildWarRecordScreens, ARecordOpensItsLogAndTheLogsBackReturnsToTheRecords) {
    ScreenDriver driver;
    driver.options().player = kMaster;
    // The first row's log button (900 707).
    const ScreenRun run = driver.run(overGuildHome("ZQGuild_MenuBattleRecodeListMiddleDialog.xml") +
                                     "on guild_war_records rows=3 +30 tap 900 707\n"
                                     "on guild_war_log log=true +30 press 105\n"
                                     "on guild_war_log_back +40 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_NE(run.find("guild_war_record_opened",
                       {{"row", "0"}, {"log", "710000000003"}, {"layout", "ZQGuild_MenuBattleResultMiddleDialog.xml"}}),
              nullptr);
    const auto logs = run.requestsFor("guild_battle_log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(testing_support::fieldOf(logs[0], "sl64GuildBattleLogUniqueNumber"), "710000000003");
    EXPECT_NE(run.find("guild_war_outcome", {{"side", "attacker"}, {"won", "true"}}), nullptr);
    EXPECT_NE(run.find("guild_war_log", {{"players", "4"}, {"shares", "50,33,16,0"}}), nullptr);
    EXPECT_EQ(run.requestsFor("guild_battle_history").size(), 2u) << "back on the records";
    EXPECT_NE(run.find("guild_war_log_back", {{"target", "ZQGuild_MenuBattleRecodeListMiddleDialog.xml"}}), nullptr);
}

}  // namespace
