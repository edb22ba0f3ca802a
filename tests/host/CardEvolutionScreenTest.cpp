// The evolution screen against the server's refusals and a base below its maximum level: whatever
// stops the evolution, the player's cards and the selection stay as they were (a second press
// of the evolve button sends the same request) and the popup says why.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devserver/world/GameWorld.h"

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The road of card_evolution.script to the evolve button of card 1 (at cell, the picker's first
// while card 1 is at its maximum level), pressed twice; fault is set for the evolution's answer.
std::string evolveWith(const std::string& fault, const std::string& cell = "171 760") {
    return "@1 fault avatar_enchant " + fault +
           "\n"
           "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_big_banner +5 press 105\n"
           "on home_chain step=banners +30 press 53106\n"
           "on middle_changed name=TEAM +10 middle ZQTeam_EvolutionCardSelectMiddleDialog.xml\n"
           "on evolution_picker_opened material=false +20 tap " + cell + "\n"
           "on evolution_card_tapped outcome=chosen +10 press 105\n"
           "on evolution_slots +20 press 105\n"
           "on evolution_checked +20 press 105\n"
           "on evolution_checked +30 press 105\n"
           "on evolution_checked +60 stop\n";
}

TEST(CardEvolutionScreen, ARefusedEvolutionKeepsTheCardsAndTheSelection) {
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
        const ScreenRun run = driver.run(evolveWith(c.fault));
        ASSERT_TRUE(run.parseError.empty()) << run.parseError;
        EXPECT_NE(run.find("reply_ladder", {{"cmd", "avatar_enchant"}, {"text", c.text}}), nullptr) << c.fault;
        EXPECT_EQ(run.find("evolution_applied"), nullptr) << c.fault << ": nothing applied";
        EXPECT_EQ(run.find("popup_opened", {{"layout", "ZQEvolutionEffectPopup.xml"}}), nullptr) << c.fault;
        std::vector<Json::Value> requests;
        for (const Json::Value& request : run.events("devserver_request"))
            if (request["cmd"].asString() == "avatar_enchant") requests.push_back(request);
        ASSERT_EQ(requests.size(), 2u) << c.fault;
        EXPECT_EQ(requests[1]["fields"], requests[0]["fields"]) << c.fault << ": the same base and materials";
    }
}

TEST(CardEvolutionScreen, ABaseOneLevelBelowItsMaximumIsRefusedWithAllMaterials) {
    ScreenDriver driver;
    const std::filesystem::path world = driver.folder().path() / "world";
    std::filesystem::copy(devserver::GameWorld::defaultDataDir(), world);
    std::string player = testing_support::TempFolder::readAll(world / "player-10001.json");
    // Card 1 (level table 1, maximum level 10, which starts at 315).
    const std::string exp = "\"slAvatarXmlUnique\": 1, \"slAvatarExp\": 320";
    ASSERT_NE(player.find(exp), std::string::npos);
    player.replace(player.find(exp), exp.size(), "\"slAvatarXmlUnique\": 1, \"slAvatarExp\": 314");
    testing_support::TempFolder::writeAll(world / "player-10001.json", player);
    driver.options().world = world.string();
    // Below its maximum, card 1 is listed after the five cards of the active deck and of higher
    // rank: the second row's second cell.
    std::string script = evolveWith("none", "415 1002");
    script = script.substr(0, script.find("on evolution_checked"));
    const ScreenRun run = driver.run(script + "on evolution_checked +10 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("evolution_slots", {{"ready", "true"}}), nullptr) << "every material is there";
    EXPECT_NE(run.find("evolution_checked", {{"check", "EnchantError5"}}), nullptr);
    EXPECT_EQ(run.find("devserver_request", {{"cmd", "avatar_enchant"}}), nullptr) << "nothing sent";
}

}  // namespace
