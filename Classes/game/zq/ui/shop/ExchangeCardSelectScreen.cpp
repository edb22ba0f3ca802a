/*
 * Lets the player pick the cards that pay for one material of an exchange. The constructor reads
 * the trade and material selected in the shared exchange info, filters the sorted card list down
 * to the cards that fit, and copies the choice saved earlier. Taps change only that copy,
 * m_vecChosen, after which the marks and the counter are refreshed; confirming writes it back to
 * the trade, while going back drops it. Sorting rebuilds the candidates but keeps the choice. The
 * selected trade and material must stay set while the screen is in use, since trade() and
 * material() look them up anew on each call.
 */
#include "game/zq/ui/shop/ExchangeCardSelectScreen.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ExchangeHouseKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitTTF.h"

using screenkit::CardPicker;
using screenkit::child;
using screenkit::gameData;

namespace {

// Assertions are reported under this name, which differs from the name of this source file. The
// number passed with it tells the places apart: 1 for no selected trade or material, 2 for a
// needed count below 1, 3 for an empty candidate list.
constexpr const char* kAssertFile = "ZQShopExchangeCardSelectMiddleDialog.cpp";
constexpr int kTopButton = 111;
constexpr int kTitle = 1000;
constexpr int kInfoPanel = 2000;
constexpr int kCloseSort = 104;

}  // namespace

ExchangeCardSelectScreen::ExchangeCardSelectScreen(MiddleDialogArgs&& args, int listKind, const char* listLayout,
                                                   int guide)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_nListKind(listKind),
      m_sListLayout(listLayout),
      m_nGuide(guide) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    game->getZQTeamData()->initEnchantData();
    // The sort list is initialised before setCandidates walks it; the other way round the
    // candidates would come from the list's previous state.
    game->getZQcardInfoData()->initExchangeSortCardList();
    const nsExchangeHouse::_MATERIAL* chosenMaterial = material();
    const nsExchangeHouse::_TRADE* chosenTrade = trade();
    if (!chosenMaterial || !chosenTrade) {
        engine::Log::assertion(kAssertFile, "ExchangeCardSelect", 1);
    } else {
        setCandidates();
        // The slot can be used as an index without a further test because material() has already
        // rejected values below 0 and from kMaterials upwards.
        const auto slot = static_cast<std::size_t>(game->getExchangeHouseInfo(m_nListKind)->selectedMaterial);
        m_vecChosen = chosenTrade->selections[slot].uniques;
        // The count is raised to at least 0 before the cast to an unsigned type. A count of -1
        // would otherwise become a huge number that no choice could reach; here it becomes 0.
        m_nNeeded = static_cast<std::size_t>(std::max(0, chosenMaterial->count));
        if (m_nNeeded < 1) engine::Log::assertion(kAssertFile, "ExchangeCardSelect", 2);
    }
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(CardPicker::rowsFor(m_vecCandidates.size()));
    engine::trace::emit("exchange_choice", {{"kind", m_nListKind},
                                            {"candidates", static_cast<std::int64_t>(m_vecCandidates.size())},
                                            {"chosen", static_cast<std::int64_t>(m_vecChosen.size())},
                                            {"needed", static_cast<std::int64_t>(m_nNeeded)}});
}

// Covers the ways out that don't pass through leave(). After leave() it simply writes the same
// fixed values a second time.
ExchangeCardSelectScreen::~ExchangeCardSelectScreen() {
    releaseChoice();
}

void ExchangeCardSelectScreen::releaseChoice() {
    ZQUserGameData* game = gameData();
    nsExchangeHouse::_INFO* info = game ? game->getExchangeHouseInfo(m_nListKind) : nullptr;
    if (!info) return;
    // -1 is the "nothing selected" value that trade() and material() answer with null. refetch is
    // cleared along with it so that the list screen works from the trades already held.
    info->selectedTrade = -1;
    info->selectedMaterial = -1;
    info->refetch = false;
}

engine::Node* ExchangeCardSelectScreen::popupParent() {
    return shopscreen::popupParent(getMainMenuDialog(), this);
}

// Returns a pointer into the shared trades vector, not a copy: writes through it change the trade
// itself, and it must not be kept across anything that changes the vector. With 4 trades the valid
// selections are 0 to 3.
nsExchangeHouse::_TRADE* ExchangeCardSelectScreen::trade() const {
    ZQUserGameData* game = gameData();
    nsExchangeHouse::_INFO* info = game ? game->getExchangeHouseInfo(m_nListKind) : nullptr;
    if (!info || info->selectedTrade < 0 || info->selectedTrade >= static_cast<int>(info->trades.size()))
        return nullptr;
    return &info->trades[static_cast<std::size_t>(info->selectedTrade)];
}

nsExchangeHouse::_MATERIAL* ExchangeCardSelectScreen::material() const {
    ZQUserGameData* game = gameData();
    nsExchangeHouse::_TRADE* chosen = trade();
    if (!chosen) return nullptr;
    // Neither game nor the exchange info is tested again: trade() returned a trade, which it can
    // only do when both exist.
    const int slot = game->getExchangeHouseInfo(m_nListKind)->selectedMaterial;
    if (slot < 0 || slot >= nsExchangeHouse::kMaterials) return nullptr;
    return &chosen->materials[slot];
}

void ExchangeCardSelectScreen::setCandidates() {
    m_vecCandidates.clear();
    ZQUserGameData* game = gameData();
    const nsExchangeHouse::_MATERIAL* chosen = material();
    if (!game || !chosen) return;
    // Walks the sort list, not the material's own candidates, so the result has the player's
    // current sort order. Cards are matched by unique number, which keeps two copies of the same
    // card apart. m_vecChosen isn't touched: a chosen card that a new filter leaves out still
    // counts.
    for (const _ST_SORT_CARD& card : game->getZQcardInfoData()->getSortCardList()) {
        const bool fits = std::any_of(chosen->candidates.begin(), chosen->candidates.end(),
                                      [&](const _ST_SORT_CARD& c) { return c.uniqueNumber == card.uniqueNumber; });
        if (fits) m_vecCandidates.push_back(card);
    }
    if (m_vecCandidates.empty()) engine::Log::assertion(kAssertFile, "_setExchangeCardList", 3);
}

void ExchangeCardSelectScreen::updateData(const std::string&) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiEvolutionSelect", false);
    screenkit::showChild(this, kInfoPanel, true);
    // Points the element's back target at the same list layout that leave() opens, so both ways
    // back end on one screen.
    if (TiXmlElement* element = getElement()) element->SetAttribute("backtarget", m_sListLayout);
    DefaultDialog* mainMenu = getMainMenuDialog();
    engine::Node* top = mainMenu ? mainMenu->childByTag(DEFAULTDLG_TOP) : nullptr;
    screenkit::showChild(top, kTopButton, false);
    screenkit::showChild(this, kTitle, false);
    if (BaseListView* list = layouts->getListView1()) list->setChoiceMode(kChoiceMultiple);
    refreshMarks();
    updateRemoteDlg();
}

void ExchangeCardSelectScreen::updateRemoteDlg() {
    DefaultDialog* mainMenu = getMainMenuDialog();
    engine::Node* top = mainMenu ? mainMenu->childByTag(DEFAULTDLG_TOP) : nullptr;
    engine::Node* title = top ? top->childByTag(DEFAULTDLG1) : nullptr;
    // The counter is a label in the main menu's top bar, not in this dialog, hence the walk down
    // from the main menu with a null test at each step. With 3 needed and 2 chosen it reads "2/3"
    // in red; the third card turns it white.
    if (auto* label = child<UnitTTF>(title ? title->childByTag(REMOTEDLG) : nullptr, 300)) {
        label->setString(SafeFormat::format("%d/%d", static_cast<int>(m_vecChosen.size()), static_cast<int>(m_nNeeded)));
        label->setColor(m_vecChosen.size() < m_nNeeded ? engine::Color3B(255, 0, 0) : engine::Color3B(255, 255, 255));
    }
    // Runs on every refresh of the counter, so the guide is also asked for its next step after
    // each tap and after sorting.
    if (ZQUserGameData* game = gameData())
        game->getZQGuideData()->showGuidePopupNext(
            this, engine::MenuCallback(this, &ExchangeCardSelectScreen::menuCallback), this, m_nGuide);
}

void ExchangeCardSelectScreen::drawListItemCallback(DefaultDialog* cell, int row, int) {
    GameContext::getCtx()->purgeCachedData(row);
    if (!cell) return;
    for (int column = 0; column < CardPicker::kColumns; ++column) {
        // Slot tags start at one kCellStep, not at 0, hence column + 1. The candidate index counts
        // along the rows: with 4 columns, for example, row 2 and column 1 would give 2 * 4 + 1 =
        // 9.
        auto* slot = child<DefaultDialog>(cell, (column + 1) * CardPicker::kCellStep);
        if (!slot) continue;
        const int index = row * CardPicker::kColumns + column;
        const bool shown = index >= 0 && static_cast<std::size_t>(index) < m_vecCandidates.size();
        // Slots past the last candidate are hidden and not just skipped, so a partly filled last
        // row shows no leftover content. updateCellData relies on this range test, as it has none
        // of its own.
        slot->setVisible(shown);
        if (shown) updateCellData(slot, index);
    }
}

void ExchangeCardSelectScreen::updateCellData(DefaultDialog* slot, int index) {
    const _ST_SORT_CARD& card = m_vecCandidates[static_cast<std::size_t>(index)];
    const bool chosen = std::find(m_vecChosen.begin(), m_vecChosen.end(), card.uniqueNumber) != m_vecChosen.end();
    CardPicker::markCell(slot, card.checkAllDeck(), chosen);
    // The marks are set before this return, so a slot whose card number is below 1 still gets its
    // state but no card picture.
    if (card.cardId < 1) return;
    ZQUserGameData* game = gameData();
    const bool enchantTarget = game && game->getZQTeamData()->getSoulEnchantUnique(0) == card.uniqueNumber;
    // The last argument is true only when checkAllDeck() is false and the card isn't the one in
    // enchant slot 0. Without game data the second condition counts as met.
    LayoutManager::getLayoutManager()->setCardMini(slot, card, !card.checkAllDeck() && !enchantTarget);
}

// Updates the marks on cells that exist now, without redrawing the cards. Candidates that have no
// cell are passed over; they get their marks from updateCellData when their row is drawn.
void ExchangeCardSelectScreen::refreshMarks() {
    for (std::size_t index = 0; index < m_vecCandidates.size(); ++index)
        if (DefaultDialog* slot = CardPicker::cellOf(static_cast<int>(index))) {
            const std::int64_t unique = m_vecCandidates[index].uniqueNumber;
            CardPicker::markCell(slot, m_vecCandidates[index].checkAllDeck(),
                                 std::find(m_vecChosen.begin(), m_vecChosen.end(), unique) != m_vecChosen.end());
        }
}

void ExchangeCardSelectScreen::updateRightDataView(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_vecCandidates.size()) return;
    const std::int64_t unique = m_vecCandidates[static_cast<std::size_t>(index)].uniqueNumber;
    // The old vector is moved into toggleChoice and replaced by its result, with the needed number
    // passed along. All cells are marked again, not just the tapped one, so whatever the call
    // changed in the choice becomes visible.
    m_vecChosen = exchangehouse::toggleChoice(std::move(m_vecChosen), unique, m_nNeeded);
    engine::trace::emit("exchange_choice_tapped", {{"card", static_cast<std::int64_t>(unique)},
                                                   {"chosen", static_cast<std::int64_t>(m_vecChosen.size())}});
    refreshMarks();
    updateRemoteDlg();
}

void ExchangeCardSelectScreen::ShowCardInfo(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_vecCandidates.size()) return;
    DefaultDialog* slot = CardPicker::cellOf(index);
    if (!slot) return;
    CardPicker::showCardInfo(popupParent(), m_vecCandidates[static_cast<std::size_t>(index)], slot->childByTag(200));
}

// Replaces the main menu's middle area, which this dialog is part of, so callers return straight
// afterwards and don't touch members again.
void ExchangeCardSelectScreen::leave() {
    // The list screen is built before this one goes: it must find the kept list already.
    releaseChoice();
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(m_sListLayout),
                                        nullptr);
}

void ExchangeCardSelectScreen::menuCallback(engine::Ref* sender) {
    // Presses on cards are handled first and end here: a tap toggles the card, a long touch opens
    // its popup. Only other controls reach the sort and action handling below.
    if (CardPicker::routeCellPress(sender, [this](int index) { updateRightDataView(index); },
                                   [this](int index) { ShowCardInfo(index); }))
        return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    if (CardPicker::isSortButton(sender)) {
        ZQcardInfoData* cards = game->getZQcardInfoData();
        // Clearing first makes the card data's selection equal to m_vecChosen; otherwise cards
        // deselected since the last opening of the sort popup would stay selected there.
        cards->clearSelectCardUniqueList();
        for (std::int64_t unique : m_vecChosen) cards->setSelectCardUnique(unique, true);
        CardPicker::openSortPopup(popupParent(),
                                  engine::MenuCallback(this, &ExchangeCardSelectScreen::menuSortPopupCallback));
        return;
    }
    switch (screenkit::actionOf(sender)) {
        case kConfirm: {
            nsExchangeHouse::_INFO* info = game->getExchangeHouseInfo(m_nListKind);
            nsExchangeHouse::_TRADE* chosenTrade = trade();
            // Too few cards or a trade that is no longer selected both end in the error popup, and
            // the screen stays open with the choice intact. Past this test info is not null,
            // because trade() found a trade in it.
            if (m_vecChosen.size() < m_nNeeded || !chosenTrade) {
                screenkit::openPopup(popupParent(),
                                     screenkit::PopupDescription("ZQDefualtPopup.xml")
                                         .withText(screenkit::text("strExchangeSelectError0"))
                                         .withHandler(engine::MenuCallback(this, &ExchangeCardSelectScreen::menuPopupCallback))
                                         .withErrorSound());
                return;
            }
            // The choice is stored before selectedTrade is reset, since from then on trade()
            // returns null. Until this line the saved selection is unchanged, which is why kBack
            // can leave without undoing anything.
            chosenTrade->selections[static_cast<std::size_t>(info->selectedMaterial)].uniques = m_vecChosen;
            info->selectedTrade = -1;
            engine::trace::emit("exchange_choice_saved", {{"chosen", static_cast<std::int64_t>(m_vecChosen.size())}});
            leave();
            return;
        }
        case kBack:
            leave();
            return;
        default:
            return;
    }
}

void ExchangeCardSelectScreen::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // Only action 105 closes the error popup; other presses just make the button sound.
    if (screenkit::actionOf(sender) == 105) LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
}

void ExchangeCardSelectScreen::menuSortPopupCallback(engine::Ref* sender) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    if (screenkit::actionOf(sender) != kCloseSort) {
        // The sort kinds and the filters are the card data's own.
        cards->menuSortPopupCallback(sender);
        return;
    }
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // While the list isn't in its waiting state the press is dropped before anything changes. The
    // sort popup stays open, so the player can press close again.
    if (BaseListView* list = layouts->getListView1(); list && !list->getIsListViewStateWatting()) return;
    layouts->removePriorityPopupDialog(popupParent());
    // Each step needs the one before it: the sorted list feeds the candidates, their number gives
    // the rows, and the reset list draws from both. Cell indices refer to positions in
    // m_vecCandidates, so old cells must not outlive the new order.
    cards->updateSortCardList();
    setCandidates();
    layouts->setListItemRowNumofListview1(CardPicker::rowsFor(m_vecCandidates.size()));
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
    }
    updateRemoteDlg();
}
