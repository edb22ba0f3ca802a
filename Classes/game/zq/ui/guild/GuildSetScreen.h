#pragma once
// What the guild homework and guild missions screens share as screens: both list a set (tasks or
// missions) in list view 1 with the reset row last, read a row's press the same way, draw the
// reset row, the rewards and the level conditions alike, and ask once to acknowledge another
// member's reset. GL thread only.

#include <string>

#include <json/value.h>

#include "engine/Callback.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine
class DefaultDialog;

namespace guildset {

// The top bar's balance: the player's guild goods ("strMyMaterialText : n"); nothing without a
// guild's data.
void showPlayerGoods();

// The row a press carries: the tag less its list group (45000 or 46000), else less its thousands.
int rowOf(engine::Ref* sender);

// List view 1 shows rows rows, rebuilt, with its own clicks off (the rows' buttons act).
void showRows(int rows);
// The built cell of list view 1's row (list 40000's cell, its child 45000); null when not built.
DefaultDialog* rowCell(int row);

// The reset row: child 54000, images 200 to lastImage and buttons 105 to 108 hidden, then button
// 108 shown carrying row, and the cell's own picture blank.
void drawResetRow(DefaultDialog* cell, int row, int lastImage);
// "[reward] goods:N  contribution:N\n[guild] goods:N" of the string table's names.
std::string rewardsText(int playerGoods, int contribution, int guildGoods);
// Label tag of cell shows text, red (255, 0, 0) when the guild falls short of it, else white.
void showCondition(engine::Node* cell, int tag, const std::string& text, bool falling_short);

// When reply's needKey is 1 (another member reset the set and this player has not acknowledged
// it): the question "%s\n%s" of first (formatted with "wstrInitializePlayerNickName") and second,
// whose yes carries id.
void askAcknowledgement(engine::Node* screen, const engine::MenuCallback& popups, const Json::Value& reply,
                        const char* needKey, const char* first, const char* second, int id);

}  // namespace guildset
