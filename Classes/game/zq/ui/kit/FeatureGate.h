#pragma once
// The menu entries that open with the player's progress (the newest open map): whether an entry is
// open, and the answer a locked one gives, the "strMenuLock" popup naming the zone and the map that
// open it. GL thread only.

#include <string>

namespace engine {
class Node;
}
class ZQUserGameData;

namespace screenkit {

enum class FeatureGate {
    TeamChange,      // above map 8
    CardCombine,     // above map 9
    CardEvolution,   // above map 10
    HistoryLibrary,  // above map 120
};

// The map whose clearing opens gate.
int gateMap(FeatureGate gate);

// True when gate is open for game (the game data's own gate); without game data it is open.
bool gateOpen(ZQUserGameData* game, FeatureGate gate);

// "strMenuLock" formatted with the name of the gate map's zone and the map's name (an unknown map
// or zone reads the shared empty record's name).
std::string lockedText(ZQUserGameData& game, FeatureGate gate);

// The locked answer on screen: "ZQDefualtPopup.xml" on the first floor with lockedText; its button
// closes it with the button sound.
void showLocked(engine::Node* screen, FeatureGate gate);

}  // namespace screenkit
