#pragma once
// What the battle report's tests share: the development servers on loopback (the game server
// answering from the development world, the download server from the built download folder),
// a signed-in player in the game data, a writable folder with the popups the battle opens, a
// string table whose values are their own keys, and a sample battle played as scene 4 on the
// real transport. Frames of 1/60 s run until the transport has handed over every reply.

#include <gtest/gtest.h>
#include <json/value.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "devserver/DevServers.h"
#include "engine/Trace.h"

class PopupDialog;
class ZQBattleLayer;
class ZQUserGameData;

namespace report_test {

class ReportTest : public ::testing::Test {
 protected:
    void SetUp() override;
    void TearDown() override;

    ZQUserGameData& game();
    // The test's string table (each text its key), again after a scene that loads the game's.
    void useTestStrings();
    // Scene 4 playing the sample set-up of map (its map id made the current map); with
    // playerCards its strategy cards are the player's, taken as the game-data set-up takes them.
    ZQBattleLayer* battle(int map = 5, int zone = 1, bool playerCards = false);
    // battle(), then frames until it waits for the first move (or a frame bound).
    ZQBattleLayer* battleWaitingForAMove();
    // Plays the battle until the report has been sent (or a frame bound).
    void playToTheReport(ZQBattleLayer* layer);
    void frames(int n);
    // Frames until the transport is idle, then extra more.
    void settle(int extra = 2);
    PopupDialog* popup() const;
    std::string popupText() const;
    // Presses button 105 (or 106) of the first-floor popup.
    void pressPopup(int button);
    // The game server's log of one command, in order.
    std::vector<devserver::LoggedRequest> logged(const std::string& cmd) const;
    // The trace events of a name so far.
    std::vector<engine::TraceEvent> events(const std::string& name) const;

    int player_ = 0;
    short key_ = 0;
    testing_support::TempFolder folder_{"zq-report"};
    devserver::DevServers servers_;
    std::optional<engine::trace::Capture> capture_;
};

}  // namespace report_test
