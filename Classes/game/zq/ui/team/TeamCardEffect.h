#pragma once
// What the result animations of the team screens (combine, evolution) share: a motion of the menu
// effects file, a card's composed picture on one of the motion's child nodes, and the main menu's
// three areas hidden while a result popup covers the window. GL thread only.

#include <string>

#include "game/zq/data/AvatarRecord.h"

namespace engine {
class Node;
}
class DefaultDialog;

namespace TeamCardEffect {

inline constexpr const char* kMotionFile = "ZQ/effect/MenuEffect.xml";

// The motion name of the menu effects, started and stopped at its end (its length in duration),
// loading the file the first time; null when the file or the motion is not there.
engine::Node* start(const std::string& name, float* duration);


// The card's composed picture on the effect's child node (tag 1 under it, made when missing): at
// level, with the card's exp and over-levels, at scale. Nothing for a card without an id.
void showCard(engine::Node* effect, int child, const _ST_AVATAR& card, int level, float scale);

// Shows or hides the main menu's bottom bar, top bar and middle area.
void showMenuAreas(DefaultDialog* mainMenu, bool shown);

}  // namespace TeamCardEffect
