#pragma once
// What the shop's screens that spend soul stars share: where their popups open, the message and
// short-balance popups, the way to the soul star purchase screen and the top bar's counters.
// GL thread only, as the screens are.

#include <string>

#include "engine/Callback.h"

namespace engine {
class Node;
}
class BaseCounter;
class DefaultDialog;

namespace shopscreen {

// Popup ids every spending screen shares: close, and leave for the purchase screen.
constexpr int kClose = 105;
constexpr int kToPurchase = 106;
// The top bar's counters.
constexpr int kPremiumCounter = 401;
constexpr int kMoneyCounter = 402;
// The seconds a top-bar counter takes to count to a new balance.
constexpr float kCountSeconds = 0.3f;

// The node a screen's popups open on: the main-menu dialog, else the screen itself.
engine::Node* popupParent(DefaultDialog* mainMenu, engine::Node* screen);

// "ZQDefualtPopup.xml" with text; both its buttons carry kClose, so neither can fall through to
// what the handler does for another id.
void showMessage(engine::Node* parent, const std::string& text, engine::MenuCallback handler, bool errorSound);

// "ZQDefualtPopup2.xml" with "strUseRazideRadeError" and the error sound: its first button
// closes (kClose), its second leads to the purchase screen (kToPurchase).
void showShortBalance(engine::Node* parent, engine::MenuCallback handler);

// Replaces the current screen with the soul star purchase screen, without a parameter.
void openPurchaseScreen(DefaultDialog* mainMenu);

// The top bar's counter with tag; null without a main menu, top bar or counter.
BaseCounter* topCounter(DefaultDialog* mainMenu, int tag);
// The counter shows value at once.
void showAtOnce(BaseCounter* counter, int value);
// The counter counts from from to to (out of maximum) in format over kCountSeconds.
void countTo(BaseCounter* counter, const char* format, int from, int to, int maximum);

}  // namespace shopscreen
