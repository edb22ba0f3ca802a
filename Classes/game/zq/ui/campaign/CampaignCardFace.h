#pragma once
// A card's small face in a campaign list cell as the screen kit draws it (kit/CardFace.h: the
// face picture, the element picture from the widget's "srcArray", the rank picture), each shown
// and optionally tinted grey for a card drawn as not yet available. A widget the cell lacks is
// skipped. GL thread.

namespace engine {
class Node;
}

class CampaignCardFace {
 public:
    struct Tags {
        int face = 200;
        int element = 201;
        int rank = 202;
    };

    // Draws card cardId into cell's widgets of tags; grey tints the three (100, 100, 100). False
    // (nothing drawn) when the card table does not know the card.
    static bool draw(engine::Node* cell, int cardId, const Tags& tags, bool grey);
};
