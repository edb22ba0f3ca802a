#pragma once
// The PVP level-up: what a PVP experience gain that crosses a battle level changes in the
// player's data, and the popup that shows it. Shared by every screen that books PVP experience
// (the PVP result, the treasure result).
//
// A level-up stores the new level's rival maximum, the new PVP experience and the new PVP stamina
// maximum, and refills PVP stamina to that maximum when it is below it; the top bar's stamina
// counter 404 shows "now/maximum". The data are stored whether or not the effect can play, so a
// sample set without the motion never leaves the player on the old level's limits.
//
// The popup: "ZQDummyPopup.xml" on the first floor (-148) of the main menu's root, the effect
// "PVPLevelUpEffect" of "ZQ/effect/MenuEffect.xml" centred above it (the old and new grade in its
// children 1 and 2, the old and new stamina maximum in 3 and 4, the locale's title picture in 6),
// the sound "ZQ/Sound/ZQ_LEVELUP_PVP.mp3"; the popup's button 105 covers the window and its item
// 1105 stays disabled (opacity 200) until the effect has played, so the first touch after it
// reaches the caller's handler, which closes the popup. GL thread only.

#include "engine/Callback.h"

class ZQPlayerData;
class ZQUserCommonData;
struct _ST_ZQ_PLAYER_BATTLE_LEVEL;

namespace engine {
class Node;
}

namespace PvpLevelUp {

constexpr const char* kMotionFile = "ZQ/effect/MenuEffect.xml";
constexpr const char* kEffect = "PVPLevelUpEffect";
constexpr const char* kPopupLayout = "ZQDummyPopup.xml";
constexpr const char* kSound = "ZQ/Sound/ZQ_LEVELUP_PVP.mp3";
// The popup's full-window button and its item.
constexpr int kWindowButton = 105;
constexpr int kWindowItem = 1105;

// Whether PVP experience newExp lies on another battle level than oldExp.
bool levelChanges(const ZQPlayerData& levels, int oldExp, int newExp);

// The data of a level reached with newExp: rival maximum, PVP experience, PVP stamina maximum and
// the refill (only up to the maximum, never down).
void applyLevel(ZQUserCommonData& common, const _ST_ZQ_PLAYER_BATTLE_LEVEL& row, int newExp);

// The PVP level-up of a gain from oldExp to newExp. The same level: nothing, false. Another
// level: its data are applied (applyLevel), the top bar's counter 404 set, and the popup opened
// with the effect; presses of its button go to popupHandler, which closes the popup and goes
// on. owner runs the re-enabling of the button after the effect (nothing reaches a gone owner).
// True when the popup opened and waits for the player; false when there was no level-up or the
// effect or the popup is missing (the data are then applied all the same).
bool showLevelUpEffectPopup(engine::Node* owner, int oldExp, int newExp, const engine::MenuCallback& popupHandler);

}  // namespace PvpLevelUp
