/*
 * Draws a paged card library and leads from a tapped card to the registration screen. The
 * constructor gives the layout manager the row count and updateData fills the texts; rows are then
 * filled through drawListItemCallback, which hands its slots to updateCellData. Presses arrive in
 * menuCallback, which turns them into a card popup, a selection, a page change or a change of
 * screen. m_nCountry ties these paths together: the entry lookups and the page's count read it, so
 * it has to change before the list is rebuilt.
 */
#include "game/zq/ui/team/ZQTeamHistoryLibraryMiddleDialog.h"

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/HistoryLibraryProgress.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

using screenkit::CardPicker;
using screenkit::gameData;

namespace {

// Same text as kLayout of ZQTeamHistoryLibraryCheckingMiddleDialog; the two must change together.
constexpr const char* kChecking = "ZQTeam_HistoryLibraryCheckingMiddleDialog.xml";
// The tab ids run from kFirstTab (105) for this many countries. With five they end at 109, and a
// sixth would collide with kRegister (110).
constexpr int kCountries = HistoryLibraryProgress::kCountries;
constexpr int kPerRow = HistoryLibraryProgress::kPerRow;
constexpr int kBonusPanel = 1000;

// Built anew from the card data on each call, so no progress is kept between calls. Callers that
// use an entry pointer hold the result in a local for as long as they read the pointer. Without
// game data a default-constructed progress stands in.
HistoryLibraryProgress progress() {
    ZQUserGameData* game = gameData();
    return game ? HistoryLibraryProgress(*game->getZQcardInfoData()) : HistoryLibraryProgress();
}

// The card face's look for an entry's state: darkened, tinted, plain.
int faceVariant(int state) {
    // Any state other than 0 and kRegistered shares variant 1.
    if (state == 0) return 0;
    return state == HistoryLibraryProgress::kRegistered ? 3 : 1;
}

}  // namespace

// Both bases read args.mainMenuDialog; only the document is moved out, for the second base.
ZQTeamHistoryLibraryMiddleDialog::ZQTeamHistoryLibraryMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // Country 0 matches the initial m_nCountry, so the row count fits the page drawn first.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(
        HistoryLibraryProgress::rowsFor(progress().entries(0).size()));
}

DefaultDialog* ZQTeamHistoryLibraryMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamHistoryLibraryMiddleDialog(std::move(args)));
}

// The parameter is ignored: the screen opens on country 0, whose tab is disabled to match. Without
// game data the progress labels are still set, but the bonuses are left alone.
void ZQTeamHistoryLibraryMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiZQTeamHistoryLibrary"));
    screenkit::enableButton(this, kFirstTab, false);
    updateRemoteDlg();
    ZQUserGameData* game = gameData();
    if (!game) return;
    const ZQcardInfoData& cards = *game->getZQcardInfoData();
    // The order here decides the label: position i goes to tag 330 + i, so recovery at position 2
    // lands in 332.
    const int bonuses[] = {cards.getHistoryLibraryCardStatusHP(), cards.getHistoryLibraryCardStatusATT(),
                           cards.getHistoryLibraryCardStatusREC(), cards.getHistoryLibraryCardStatusAGI()};
    engine::Node* panel = childByTag(kBonusPanel);
    for (int i = 0; i < 4; ++i) screenkit::setChildText(panel, 330 + i, SafeFormat::format("%d", bonuses[i]));
    const HistoryLibraryProgress::Count all = progress().total();
    engine::trace::emit("history_library_shown", {{"registered", all.registered},
                                                  {"entries", all.entries},
                                                  {"hp", bonuses[0]},
                                                  {"attack", bonuses[1]},
                                                  {"recovery", bonuses[2]},
                                                  {"agility", bonuses[3]}});
}

void ZQTeamHistoryLibraryMiddleDialog::updateRemoteDlg() {
    const HistoryLibraryProgress library = progress();
    const HistoryLibraryProgress::Count all = library.total();
    const HistoryLibraryProgress::Count one = library.count(m_nCountry);
    screenkit::showTopBarLabel(300, SafeFormat::format(screenkit::text("strHistoryLibraryAllCountryCount"), all.registered,
                                                       all.entries, all.percent()));
    // The country texts are numbered from 1, so country 0 reads strCountryText1.
    const std::string& name = screenkit::text(SafeFormat::format("strCountryText%d", m_nCountry + 1));
    screenkit::showTopBarLabel(301, SafeFormat::format(screenkit::text("strHistoryLibaryOneCountryCount"), name,
                                                       one.registered, one.entries, one.percent()));
}

void ZQTeamHistoryLibraryMiddleDialog::drawListItemCallback(DefaultDialog* row, int rowIndex, int) {
    if (GameContext* context = GameContext::getCtx()) context->purgeCachedData(rowIndex);
    if (!row || rowIndex < 0) return;
    const std::size_t entries = progress().entries(m_nCountry).size();
    // Slots carry the tags 1000, 2000 and so on. With 14 entries and six a row, row 2 covers
    // indexes 12 to 17: slots 1000 and 2000 are shown and the other four hidden. Visibility is set
    // both ways, so a slot hidden by an earlier draw can return.
    for (int k = 0; k < kPerRow; ++k) {
        auto* slot = screenkit::child<DefaultDialog>(row, (k + 1) * 1000);
        if (!slot) continue;
        const std::size_t index = static_cast<std::size_t>(rowIndex) * kPerRow + static_cast<std::size_t>(k);
        slot->setVisible(index < entries);
        if (index < entries) updateCellData(slot, static_cast<int>(index));
    }
}

void ZQTeamHistoryLibraryMiddleDialog::updateCellData(DefaultDialog* cell, int index) {
    const HistoryLibraryProgress library = progress();
    const _ST_ZQ_HISTORYCARD_STATUS* entry = library.entry(m_nCountry, index);
    if (!cell || !entry || entry->cardId <= 0) return;
    // The record carries just the card id, as a library entry stands for a kind of card and not
    // for a copy the player owns.
    _ST_AVATAR card;
    card.cardId = entry->cardId;
    LayoutManager::getLayoutManager()->setCardFace(cell, card, faceVariant(entry->state));
}

// Reverses the index sum of drawListItemCallback: index 15 gives row 2 and tag 4000. Null when the
// list, the row's cell or its content is absent. A negative index is refused before the cast to
// unsigned could turn it into a huge row.
engine::Node* ZQTeamHistoryLibraryMiddleDialog::slotOf(int index) const {
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    CCListView* view = list ? list->getListView() : nullptr;
    if (!view || index < 0) return nullptr;
    CCListViewCell* row = view->cellAtRow(static_cast<unsigned>(index / kPerRow));
    engine::Node* cell = row ? row->childByTag(LISTITEMDLG) : nullptr;
    return cell ? cell->childByTag((index % kPerRow + 1) * 1000) : nullptr;
}

void ZQTeamHistoryLibraryMiddleDialog::updateUI(int index) {
    const HistoryLibraryProgress library = progress();
    const _ST_ZQ_HISTORYCARD_STATUS* entry = library.entry(m_nCountry, index);
    if (!entry) return;
    m_nSelectedIndex = index;
    m_nSelectedCard = entry->cardId;
    // Both buttons are set on each tap, which withdraws the offer of the entry tapped before.
    // State 0 shows neither.
    screenkit::showChild(this, kRegister, entry->state == 1 || entry->state == 2);
    screenkit::showChild(this, kShow, entry->state == HistoryLibraryProgress::kRegistered);
    engine::trace::emit("history_entry_tapped", {{"country", m_nCountry}, {"card", entry->cardId}, {"state", entry->state}});
}

void ZQTeamHistoryLibraryMiddleDialog::ShowCardInfo(int index) {
    const HistoryLibraryProgress library = progress();
    const _ST_ZQ_HISTORYCARD_STATUS* entry = library.entry(m_nCountry, index);
    engine::Node* slot = slotOf(index);
    // Hidden slots past the last entry remain in the row, hence the visibility check besides the
    // null checks.
    if (!entry || entry->cardId <= 0 || !slot || !slot->isVisible()) return;
    _ST_AVATAR card;
    card.cardId = entry->cardId;
    CardPicker::showCardInfo(getMainMenuDialog() ? static_cast<engine::Node*>(getMainMenuDialog()) : this, card,
                             slot->childByTag(200), false);
}

// Switches the page. The selection is cleared with the buttons, because the chosen card belongs to
// the page being left and menuCallback acts only on a positive card id.
void ZQTeamHistoryLibraryMiddleDialog::showCountry(int country) {
    for (int tab = 0; tab < kCountries; ++tab) screenkit::enableButton(this, kFirstTab + tab, tab != country);
    screenkit::showChild(this, kRegister, false);
    screenkit::showChild(this, kShow, false);
    m_nCountry = country;
    m_nSelectedIndex = -1;
    m_nSelectedCard = 0;
    const HistoryLibraryProgress library = progress();
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The new row count and m_nCountry are both in place before the list is reset and visited,
    // since the row drawing takes its entries from m_nCountry.
    layouts->setListItemRowNumofListview1(HistoryLibraryProgress::rowsFor(library.entries(country).size()));
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(BASELISTVIEW1, 0);
    }
    updateRemoteDlg();
    engine::trace::emit("history_country_shown", {{"country", country},
                                                  {"entries", library.count(country).entries},
                                                  {"registered", library.count(country).registered}});
}

// Card presses are sorted out first, by touch kind, and carry the entry index; only what is
// neither a card press nor the sort button is read as an action id.
void ZQTeamHistoryLibraryMiddleDialog::menuCallback(engine::Ref* sender) {
    const CardPicker::Press press = CardPicker::pressOf(sender);
    if (press.touch == CardPicker::Touch::LongTouch) {
        ShowCardInfo(press.index);
        return;
    }
    if (press.touch == CardPicker::Touch::Tap) {
        updateUI(press.index);
        return;
    }
    if (CardPicker::isSortButton(sender)) {
        CardPicker::openSortPopup(getMainMenuDialog() ? static_cast<engine::Node*>(getMainMenuDialog()) : this);
        return;
    }
    const int id = screenkit::actionOf(sender);
    // Id 107 gives country 2.
    if (id >= kFirstTab && id < kFirstTab + kCountries) {
        showCountry(id - kFirstTab);
        return;
    }
    // A card must have been chosen on the current page.
    if ((id == kRegister || id == kShow) && m_nSelectedCard > 0) {
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        // Mode, card and country: registering card 1234 of country 2 gives "0:1234:2", showing it
        // gives "1:1234:2".
        const std::string parameter =
            SafeFormat::format("%s:%d:%d", id == kRegister ? "0" : "1", m_nSelectedCard, m_nCountry);
        layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kChecking),
                                            parameter.c_str());
    }
}
