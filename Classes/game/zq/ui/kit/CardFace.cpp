#include "game/zq/ui/kit/CardFace.h"

#include <string>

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
        if (StringManager::getStringManager()->getStringByIndex(layout::text(attribute->getElement(), "srcArray"),
                                                               picture, info.element - 1))
            attribute->initWithFile(picture);
    }
    if (auto* rank = tags.rank ? child<BaseSprite>(cell, tags.rank) : nullptr)
        rank->initWithFile(SafeFormat::format("ZQ/Image/ZQ_CardFaceRank_%d.png", int(info.rank)));
}

}  // namespace screenkit
