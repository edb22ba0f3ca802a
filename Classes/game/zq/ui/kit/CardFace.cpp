/*
 * Dresses sprites that a layout has already built. One function fills a list cell's child pictures
 * from a card's info record, the other gives a single sprite the baked picture that suits a gained
 * card's kind. Nothing is kept between calls.
 */
#include "game/zq/ui/kit/CardFace.h"

#include <string>

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/StringManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/CardRecords.h"
#include "uicontrol/LayoutElement.h"

namespace screenkit {

void showCardFace(const engine::Node* cell, const _ST_ZQ_CARD_INFO& info, CardFaceTags tags) {
    if (!cell) return;
    if (auto* face = tags.face ? child<BaseSprite>(cell, tags.face) : nullptr)
        face->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
    if (auto* attribute = tags.attribute ? child<BaseSprite>(cell, tags.attribute) : nullptr) {
        std::string picture;
        // The list index is one below the card's element, so element 3 asks for index 2. When the
        // lookup fails, the sprite keeps the picture it had.
        if (StringManager::getStringManager()->getStringByIndex(layout::text(attribute->getElement(), "srcArray"),
                                                               picture, info.element - 1))
            attribute->initWithFile(picture);
    }
    if (auto* rank = tags.rank ? child<BaseSprite>(cell, tags.rank) : nullptr)
        rank->initWithFile(SafeFormat::format("ZQ/Image/ZQ_CardFaceRank_%d.png", int(info.rank)));
}

bool showGainedCard(BaseSprite* picture, const _ST_AVATAR& card) {
    ZQUserGameData* data = gameData();
    if (!picture || !data) return false;
    const ZQcardInfoData& info = *data->getZQcardInfoData();
    switch (ZQcardInfoData::getCardTypebyID(card.cardId)) {
        case ZQcardInfoData::kCardKindMaterial:
        case ZQcardInfoData::kCardKindStrategy: {
            _ST_BAKE_ITEMCARD bake;
            bake.cardId = card.cardId;
            bake.kind = ZQcardInfoData::getCardTypebyID(card.cardId) == ZQcardInfoData::kCardKindStrategy
                            ? _ST_BAKE_ITEMCARD::kStrategy
                            : _ST_BAKE_ITEMCARD::kMaterial;
            bake.scale = 0.33f;
            picture->initWithDownloadedBakeItemCardFileOrURL(bake);
            return true;
        }
        case ZQcardInfoData::kCardKindCharacter: {
            // A gained card carries experience rather than a level. The status record found by its
            // id names the level table that turns this experience into the level drawn on the
            // picture.
            const int level = info.getCardLevelbyEXP(card.exp, info.getZQcardStatusbyID(card.cardId).levelTable);
            picture->initWithDownloadedBakeCardFileOrURL(bakeCardOf(card, level, 0.25f));
            return true;
        }
        // The sprite is left untouched, and false lets the caller decide what to do with it.
        default:
            return false;
    }
}

}  // namespace screenkit
