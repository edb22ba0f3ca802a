/*
 * Shows the shared sorted card list in a grid and marks the cards that are new since the last
 * visit. The visit time is read once in the constructor and held in m_llLastVisit, which both the
 * marks and the traced count use. The destructor stores the new visit, so the next time the screen
 * is built it starts from there. Cell index i stands for entry i of the sorted list.
 */
#include "game/zq/ui/team/ZQTeamSlotCardMiddleDialog.h"

#include "engine/Trace.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"

using screenkit::gameData;

ZQTeamSlotCardMiddleDialog::ZQTeamSlotCardMiddleDialog(MiddleDialogArgs&& args)
    : TeamGridScreen(std::move(args), true, true) {
    // Read before setRows, so that a cell filled from then on compares against the stored visit
    // and not the initial 0.
    if (ZQUserGameData* game = gameData()) m_llLastVisit = game->GetLastSoulSlotVisit();
    setRows();
}

// Saving happens on destruction, so it covers every way the screen is closed, and the marks of the
// open screen are not affected by it.
ZQTeamSlotCardMiddleDialog::~ZQTeamSlotCardMiddleDialog() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    game->SaveSoulSlotVisit();
    // Reads the time back after the save; m_llLastVisit still holds the earlier visit.
    engine::trace::emit("card_slot_visit_saved", {{"last_visit", game->GetLastSoulSlotVisit()}});
    // The bottom bar's new-card count follows (when the main menu is there).
    ZQUserGameData::updateMainMenuBottmLayer();
}

DefaultDialog* ZQTeamSlotCardMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamSlotCardMiddleDialog(std::move(args)));
}

std::size_t ZQTeamSlotCardMiddleDialog::entryCount() const {
    ZQUserGameData* game = gameData();
    return game ? game->getZQcardInfoData()->getSortCardList().size() : 0;
}

void ZQTeamSlotCardMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiAvatarCardSlot"));
    updateRemoteDlg();
    ZQUserGameData* game = gameData();
    // Uses the same test as the mark in updateCellData, so the traced number agrees with the marks
    // over the whole list.
    int fresh = 0;
    if (game)
        for (const _ST_SORT_CARD& card : game->getZQcardInfoData()->getSortCardList())
            if (game->IsNewCardSince(card.cardId, m_llLastVisit)) ++fresh;
    engine::trace::emit("card_slot_screen", {{"cards", static_cast<std::int64_t>(entryCount())},
                                             {"new", fresh},
                                             {"last_visit", m_llLastVisit}});
}

void ZQTeamSlotCardMiddleDialog::updateRemoteDlg() {
    ZQUserGameData* game = gameData();
    if (game)
        screenkit::showTopBarCount(static_cast<int>(entryCount()), game->getZQUserCommonData()->GetCardSlotMax());
}

void ZQTeamSlotCardMiddleDialog::updateCellData(DefaultDialog* cell, int index) {
    ZQUserGameData* game = gameData();
    if (!cell || !game || index < 0) return;
    const std::vector<_ST_SORT_CARD>& cards = game->getZQcardInfoData()->getSortCardList();
    // With five cards the valid indexes are 0 to 4; index 5 is refused here, which covers a grid
    // with more cells than cards.
    if (static_cast<std::size_t>(index) >= cards.size()) return;
    const _ST_AVATAR& card = cards[static_cast<std::size_t>(index)];
    if (card.cardId > 0) LayoutManager::getLayoutManager()->setCardMini(cell, card, true);
    // Set to shown or hidden on each call, so a cell filled again for another card does not keep
    // the mark of the one before.
    screenkit::showChild(cell, kNewMark, game->IsNewCardSince(card.cardId, m_llLastVisit));
    screenkit::showChild(cell, kChosenMark, false);
}

void ZQTeamSlotCardMiddleDialog::ShowCardInfo(int index) {
    ZQUserGameData* game = gameData();
    if (!game || index < 0) return;
    const std::vector<_ST_SORT_CARD>& cards = game->getZQcardInfoData()->getSortCardList();
    // Checked again here because the list is shared and the index comes from the caller.
    if (static_cast<std::size_t>(index) >= cards.size()) return;
    DefaultDialog* cell = cellOf(index);
    screenkit::CardPicker::showCardInfo(popupParent(), cards[static_cast<std::size_t>(index)],
                                        cell ? cell->childByTag(200) : nullptr);
}
