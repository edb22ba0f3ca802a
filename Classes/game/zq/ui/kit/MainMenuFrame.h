#pragma once
// What screens do to the main menu's frame around them.
//
// A screen that takes the whole screen (a story, an achievement talk):
// on entry the top bar 51000 and the bottom bar 53000 go and the notice line stops; on leaving both
// bars come back, the notice line slides again and the root's background 200 shows the menu's own
// picture. Missing bars, lines or backgrounds are skipped. GL thread only.

#include <string>

#include "engine/Geometry.h"

namespace screenkit {

constexpr const char* kMainMenuBackground = "ZQ/Image/ZQ_MainMenu_BG.png";

void enterFullScreen();
void leaveFullScreen();
// Only the two bars, shown or hidden (the notice line and the background stay as they are).
void showBars(bool shown);

// The screen's line in the bottom bar's notice line (301); false when the main menu has none.
bool showNotice(const std::string& text);

// The balance a screen shows in the top bar (label 300 of 47000, under child 1000 of the top bar
// 51000), set from the screen's updateRemoteDlg; false when the main menu has no such label.
bool showTopBarBalance(const std::string& text);
// The same in colour (a balance at its limit shows red).
bool showTopBarBalance(const std::string& text, const engine::Color3B& colour);

// Another label (tag) beside it in the same panel; false when the main menu has no such label.
bool showTopBarLabel(int tag, const std::string& text);

// The same label as "count/capacity" of a screen's holdings: white while the count is below the
// capacity, red (255, 0, 0) at or above it; false when the main menu has no such label.
bool showTopBarCount(int count, int capacity);

// The top bar's money counter 402 counts from one amount to another; false without the counter.
bool countTopBarMoney(int from, int to);
// The same for the premium-currency counter 401.
bool countTopBarPremium(int from, int to);

}  // namespace screenkit
