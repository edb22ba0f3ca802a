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
class TiXmlElement;
class ZQUserGameData;
struct _ST_AVATAR;
class BaseSprite;
struct _ST_BAKE_CARD;

namespace screenkit {

// The effects every screen plays: a button's press and an error popup's opening.
constexpr int kButtonSound = 19;
constexpr int kErrorSound = 20;
// The card information popup's.
constexpr int kCardPopupSound = 5037;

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

// Item index of the ':'-separated "targetArray" of the row template of screen's list (its first
// BaseListView's first DefaultDialog): the layout a menu row opens. Empty when the layout has no
// such list or the list has no such item.
std::string listTarget(const TiXmlElement* screen, int index);
// The attribute name of the same row template (a list row's "target": the layout a row opens);
// empty when the layout has no such list or the template no such attribute.
std::string listRowAttribute(const TiXmlElement* screen, const char* name);
// node's direct child label (a UnitTTF) or picture (a BaseSprite) with tag back to its layout
// element's "src"; nothing when either is missing.
void resetChildText(const engine::Node* node, int tag);
void resetChildPicture(const engine::Node* node, int tag);
// A paged list's page row in panel (shown): the previous page's picture 200 and button 105, whose
// menu item gets the tag 0, or the next page's picture 201 and button 106, whose item gets row.
// Nothing for a null panel.
void showPageRow(engine::Node* panel, bool next, int row);
// node's direct child picture with tag shows entry index (from 0) of its element's "srcArray"
// (a ':'-separated list); nothing when either is missing or the list has no such entry.
void showArrayPicture(const engine::Node* node, int tag, int index);

// The card information popup of a party member's card (member: the slot it reports back) over
// owner, with the card's history text, after the card popup's sound (5037); nothing for a slot
// without a card (id below 1) or without a game.
void showMemberCardInfo(engine::Node* owner, const _ST_AVATAR& card, int member);

// node hidden now (its actions stopped), shown after wait seconds (0 below 0), fading in over fade
// seconds (no fade when 0 or less); nothing for null.
void showLater(engine::Node* node, float wait, float fade);
// node blinks for ever: a wait of 0.2 s, a fade out and a fade in of 0.5 s each (its other
// actions stop); nothing for null.
void blink(engine::Node* node);
// A layout picture stretched across: its horizontal scale becomes its layout's "w" (a number; 1
// when absent) times the content scale factor. Nothing for null or a node not built as a picture.
void scaleAcrossByLayoutWidth(engine::Node* node);
// The same in both directions: across by its layout's "w", down by its "h" (each 1 when absent),
// each times the content scale factor.
void scaleByLayoutSize(engine::Node* node);
// What composes card's big picture at level and scale: its id, experience and both over-levels.
_ST_BAKE_CARD bakeCardOf(const _ST_AVATAR& card, int level, float scale);

}  // namespace screenkit
