#include "game/zq/ui/kit/CardPicker.h"

#include "engine/Trace.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/ListItemPress.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/ZQPoupupCardInfo.h"

namespace screenkit {

int CardPicker::rowsFor(std::size_t cards) {
    return static_cast<int>((cards + kColumns - 1) / kColumns);
}

void CardPicker::markCell(DefaultDialog* cell, bool inDeck, bool chosen) {
    if (!cell) return;
    if (engine::Node* mark = cell->childByTag(kInDeckMark)) mark->setVisible(inDeck);
    if (engine::Node* mark = cell->childByTag(kChosenMark)) mark->setVisible(chosen);
}

CardPicker::Press CardPicker::pressOf(engine::Ref* sender) {
    // Only the list routing gives a press a record (its menu item's user data, for the call).
    auto* node = dynamic_cast<engine::Node*>(sender);
    const auto* record = node ? static_cast<const ListItemPress*>(node->userData()) : nullptr;
    Press press;
    if (!record || record->base != LISTITEMDLG) return press;
    press.touch = record->longTouch ? Touch::LongTouch : Touch::Tap;
    press.index = node->tag() - record->base;
    return press;
}

bool CardPicker::isSortButton(engine::Ref* sender) {
    return tagOf(sender) / 1000 * 1000 == kSortGroup;
}

ZQPoupupCardInfo* CardPicker::openCardPopup(engine::Node* screen) {
    sound(kCardPopupSound);
    return LayoutManager::getLayoutManager()->createZQPoupupAvatarCardInfoDialog(screen, screen);
}

PopupDialog* CardPicker::openSortPopup(engine::Node* screen) {
    ZQUserGameData* game = gameData();
    if (!game) return nullptr;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    return openSortPopup(screen, engine::MenuCallback(cards, &ZQcardInfoData::menuSortPopupCallback));
}

PopupDialog* CardPicker::openSortPopup(engine::Node* screen, const engine::MenuCallback& handler) {
    ZQUserGameData* game = gameData();
    if (!game) return nullptr;
    PopupDialog* popup = openPopup(screen, PopupDescription(kSortPopup).withHandler(handler));
    game->getZQcardInfoData()->updateSortPopupDlg();
    return popup;
}

ZQPoupupCardInfo* CardPicker::showCardInfo(engine::Node* screen, const _ST_AVATAR& card, engine::Node* source,
                                            bool showBonuses) {
    ZQPoupupCardInfo* popup = openCardPopup(screen);
    ZQUserGameData* game = gameData();
    if (!popup || !game) return popup;
    popup->initWithCardInfo(card.cardId, card.exp, card.overLevel, card.overSkill, 1, showBonuses, false, 0, nullptr);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    popup->setData(0, ZQPoupupCardInfo::TouchReport(layouts, &LayoutManager::callBackCardInfoPopup), source);
    if (auto* history = child<UnitTTF>(popup, 300))
        history->initWithString(game->getZQcardInfoData()->getwstrCardHistorybyID(card.cardId));
    engine::trace::emit("card_info_shown", {{"card", card.cardId}, {"exp", card.exp}});
    return popup;
}

ZQPoupupCardInfo* CardPicker::showItemCardInfo(engine::Node* screen, int cardId, int kind, engine::Node* source,
                                                bool infoBox) {
    sound(kCardPopupSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    ZQPoupupCardInfo* popup = layouts->createZQPoupupCardInfoDialog(screen, screen, kItemCardPopup);
    ZQUserGameData* game = gameData();
    if (!popup || !game) return popup;
    if (infoBox)
        if (auto* box = child<BaseSprite>(popup, 200)) box->initWithFile(kItemInfoBox);
    popup->initWithItemCardInfo(cardId, kind, 1.0f);
    popup->setData(0, ZQPoupupCardInfo::TouchReport(layouts, &LayoutManager::callBackCardInfoPopup), source);
    const ZQTheOtherCardData& tables = *game->getZQTheOtherCardData();
    int script = 0;
    switch (kind) {
        case _ST_BAKE_ITEMCARD::kStrategy: script = tables.getZQSecretPlanCardInfobyID(cardId).scriptId; break;
        case _ST_BAKE_ITEMCARD::kTreasure: script = tables.getZQTreasureCardInfobyID(cardId).scriptId; break;
        default: script = tables.getZQMaterialCardInfobyID(cardId).scriptId; break;
    }
    if (auto* history = child<UnitTTF>(popup, 300)) history->initWithString(tables.getZQCardScriptbyID(script).history);
    engine::trace::emit("item_card_info_shown", {{"card", cardId}, {"kind", kind}});
    return popup;
}

}  // namespace screenkit
