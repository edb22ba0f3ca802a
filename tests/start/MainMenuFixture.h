#pragma once
// The main menu's tests on the start scene's fixture (game data, popups, a scripted wire): the
// sample frame and middle layouts, a string table whose values are their keys, a player who owns a
// card, and scene 3 built and run as the game does.

#include <string>

#include "StartFixture.h"
#include "game/zq/data/ZQUserGameData.h"

class DefaultDialog;
class ZQMainMenuLayer;

namespace start_test {

class MainMenuTest : public StartTest {
 protected:
    void SetUp() override;

    // The player owns one card (so the first-card choice does not open).
    void giveCard();
    // Writes a middle layout named name as file (below the writable folder), with attributes added
    // to its root dialog (e.g. backtarget="…").
    void writeScreen(const std::string& file, const std::string& name, const std::string& attributes = "");
    // Scene 3 built and run, then frames until the replies are in; the frame's layer.
    ZQMainMenuLayer* openMenu();
    ZQMainMenuLayer* menu() const { return layer_; }

    // The name of the screen in the frame ("" without one).
    std::string screenName() const;
    // Presses button id of the top bar (51000), the bottom bar (53000) or the current screen.
    void pressTop(int id);
    void pressBottom(int id);
    // Opens the screen of file at once, as a bar would without the gate.
    void showScreen(const std::string& file);
    // The number of requests of cmd sent so far.
    int sent(const std::string& cmd) const;
    // The body of the last request of cmd ("" without one).
    std::string body(const std::string& cmd) const;
    // A press of the current screen carrying tag, as the main menu hands it on, then settled.
    void pressTag(int tag);

    ZQMainMenuLayer* layer_ = nullptr;
};

}  // namespace start_test
