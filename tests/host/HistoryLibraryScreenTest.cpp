// The history library's registration against the player's choices and the server's answers: a
// copy below the card's highest level cannot be chosen to pay for it, a failed transport's popup repeats the
// registration, and a refusal reloads the cards and the library and ends in the library view.

#include "common/ScreenDriver.h"
#include "common/MainMenuRoad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The road of history_library.script to the registration screen of country 5's card at column
// x (130 its first card, card 5; 293 its second, card 10).
std::string toRegistration(const std::string& fault, int x = 130) {
    return "@1 fault HistoryLibrary_Add " + fault +
           "\n" + testing_support::kToTeamTab +
           "on middle_changed name=TEAM +10 middle ZQTeam_HistoryLibraryMiddleDialog.xml\n"
           "on history_library_shown +20 press 109\n"
           "on history_country_shown country=4 +10 tap " + std::to_string(x) + " 605\n"
           "on history_entry_tapped +10 press 110\n";
}

TEST(HistoryLibraryScreen, ACopyBelowTheHighestLevelIsNotChosen) {
    ScreenDriver driver;
    // Card 10's second copy (experience 132) is far below its highest level.
    const ScreenRun run = driver.run(toRegistration("none", 293) +
                                     "on history_card_shown mode=register +20 tap 229 1136\n"
                                     "on history_copy_tapped +10 press 105\n"
                                     "on history_copy_tapped +30 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("history_copy_tapped", {{"outcome", "below_top"}}), nullptr);
    EXPECT_EQ(run.find("history_register_checked"), nullptr) << "the register button stays off";
    EXPECT_EQ(run.find("devserver_request", {{"cmd", "HistoryLibrary_Add"}}), nullptr);
}

TEST(HistoryLibraryScreen, AFailedTransportsPopupRepeatsTheRegistration) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(toRegistration("drop") +
                                     "on history_card_shown mode=register +20 tap 229 967\n"
                                     "on history_copy_tapped outcome=chosen +10 press 105\n"
                                     "on history_register_checked +10 press 106\n"
                                     "on reply_ladder cmd=HistoryLibrary_Add +20 fault HistoryLibrary_Add none\n"
                                     "on reply_ladder cmd=HistoryLibrary_Add +21 press 106\n"
                                     "on history_registered +10 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("reply_ladder", {{"cmd", "HistoryLibrary_Add"}, {"text", "NetworkDisconnect"}}), nullptr);
    int sent = 0;
    for (const Json::Value& request : run.events("devserver_request"))
        if (request["cmd"].asString() == "HistoryLibrary_Add") ++sent;
    EXPECT_EQ(sent, 2);
    EXPECT_NE(run.find("history_registered", {{"card", "5"}}), nullptr) << "the popup's button registered again";
}

TEST(HistoryLibraryScreen, ARefusalReloadsCardsAndLibraryIntoTheLibraryView) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(toRegistration("errcode:77") +
                                     "on history_card_shown mode=register +20 tap 229 967\n"
                                     "on history_copy_tapped outcome=chosen +10 press 105\n"
                                     "on history_register_checked +10 press 106\n"
                                     "on reply_ladder cmd=HistoryLibrary_Add +20 press 106\n"
                                     "on devserver_request cmd=syncgamedata +60 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("popup_text", {{"text", "Your cards have changed on the server. They will be loaded again."}}),
              nullptr);
    EXPECT_EQ(run.find("history_registered"), nullptr) << "nothing changes on a refusal";
    const long sync = run.indexOf("devserver_request", {{"cmd", "syncgamedata"}});
    // The start road loaded the library once already: the reload is the last.
    long library = -1;
    for (std::size_t i = 0; i < run.trace.size(); ++i)
        if (run.trace[i]["ev"].asString() == "reply_ladder" && run.trace[i]["cmd"].asString() == "loadhistorylibraryinfo")
            library = static_cast<long>(i);
    ASSERT_GE(sync, 0);
    ASSERT_GT(library, sync);
    EXPECT_EQ(run.events("history_library_shown").size(), 2u) << "the library view built afresh";
}

}  // namespace
