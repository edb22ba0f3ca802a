#pragma once
// What the tutorial's and the feature guide's popups share: the numbered voice clips, the
// full-screen "next" button and the dim layer, and finding widgets by tag without keeping them.
// GL thread only.

#include <string>

namespace engine {
class Node;
}

namespace TutorialPopupSupport {

// "ZQ/Sound/<number>.mp3" (through the checked formatter).
std::string voicePath(int number);
// Plays voice clip number as a sound effect; the sound handle, 0 when nothing plays (number 0 or
// below, effects off, no such file).
unsigned playVoice(int number);
// Stops the clip of handle (nothing for 0).
void stopVoice(unsigned handle);
// The button click every guide button makes.
void playClick();

// Scales node on both axes so that it covers the whole window: the window measured in the node's
// parent's space (through every scale between them, the layout scale included) over the size of
// what the node shows (a button's item picture, else its own picture; 1 point when it has none).
void coverScreen(engine::Node* node);

// The first menu item of a button widget (what a press hands to a menu callback), or null when
// node is no button or has no item.
engine::Node* buttonItem(engine::Node* node);

// Height of a node as shown (content height times vertical scale).
float shownHeight(const engine::Node* node);

}  // namespace TutorialPopupSupport
