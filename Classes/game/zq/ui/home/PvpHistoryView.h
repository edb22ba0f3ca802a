#pragma once
// How a PVP history entry is drawn, wherever it is listed (the home screen's history popup, the
// PVP record list): its row and its detail popup. GL thread only.

#include <string>

#include "uicontrol/TargetingSprite.h"

class DefaultDialog;
class PopupDialog;
struct _ST_PVP_HISTORY;

namespace pvphistoryview {

// Whether socialId is one of the player's friends in the game (whose picture shows even when not
// open); false without a game.
bool knownFriend(const std::string& socialId);

// Row row of entry in cell: its buttons 105 to 108 carry the row, the outcome's button alone
// shown; nickname 300, lowest and highest attack 309 and 310; the card frame 1000 with its touch
// area 202 (0.4 s, reporting to touch), face 200, element 201 and rank 203; the kind icon 204 or
// 205; the age 306 ("dtToday", "dtDayBefore"; nothing for a date not in the past); the picture 202.
void showRow(DefaultDialog* cell, const _ST_PVP_HISTORY& entry, int row, const TargetingCallback& touch);

// The detail popup's texts and marks: a single combat's money 302 and description 300, a
// tournament's material (group 1000) and description; the closing line 301; won 200, lost 201.
void showDetail(PopupDialog* popup, const _ST_PVP_HISTORY& entry);

}  // namespace pvphistoryview
