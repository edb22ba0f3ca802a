/*
 * Turns a drawn record into a composed picture and a card rank into letter pictures. pictureOn
 * supplies the sprite that drawRecord then fills, so a reveal calls them in that order, while
 * showRankLetters works on its own with the popup's children. No state is kept here; results live
 * in the sprites.
 */
#include "game/zq/ui/shop/GambleReveal.h"

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"

using screenkit::gameData;

namespace gamblereveal {

// The picture on a motion child (tag 1 under it, made when missing).
BaseSprite* pictureOn(engine::Node* node) {
    if (!node) return nullptr;
    auto* picture = dynamic_cast<BaseSprite*>(node->childByTag(1));
    // A second call on the same node finds the tag 1 child again, so pictures don't pile up when a
    // motion is replayed.
    if (!picture) {
        picture = UnitSprite::create(nullptr, nullptr);
        if (picture) node->addChild(picture, 0, 1);
    }
    return picture;
}

// A record's composed picture on sprite at scale (character cards at characterScale).
void drawRecord(BaseSprite* sprite, const _ST_AVATAR& record, float scale, float characterScale) {
    ZQUserGameData* game = gameData();
    if (!sprite || !game || record.cardId < 1) return;
    const ZQcardInfoData& cards = *game->getZQcardInfoData();
    switch (ZQcardInfoData::getCardTypebyID(record.cardId)) {
        case ZQcardInfoData::kCardKindMaterial:
        case ZQcardInfoData::kCardKindStrategy: {
            _ST_BAKE_ITEMCARD bake;
            bake.cardId = record.cardId;
            bake.kind = ZQcardInfoData::getCardTypebyID(record.cardId) == ZQcardInfoData::kCardKindMaterial
                            ? _ST_BAKE_ITEMCARD::kMaterial
                            : _ST_BAKE_ITEMCARD::kStrategy;
            bake.scale = scale;
            sprite->initWithDownloadedBakeItemCardFileOrURL(bake);
            break;
        }
        case ZQcardInfoData::kCardKindCharacter: {
            const int level = cards.getCardLevelbyEXP(record.exp, cards.getZQcardInfobyID(record.cardId).levelTable);
            sprite->initWithDownloadedBakeCardFileOrURL(screenkit::bakeCardOf(record, level, characterScale));
            break;
        }
        // An item record reuses the card fields: uniqueNumber is the gift kind and exp the amount.
        // A record with uniqueNumber 5 and exp 300 therefore draws gift kind 5 with count 300, not
        // a card with 300 experience.
        case ZQcardInfoData::kCardKindShopItem: {
            _ST_BAKE_SHOP_ITEMCARD bake;
            bake.giftType = static_cast<std::int32_t>(record.uniqueNumber);
            bake.count = record.exp;
            bake.scale = scale;
            sprite->initWithDownloadedBakeShopItemCardFile(bake);
            break;
        }
        // A card of another kind leaves the sprite's earlier picture in place.
        default:
            break;
    }
}

RankLetters showRankLetters(PopupDialog* popup, int rank) {
    RankLetters letters;
    const std::string& label = ZQcardInfoData::getCardRank(rank);
    const std::string& locale = screenkit::text("Locale");
    auto* text = screenkit::child<BaseSprite>(popup, 202);
    auto* mark = screenkit::child<BaseSprite>(popup, 203);
    // "SS" must be tested first; the general branch would split it into an "S" letter plus an "S"
    // mark.
    if (label == "SS") {
        if (text) text->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_EFF_Gain_SS_Text.png", locale));
    } else if (!label.empty()) {
        if (text) text->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_EFF_Gain_%c_Text.png", locale, label[0]));
        if (label.size() > 1 && mark) {
            mark->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_EFF_Gain_Mark_%c.png", locale, label[1]));
            // Set only when a mark picture was loaded, so a null mark tells the caller that 203 is
            // unused.
            letters.mark = mark;
        }
    }
    letters.text = text;
    return letters;
}

}  // namespace gamblereveal
