#pragma once
// The small helpers every screen of the game shares: the player's game data, the string table's
// texts, the sound effects by number, the id a button press carries and a child of a given kind
// by its tag. GL thread only, as the screens are.

#include <string>
#include <string_view>

#include "engine/Node.h"

namespace engine {
class Ref;
}
class ZQUserGameData;

namespace screenkit {

// The effects every screen plays: a button's press and an error popup's opening.
constexpr int kButtonSound = 19;
constexpr int kErrorSound = 20;

// The game data of the running game; null when no game context exists.
ZQUserGameData* gameData();

// The string table's value of key. A key the table lacks reads as the empty text (and the
// string table reports it, as every lookup of a missing key does). The reference stays valid
// until the table is loaded again.
const std::string& text(std::string_view key);

// Plays the effect "ZQ/Sound/<number>.mp3" once at full volume; nothing when effects are off or
// the file is missing.
void sound(int number);

// The whole tag of the pressed node, group included; 0 when sender is not a node.
int tagOf(engine::Ref* sender);

// The id a press carries: its tag less its group, the tag's thousands (a button given the tag
// 1000 + id, a list row's 45000 + row and a plain 106 read as id, row and 106); 0 when sender
// is not a node.
int actionOf(engine::Ref* sender);

// node's direct child with tag when it is a T; null when node is null, no child has the tag or
// the child is of another kind. As with childByTag, a const node gives its children unconst.
template <class T>
T* child(const engine::Node* node, int tag) {
    return dynamic_cast<T*>(node ? node->childByTag(tag) : nullptr);
}

// Shows or hides node's direct child with tag; nothing when either is missing.
void showChild(const engine::Node* node, int tag, bool visible);

// The menu item of node's direct child button with tag enabled and white, or disabled and tinted
// (100, 100, 100); nothing when either is missing.
void enableButton(const engine::Node* node, int tag, bool enabled);

// The text of node's direct child label (a UnitTTF) with tag; nothing when either is missing.
void setChildText(const engine::Node* node, int tag, const std::string& text);

}  // namespace screenkit
