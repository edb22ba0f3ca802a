/*
 * Draws a card catalogue by joining two sources: the sorted card list gives the cells and their
 * order, and the player's collection map decides which of them are filled in. updateCellData()
 * raises the met mark on a cell, and ShowCardInfo() reads that mark back instead of searching the
 * collection again, so a cell has to be drawn before it can answer a press. Without game data the
 * count is 0 and cells are left alone.
 */
#include "game/zq/ui/team/ZQTeamTableCardMiddleDialog.h"

#include "engine/Trace.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"

using screenkit::gameData;

namespace {

// The card id of catalogue entry index; 0 past the end.
int cardIdAt(int index) {
    // Missing game data or a negative index gives 0 too, which updateCellData() rejects as no
    // card.
    ZQUserGameData* game = gameData();
    if (!game || index < 0) return 0;
    const std::vector<_ST_SORT_CARD>& cards = game->getZQcardInfoData()->getSortCardList();
    return static_cast<std::size_t>(index) < cards.size() ? cards[static_cast<std::size_t>(index)].cardId : 0;
}

}  // namespace

ZQTeamTableCardMiddleDialog::ZQTeamTableCardMiddleDialog(MiddleDialogArgs&& args)
    : TeamGridScreen(std::move(args), true, true) {
    // Called from this body because a virtual call made during base construction would not reach
    // this class's entryCount().
    setRows();
}

DefaultDialog* ZQTeamTableCardMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamTableCardMiddleDialog(std::move(args)));
}

std::size_t ZQTeamTableCardMiddleDialog::entryCount() const {
    ZQUserGameData* game = gameData();
    return game ? game->getZQcardInfoData()->getSortCardList().size() : 0;
}

void ZQTeamTableCardMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiAvatarCardTable"));
    updateRemoteDlg();
    ZQUserGameData* game = gameData();
    const std::size_t met = game ? game->getZQUserCommonData()->GetmapCollection().size() : 0;
    engine::trace::emit("card_table_screen", {{"entries", static_cast<std::int64_t>(entryCount())},
                                              {"met", static_cast<std::int64_t>(met)}});
}

void ZQTeamTableCardMiddleDialog::updateRemoteDlg() {
    ZQUserGameData* game = gameData();
    if (game)
        screenkit::showTopBarCount(static_cast<int>(entryCount()), game->getZQUserCommonData()->GetCardSlotMax());
}

void ZQTeamTableCardMiddleDialog::updateCellData(DefaultDialog* cell, int index) {
    ZQUserGameData* game = gameData();
    const int cardId = cardIdAt(index);
    if (!cell || !game || cardId <= 0) return;
    screenkit::showChild(cell, kChosenMark, false);
    // The map is held by value, so the iterator found below points into this local and stays valid
    // to the end of the call.
    const ZQUserCommonData::CollectionMap collection = game->getZQUserCommonData()->GetmapCollection();
    auto met = collection.find(cardId);
    if (met == collection.end()) return;
    _ST_AVATAR card;
    // Only the id is filled in: the cell stands for a card of the catalogue, not for a copy the
    // player owns.
    card.cardId = cardId;
    LayoutManager::getLayoutManager()->setCardMini(cell, card, true);
    if (met->second.kind == _ST_COLLECTION::kSeen) cell->setColor(engine::Color3B(100, 100, 100));
    screenkit::showChild(cell, kMetMark, true);
}

void ZQTeamTableCardMiddleDialog::ShowCardInfo(int index) {
    DefaultDialog* cell = cellOf(index);
    engine::Node* met = cell ? cell->childByTag(kMetMark) : nullptr;
    // A missing cell, a missing mark and a hidden mark all mean the same here: nothing opens.
    if (!met || !met->isVisible()) return;
    _ST_AVATAR card;
    card.cardId = cardIdAt(index);
    screenkit::CardPicker::showCardInfo(popupParent(), card, cell->childByTag(200), false);
}
