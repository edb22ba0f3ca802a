/*
 * Translates between a flat card index and the list's rows and cells, sorts presses into taps and
 * long touches, and opens the sort and card popups. The index arithmetic in drawRow, cellOf and
 * rowsFor has to agree, as all three rest on the same column count. No state is held here: cards
 * are read from the game data's sorted list at each call, so an index means the same card only
 * while that list is unchanged. The info popups are opened first, then filled, then given their
 * touch handler and source node.
 */
#include "game/zq/ui/kit/CardPicker.h"

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/ListItemPress.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/ZQPoupupCardInfo.h"

namespace screenkit {

int CardPicker::rowsFor(std::size_t cards) {
    // Rounds up without floating point: 0 cards give 0 rows, 4 give (4 + 3) / 4 = 1, and 5 give (5
    // + 3) / 4 = 2.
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
    // The cast is unchecked, so this relies on no other sender arriving with user data of a
    // different type.
    const auto* record = node ? static_cast<const ListItemPress*>(node->userData()) : nullptr;
    Press press;
    // Leaves the default Press, with Touch::None and index -1, which routeCellPress reports as not
    // a cell press.
    if (!record || record->base != LISTITEMDLG) return press;
    press.touch = record->longTouch ? Touch::LongTouch : Touch::Tap;
    // The item's tag is the list's base plus the card's index, so a tag of base + 6 yields card 6.
    press.index = node->tag() - record->base;
    return press;
}

bool CardPicker::routeCellPress(engine::Ref* sender, const std::function<void(int)>& tap,
                                const std::function<void(int)>& longTouch) {
    const Press press = pressOf(sender);
    if (press.touch == Touch::None) return false;
    const std::function<void(int)>& handle = press.touch == Touch::LongTouch ? longTouch : tap;
    // An empty handler still counts as handled: the caller gets true and does not go on to treat
    // the press as a button.
    if (handle) handle(press.index);
    return true;
}

bool CardPicker::isSortButton(engine::Ref* sender) {
    // Integer division drops the last three digits, so a tag of 47012 becomes 47000 and matches,
    // while 48000 does not.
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
    // Comes after the popup is opened, because the marks for the current sort are drawn on that
    // popup.
    game->getZQcardInfoData()->updateSortPopupDlg();
    return popup;
}

const _ST_SORT_CARD* CardPicker::cardAt(int index) {
    ZQUserGameData* game = gameData();
    if (!game || index < 0) return nullptr;
    const std::vector<_ST_SORT_CARD>& list = game->getZQcardInfoData()->getSortCardList();
    // The pointer goes into the sorted list's own storage, so use it at once and do not keep it
    // past a change to that list.
    return static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

DefaultDialog* CardPicker::cellOf(int index) {
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    CCListView* view = list ? list->getListView() : nullptr;
    if (!view || index < 0) return nullptr;
    // Reverses drawRow's numbering: index 6 is in row 6 / 4 = 1 and column 6 % 4 = 2, so its cell
    // is child (2 + 1) * 1000 = 3000.
    CCListViewCell* row = view->cellAtRow(static_cast<unsigned>(index / kColumns));
    engine::Node* cell = row ? row->childByTag(LISTITEMDLG) : nullptr;
    return child<DefaultDialog>(cell, (index % kColumns + 1) * kCellStep);
}

void CardPicker::drawRow(DefaultDialog* row, int rowIndex, const std::function<void(DefaultDialog*, int)>& draw) {
    GameContext::getCtx()->purgeCachedData(rowIndex);
    if (!row) return;
    for (int column = 0; column < kColumns; ++column) {
        auto* cell = child<DefaultDialog>(row, (column + 1) * kCellStep);
        if (!cell) continue;
        // Row 2, column 1 gives 2 * 4 + 1 = 9, the same index that cellOf takes apart again.
        const int index = rowIndex * kColumns + column;
        // Cells past the end are hidden explicitly, since a row drawn earlier may still show old
        // cards. With 5 cards, row 1 shows index 4 and hides 5 to 7.
        cell->setVisible(cardAt(index) != nullptr);
        if (cardAt(index) && draw) draw(cell, index);
    }
}

void CardPicker::showCardCount(DefaultDialog* mainMenu) {
    ZQUserGameData* game = gameData();
    engine::Node* top = mainMenu ? mainMenu->childByTag(DEFAULTDLG_TOP) : nullptr;
    engine::Node* title = top ? top->childByTag(DEFAULTDLG1) : nullptr;
    engine::Node* remote = title ? title->childByTag(REMOTEDLG) : nullptr;
    if (!game) return;
    const int shown = static_cast<int>(game->getZQcardInfoData()->getSortCardList().size());
    const int capacity = game->getZQUserCommonData()->GetCardSlotMax();
    if (auto* label = child<UnitTTF>(remote, 300)) {
        label->setString(SafeFormat::format("%d/%d", shown, capacity));
        // A full box already turns red: 100 of 100 fails the strict comparison, 99 of 100 passes
        // it.
        label->setColor(shown < capacity ? engine::Color3B(255, 255, 255) : engine::Color3B(255, 0, 0));
    }
}

ZQPoupupCardInfo* CardPicker::showCardInfo(engine::Node* screen, const _ST_AVATAR& card, engine::Node* source,
                                            bool showBonuses) {
    ZQPoupupCardInfo* popup = openCardPopup(screen);
    ZQUserGameData* game = gameData();
    // Without game data the popup is returned open but unfilled, so a non-null result does not
    // prove that it shows the card.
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
    // The text takes two lookups: the table for the card's kind gives a script id, and the script
    // record gives the history text. A kind other than strategy or treasure is looked up as a
    // material card.
    switch (kind) {
        case _ST_BAKE_ITEMCARD::kStrategy: script = tables.getZQSecretPlanCardInfobyID(cardId).scriptId; break;
        case _ST_BAKE_ITEMCARD::kTreasure: script = tables.getZQTreasureCardInfobyID(cardId).scriptId; break;
        default: script = tables.getZQMaterialCardInfobyID(cardId).scriptId; break;
    }
    if (auto* history = child<UnitTTF>(popup, 300)) history->initWithString(tables.getZQCardScriptbyID(script).history);
    engine::trace::emit("item_card_info_shown", {{"card", cardId}, {"kind", kind}});
    return popup;
}

// Experience and over-levels matter only to the character popup. The item popups get the id alone,
// and showBonuses has no effect on them.
ZQPoupupCardInfo* CardPicker::showCardInfoByKind(engine::Node* screen, const _ST_AVATAR& card, engine::Node* source,
                                                  bool showBonuses) {
    if (card.cardId < 1) return nullptr;
    switch (ZQcardInfoData::getCardTypebyID(card.cardId)) {
        case ZQcardInfoData::kCardKindCharacter:
            return showCardInfo(screen, card, source, showBonuses);
        case ZQcardInfoData::kCardKindStrategy:
            return showItemCardInfo(screen, card.cardId, _ST_BAKE_ITEMCARD::kStrategy, source, true);
        case ZQcardInfoData::kCardKindMaterial:
            return showItemCardInfo(screen, card.cardId, _ST_BAKE_ITEMCARD::kMaterial, source, false);
        default:
            return nullptr;
    }
}

ZQPoupupCardInfo* CardPicker::showShopItemCardInfo(engine::Node* screen, int giftType, int count,
                                                    engine::Node* source) {
    sound(kCardPopupSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    ZQPoupupCardInfo* popup = layouts->createZQPoupupCardInfoDialog(screen, screen, kShopItemCardPopup);
    if (!popup) return popup;
    // The type and the amount are all this picture needs, so unlike the other info popups it does
    // not depend on game data being present.
    _ST_BAKE_SHOP_ITEMCARD bake;
    bake.giftType = giftType;
    bake.count = count;
    popup->initWithShopItemCardInfo(bake);
    popup->setData(0, ZQPoupupCardInfo::TouchReport(layouts, &LayoutManager::callBackCardInfoPopup), source);
    engine::trace::emit("shop_item_card_info_shown", {{"gift_type", giftType}, {"count", count}});
    return popup;
}

}  // namespace screenkit
