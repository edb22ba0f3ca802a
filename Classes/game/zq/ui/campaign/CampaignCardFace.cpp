#include "game/zq/ui/campaign/CampaignCardFace.h"

#include <string>

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/StringManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"

bool CampaignCardFace::draw(engine::Node* cell, int cardId, const Tags& tags, bool grey) {
    ZQUserGameData* game = screenkit::gameData();
    if (!cell || !game || cardId <= 0) return false;
    const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(cardId);
    if (info.cardId <= 0) return false;
    const engine::Color3B tint = grey ? engine::Color3B{100, 100, 100} : engine::Color3B{255, 255, 255};
    if (auto* face = screenkit::child<BaseSprite>(cell, tags.face)) {
        face->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
        face->setColor(tint);
        face->setVisible(true);
    }
    if (auto* element = screenkit::child<BaseSprite>(cell, tags.element)) {
        std::string picture;
        if (StringManager::getStringManager()->getStringByIndex(layout::text(element->getElement(), "srcArray"),
                                                                picture, info.element - 1))
            element->initWithFile(picture);
        element->setColor(tint);
        element->setVisible(true);
    }
    if (auto* rank = screenkit::child<BaseSprite>(cell, tags.rank)) {
        rank->initWithFile(SafeFormat::format("ZQ/Image/ZQ_CardFaceRank_%d.png", int(info.rank)));
        rank->setColor(tint);
        rank->setVisible(true);
    }
    return true;
}
