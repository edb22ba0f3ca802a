#pragma once
// The pieces of the card draw's reveal that every reveal shares (the shop's draw results, the
// guild trade house's barter): a drawn record's picture on a motion child, composed by the
// record's card kind, and the rank letters of "ZQGambleEffectPopup.xml" (202 the letter, 203 the
// second letter's mark). GL thread only, as the game's data is.

namespace engine {
class Node;
}
class BaseSprite;
class PopupDialog;
struct _ST_AVATAR;

namespace gamblereveal {

// The picture on a motion child (tag 1 under it, made when missing); null for a null node.
BaseSprite* pictureOn(engine::Node* node);

// A record's composed picture on sprite at scale (character cards at characterScale); nothing
// for a null sprite, no game or a record without a card id.
void drawRecord(BaseSprite* sprite, const _ST_AVATAR& record, float scale, float characterScale);

// The rank letters of the card rank index on popup: "SS" its own picture, any other rank its
// first letter on 202 and a second letter's mark on 203. The pictures set (mark null when unused).
struct RankLetters {
    BaseSprite* text = nullptr;
    BaseSprite* mark = nullptr;
};
RankLetters showRankLetters(PopupDialog* popup, int rank);

}  // namespace gamblereveal
