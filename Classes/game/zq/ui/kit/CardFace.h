#pragma once
// A card's small face in a list cell or slot, as every screen draws it: the face picture (the
// downloaded face, else fetched from its URL, with the placeholder "ZQ_a0.png" meanwhile), the
// attribute picture picked from the widget's own "srcArray" list by the card's attribute, and the
// rank frame "ZQ/Image/ZQ_CardFaceRank_<rank>.png". GL thread only.

#include "engine/Node.h"

class BaseSprite;
struct _ST_AVATAR;
struct _ST_ZQ_CARD_INFO;

namespace screenkit {

// The tags of the cell's three pictures; 0 leaves that picture alone.
struct CardFaceTags {
    int face = 200;
    int attribute = 201;
    int rank = 0;
};

// Draws the face of info into cell's direct children named by tags; a missing child is skipped.
void showCardFace(const engine::Node* cell, const _ST_ZQ_CARD_INFO& info, CardFaceTags tags);

// A gained card's picture in a result screen's card row: a material or strategy card as its item
// card (scale 0.33), a character card as its big card at the level of its experience (0.25).
// False, drawing nothing, for a null picture, no game or a card of another kind.
bool showGainedCard(BaseSprite* picture, const _ST_AVATAR& card);

}  // namespace screenkit
