#pragma once
// A card's small face in a campaign list cell: the face picture (downloaded, the stand-in
// "ZQ_a0.png" until it is there), the element picture chosen from the element widget's "srcArray"
// list, and the rank picture; optionally tinted grey for a card drawn as not yet available. A
// widget the cell lacks is skipped. GL thread.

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
