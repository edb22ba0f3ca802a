#pragma once
// Reads one row of "ZQ/data/AvatarInfo.xml" into the card record and its stat block. The card
// table is the largest table read at every start (thousands of rows of about sixty attributes),
// so a row is read in one pass over its attributes instead of one search per field. As with a
// search by name, the first of two attributes of one name counts. GL thread only.

#include <pugixml.hpp>

#include "uicontrol/CardRecords.h"

struct CardRow {
    _ST_ZQ_CARD_INFO info;
    _ST_ZQ_CARD_STATUS status;
};

// The row's card and stat block: absent attributes take their defaults (card id -1; lowest,
// highest, over-level and over-skill levels and the level table 1; everything else 0 or empty);
// the leader skill is the last leader-skill entry of 1 or more; the stat block carries the card
// id and level table of the card.
CardRow readCardRow(pugi::xml_node row);
