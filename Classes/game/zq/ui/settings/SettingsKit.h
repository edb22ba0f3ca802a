#pragma once
// What the settings screens share: the web view popup on a community link, its close, the node
// their popups open on (the main menu's root dialog) and the on/off button pairs.
//
// The web view popup's one button closes the platform's web view as well as the popup: left open,
// the platform's view would stay over the game. GL thread only.

#include "engine/Callback.h"

namespace engine {
class Node;
}
class PopupDialog;

namespace settings {

constexpr int kPopupClose = 105;
constexpr int kPopupCloseWebView = 108;

// The node the settings screens open their popups on: the main menu's root, or screen itself when
// the main menu has none (a layout shown alone).
engine::Node* popupParent(engine::Node* screen);

// The web view popup on the first floor showing community link link, its button sending
// kPopupCloseWebView to handler; null (nothing opens) when the link table has no address for it.
PopupDialog* openWebPopup(engine::Node* screen, int link, bool loading, const engine::MenuCallback& handler);

// A press of a settings popup: kPopupClose closes the top popup, kPopupCloseWebView closes the
// platform's web view and then the popup. True when id was one of the two.
bool closePopup(engine::Node* screen, int id);

// Enables or disables the menu item of node's direct child button; nothing when either is missing.
void enableButton(const engine::Node* node, int button, bool enabled);

// An on/off pair: the "on" button can be pressed exactly while the setting is off, the "off"
// button while it is on, so only the button that changes the setting takes a press.
void showSwitch(const engine::Node* node, int onButton, int offButton, bool on);

}  // namespace settings
