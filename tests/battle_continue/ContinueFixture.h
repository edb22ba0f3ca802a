#pragma once
// A lost battle against the development servers: the built sample assets (layouts, popups,
// strings) under a fresh writable folder, a signed-in player of the development world with the
// game data the battle reads, the real transport to the in-process servers, the real Java event
// sender recorded (the store platform answers 2, Google Play), and scene 4 playing a battle that
// one strong enemy wins. Frames run at 1/60 s and wait for the transport's replies.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/JavaRecorder.h"
#include "common/TempFolder.h"
#include "devserver/DevServers.h"
#include "engine/Trace.h"
#include "game/zq/ui/battle/core/BattleSetup.h"

class PopupDialog;
class ZQBattleLayer;
class ZQUserGameData;

namespace continue_test {

// The player of the development world the tests sign in.
constexpr int kPlayer = 10001;
// Its "slSoulCount" in the development world, and the continue price the world charges.
constexpr int kStartBalance = 120;
constexpr int kPrice = 5;

// Four members against one enemy that wins in a few turns (zone 1 unless changed).
BattleSetup losingSetup(int zone = 1);

class ContinueTest : public ::testing::Test {
 protected:
    void SetUp() override;
    void TearDown() override;

    // Scene 4 playing setup, then frames (with moves) until the continue popup is asked for.
    ZQBattleLayer* loseBattle(const BattleSetup& setup = losingSetup());
    ZQUserGameData& game();
    devserver::DevServers& servers() { return servers_; }
    devserver::FaultTable& faults();
    // Frames until the transport is idle, then n more.
    void settle(int frames = 2);
    void frames(int n, float dt = 1.0f / 60);
    PopupDialog* popup() const;
    // The layout file of the popup on the first floor ("" without one).
    std::string popupLayout() const;
    std::string popupText(int tag = 300) const;
    // Presses the first-floor popup's button (its menu item, with the tag it carries), then
    // settles.
    void pressPopup(int button);
    // The cmd of every request the game server logged so far, in order.
    std::vector<std::string> commands();
    std::vector<devserver::LoggedRequest> requests(const std::string& cmd);
    std::vector<engine::TraceEvent> events(const std::string& name) const;

    testing_support::TempFolder folder_{"zq-continue"};
    testing_support::JavaRecorder java_;
    devserver::DevServers servers_;
    std::optional<engine::trace::Capture> capture_;
    ZQBattleLayer* layer_ = nullptr;
};

}  // namespace continue_test
