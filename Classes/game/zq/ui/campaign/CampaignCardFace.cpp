/*
 * Draws a card's face, element and rank into a cell, then tints and shows those three pictures;
 * when the cell, game data or card is absent it returns false before touching the cell.
 */
#include "game/zq/ui/campaign/CampaignCardFace.h"

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "uicontrol/BaseSprite.h"

bool CampaignCardFace::draw(engine::Node* cell, int cardId, const Tags& tags, bool grey) {
    ZQUserGameData* game = screenkit::gameData();
    if (!cell || !game || cardId <= 0) return false;
    const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(cardId);
    if (info.cardId <= 0) return false;
    screenkit::showCardFace(cell, info, {tags.face, tags.element, tags.rank});
    // White is set explicitly so that a cell drawn grey earlier gets its normal colours back.
    const engine::Color3B tint = grey ? engine::Color3B{100, 100, 100} : engine::Color3B{255, 255, 255};
    for (int tag : {tags.face, tags.element, tags.rank}) {
        if (auto* picture = screenkit::child<BaseSprite>(cell, tag)) {
            picture->setColor(tint);
            picture->setVisible(true);
        }
    }
    return true;
}
