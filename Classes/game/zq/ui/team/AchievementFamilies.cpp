/*
 * Shared steps of the achievement screens, keyed by the family passed in or by a card id. One
 * function turns a family's index into its data object, one walks from a screen's list down to a
 * row's picture node, and one picks the popup a card opens. None of them keeps state between
 * calls.
 */
#include "game/zq/ui/team/AchievementFamilies.h"

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/cclistview/CCListView.h"

namespace achievementfamilies {

ZQAchievementData* dataOf(ZQUserGameData* game, const AchievementFamilyScreens& family) {
    if (!game) return nullptr;
    switch (family.index) {
        case 0: return game->getZQAchievementPairedCardData();
        case 1: return game->getZQAchievementStoryData();
        case 2: return game->getZQAchievementIdiomData();
        case 3: return game->getZQAchievementChronicleData();
        default: return nullptr;
    }
}

engine::Node* requiredCardPicture(const engine::Node* screen, int row) {
    constexpr int kCardList = 40000;
    constexpr int kCell = 45000;
    constexpr int kPicture = 200;
    auto* list = screenkit::child<BaseListView>(screen, kCardList);
    if (!list || row < 0 || !list->getListView()) return nullptr;
    CCListViewCell* cell = list->getListView()->cellAtRow(static_cast<unsigned>(row));
    return screenkit::child<engine::Node>(cell ? cell->childByTag(kCell) : nullptr, kPicture);
}

void showAchievementCard(engine::Node* screen, int id, int count, engine::Node* source) {
    using screenkit::CardPicker;
    const int kind = ZQcardInfoData::getCardTypebyID(id);
    // A count of 1 or more decides before the kind is looked at: id 7 with count 3 opens the shop
    // item popup whatever kind 7 is. With count 0 the id must be positive and of the shop item
    // kind.
    if (count >= 1 || (id >= 1 && kind == ZQcardInfoData::kCardKindShopItem)) {
        CardPicker::showShopItemCardInfo(screen, id, count, source);
        return;
    }
    if (id >= 1 && (kind == ZQcardInfoData::kCardKindCharacter || kind == ZQcardInfoData::kCardKindStrategy ||
                    kind == ZQcardInfoData::kCardKindMaterial)) {
        _ST_AVATAR card;
        card.cardId = id;
        CardPicker::showCardInfoByKind(screen, card, source);
        return;
    }
    // Reached with count 0 and either no id or a kind outside the four handled above: no popup
    // opens.
    screenkit::sound(CardPicker::kCardPopupSound);
}

}  // namespace achievementfamilies
