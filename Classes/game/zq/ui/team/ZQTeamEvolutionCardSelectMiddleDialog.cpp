/*
 * Lets the player choose the card to evolve, or the card for one material slot. The constructor
 * takes the mode, base and slot index from the team data and fills the shared sorted list, so
 * whoever opens the picker has to set those values before the layout changes. Rows are then drawn
 * from that list, and every cell reads its mark from m_llTapped. A tap only changes m_llTapped and
 * the preview; the enchant slots are written on confirm, just before the evolution screen that
 * reads them is opened.
 */
#include "game/zq/ui/team/ZQTeamEvolutionCardSelectMiddleDialog.h"

#include <cinttypes>
#include <cstdio>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/SortCardRecord.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/ZQTeamCombineRules.h"
#include "game/zq/ui/team/ZQTeamEvolutionRules.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

using screenkit::CardPicker;
using screenkit::gameData;

namespace {

constexpr const char* kEvolutionScreen = "ZQTeam_EvolutionMiddleDialog.xml";
constexpr const char* kTeamMenu = "ZQTeam_MiddleDialog.xml";
constexpr const char* kErrorPopup = "ZQDefualtPopup.xml";
constexpr int kConfirm = 105;
constexpr int kBack = 106;
constexpr int kMaxLevelMark = 211;
constexpr int kMaterialPanel = 1000;
// Has the same number as kMaterialPanel but sits one level deeper: this is a child of the base
// panel, while the material panel is a child of the screen.
constexpr int kPathNode = 1000;
constexpr int kLevelNode = 3000;

}  // namespace

// Builds the card list before the row count is set, because the count comes from the list's size.
// Without game data the list is left alone and the screen stays in base mode.
ZQTeamEvolutionCardSelectMiddleDialog::ZQTeamEvolutionCardSelectMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQTeamData* team = game->getZQTeamData();
    ZQcardInfoData* cards = game->getZQcardInfoData();
    // The mode is fixed here for the life of the screen. The methods below test this member and
    // not the team's flag, which other screens change.
    m_bMaterial = team->getIsMaterial();
    if (m_bMaterial) {
        m_llBase = team->getSoulEnchantUnique(0);
        const _ST_AVATAR base = ZQTeamCombineRules::ownedCard(game->getZQUserCommonData()->GetMapCard(), m_llBase);
        const int slot = team->getSoulEnchantSelectIndex();
        const _ST_ZQ_AVATAR_EVOLUTION record = cards->getEnchantInfobyID(base.cardId);
        // Slots count from 1 and the record's materials from 0, so slot 1 reads materials[0]. A
        // slot index outside the range gives card id 0 instead of reading past the array.
        const int victim = slot >= 1 && slot <= ZQTeamEvolutionRules::kMaterialSlots ? record.materials[slot - 1] : 0;
        cards->initEvolutionMaterialSortCardList(victim);
    } else {
        cards->initSortCardList(true, false);
        // Base mode starts with no base and no materials. The back button relies on this to tell
        // where the picker was opened from.
        team->initEnchantData();
    }
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(
        CardPicker::rowsFor(cards->getSortCardList().size()));
}

DefaultDialog* ZQTeamEvolutionCardSelectMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    auto* screen = new ZQTeamEvolutionCardSelectMiddleDialog(std::move(args));
    // A screen whose init fails is released here, so the caller gets either a usable dialog or
    // null and has nothing to clean up.
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    ZQUserGameData* game = gameData();
    const std::size_t cards = game ? game->getZQcardInfoData()->getSortCardList().size() : 0;
    engine::trace::emit("evolution_picker_opened",
                        {{"material", screen->m_bMaterial}, {"cards", static_cast<std::int64_t>(cards)}});
    return screen;
}

int ZQTeamEvolutionCardSelectMiddleDialog::basePanel() {
    const int publisher = GameContext::getCtx()->getPublisher();
    return publisher == 0 || publisher == 1 ? 2000 : 4000;
}

void ZQTeamEvolutionCardSelectMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiEvolutionSelect", false);
    // Exactly one of the three preview panels is visible: 1000 in material mode, otherwise the one
    // basePanel() names. All three are set each time, so the layout's own visibility does not
    // matter.
    screenkit::showChild(this, kMaterialPanel, m_bMaterial);
    screenkit::showChild(this, 2000, !m_bMaterial && basePanel() == 2000);
    screenkit::showChild(this, 4000, !m_bMaterial && basePanel() == 4000);
    if (m_bMaterial) {
        // A material is chosen on behalf of the evolution screen, so the back target is set to
        // that screen in the layout element itself.
        if (TiXmlElement* element = getElement()) element->SetAttribute("backtarget", kEvolutionScreen);
        DefaultDialog* root = getMainMenuDialog();
        // The title belongs to the main menu's top bar and not to this screen, so it is looked up
        // from the root dialog.
        engine::Node* top = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
        engine::Node* bar = top ? top->childByTag(DEFAULTDLG1) : nullptr;
        if (auto* title = screenkit::child<UnitSprite>(bar, 202))
            title->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_MainMenu_TeamTitle_Text4_2.png", screenkit::text("Locale")));
    }
    // A unique number in the parameter fills the preview only. It does not set m_llTapped, so
    // confirm still treats the screen as having no tapped card.
    updateInfoUI(parameter);
    updateRemoteDlg();
}

void ZQTeamEvolutionCardSelectMiddleDialog::updateRemoteDlg() {
    CardPicker::showCardCount(getMainMenuDialog());
    if (ZQUserGameData* game = gameData())
        game->getZQGuideData()->showGuidePopupNext(
            this, engine::MenuCallback(this, &ZQTeamEvolutionCardSelectMiddleDialog::menuCallback), this, 0);
}

void ZQTeamEvolutionCardSelectMiddleDialog::updateInfoUI(const std::string& text) {
    ZQUserGameData* game = gameData();
    long long unique = 0;
    // sscanf reads the leading number and ignores what follows it, so "42x" previews card 42. Text
    // that does not start with a number leaves the preview as it was.
    if (!game || text.empty() || std::sscanf(text.c_str(), "%lld", &unique) != 1 || unique <= 0) return;
    const _ST_AVATAR card = ZQTeamCombineRules::ownedCard(game->getZQUserCommonData()->GetMapCard(), unique);
    ZQcardInfoData* cards = game->getZQcardInfoData();
    const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(card.cardId);
    const int level = ZQTeamCombineRules(*cards).levelOf(card);
    if (m_bMaterial) {
        engine::Node* panel = childByTag(kMaterialPanel);
        screenkit::setChildText(panel, 300, SafeFormat::format(screenkit::text("LevelString"), level));
        const _ST_ZQ_CARD_LEVEL row = cards->getCardLevelInfobyLevel(level, info.levelTable);
        if (auto* counter = screenkit::child<BaseCounter>(panel, 400)) {
            counter->setTextFormat("%d/%d");
            // card.exp is the card's total, so the experience accrued before this level is taken
            // off. With exp 1250, accruedExp 1000 and neededExp 400 the counter reads 250/400.
            counter->start(card.exp - row.accruedExp, card.exp - row.accruedExp, row.neededExp, 0);
        }
        engine::trace::emit("evolution_preview", {{"card", static_cast<std::int64_t>(unique)}, {"level", level}});
        return;
    }
    engine::Node* panel = childByTag(basePanel());
    const ZQTeamEvolutionRules rules(*cards);
    const bool evolves = rules.canEvolve(card.cardId);
    screenkit::setChildText(panel ? panel->childByTag(kLevelNode) : nullptr, 300,
                            SafeFormat::format(screenkit::text("strEvolutionLevelinfo"), level, int(info.levelMax)));
    // Nodes 200 and 201 are opposites: one is shown for a card that can evolve, the other for a
    // card that cannot.
    screenkit::showChild(panel, 200, evolves);
    screenkit::showChild(panel, 201, !evolves);
    engine::Node* path = panel ? panel->childByTag(kPathNode) : nullptr;
    std::string marked;
    // Every key is written, marked or not, so the marks of the card previewed before do not
    // linger. Key 3 drives child 203, and marked keys 1 and 3 are traced as "1:3".
    for (const ZQTeamEvolutionRules::PathKey& key : rules.pathOf(card.cardId, GameContext::getCtx()->getPublisher())) {
        screenkit::showChild(path, 200 + key.key, key.marked);
        if (key.marked) marked += (marked.empty() ? "" : ":") + std::to_string(key.key);
    }
    engine::trace::emit("evolution_preview", {{"card", static_cast<std::int64_t>(unique)}, {"level", level},
                                              {"evolves", evolves}, {"path", marked}});
}

// Meaningful in material mode only, since m_llBase stays 0 in base mode. Both callers test
// m_bMaterial first.
bool ZQTeamEvolutionCardSelectMiddleDialog::selectable(const _ST_AVATAR& card) const {
    return !card.checkAllDeck() && card.uniqueNumber != m_llBase;
}

void ZQTeamEvolutionCardSelectMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // One list row holds several cards. drawRow calls back with each cell and that card's index in
    // the sorted list, which is the index the tap handlers use too.
    CardPicker::drawRow(cell, row, [this](DefaultDialog* slot, int index) { updateCellData(slot, index); });
}

void ZQTeamEvolutionCardSelectMiddleDialog::updateCellData(DefaultDialog* cell, int index) {
    const _ST_SORT_CARD* found = CardPicker::cardAt(index);
    ZQUserGameData* game = gameData();
    if (!cell || !found || !game) return;
    const _ST_AVATAR card = *found;
    const bool canPick = !m_bMaterial || selectable(card);
    LayoutManager::getLayoutManager()->setCardMini(cell, card, canPick);
    // The test against 0 keeps a card without a unique number from being marked while nothing is
    // tapped.
    CardPicker::markCell(cell, card.checkAllDeck(), m_llTapped != 0 && card.uniqueNumber == m_llTapped);
    ZQcardInfoData* cards = game->getZQcardInfoData();
    // Set on every draw, also to hidden, because the same cell is drawn again when the selection
    // changes.
    screenkit::showChild(cell, kMaxLevelMark,
                         !m_bMaterial && ZQTeamCombineRules(*cards).levelOf(card) == cards->getZQcardInfobyID(card.cardId).levelMax);
}

void ZQTeamEvolutionCardSelectMiddleDialog::redrawCard(int index) {
    // A card without a cell at the moment needs no redraw: updateCellData reads the selection when
    // the cell is next drawn.
    if (DefaultDialog* slot = CardPicker::cellOf(index)) updateCellData(slot, index);
}

// Moves the selection to the tapped card. A second tap on the same card keeps it selected, and a
// refused card leaves the earlier choice in place.
void ZQTeamEvolutionCardSelectMiddleDialog::updateRightDataView(int index) {
    const _ST_SORT_CARD* found = CardPicker::cardAt(index);
    ZQUserGameData* game = gameData();
    if (!found || !game) return;
    const _ST_AVATAR card = *found;
    // Kept to find the cell that loses its mark. If A is selected and B is tapped, A and B are
    // redrawn and B is previewed; if a refused C is tapped next, only C is redrawn and the preview
    // stays on B.
    const long long previous = m_llTapped;
    const char* outcome = "chosen";
    if (card.uniqueNumber == m_llTapped) {
        outcome = "again";
    } else if (m_bMaterial && !selectable(card)) {
        outcome = "refused";
    } else {
        m_llTapped = card.uniqueNumber;
    }
    engine::trace::emit("evolution_card_tapped", {{"card", static_cast<std::int64_t>(card.uniqueNumber)},
                                                  {"material", m_bMaterial}, {"outcome", outcome}});
    // Drawn again from the state: the list's own toggle of the pressed cell's mark is undone for
    // a refused card, and the mark moves with the tapped card.
    ZQcardInfoData* cards = game->getZQcardInfoData();
    if (previous != 0 && previous != m_llTapped) redrawCard(cards->getSortCardListIndexbyCardUniqueID(previous));
    redrawCard(index);
    if (m_llTapped == card.uniqueNumber && previous != m_llTapped)
        updateInfoUI(SafeFormat::format("%lld", m_llTapped));
}

void ZQTeamEvolutionCardSelectMiddleDialog::ShowCardInfo(int index) {
    const _ST_SORT_CARD* card = CardPicker::cardAt(index);
    if (!card) return;
    DefaultDialog* slot = CardPicker::cellOf(index);
    // The cell's node 200 goes along as the source of the info view, or null when the card has no
    // cell.
    CardPicker::showCardInfo(popupParent(), *card, slot ? slot->childByTag(200) : nullptr);
}

void ZQTeamEvolutionCardSelectMiddleDialog::showError(const char* key) {
    engine::trace::emit("evolution_refused", {{"text", key}});
    screenkit::openPopup(popupParent(),
                         screenkit::PopupDescription(kErrorPopup)
                             .withText(screenkit::text(key))
                             .withHandler(engine::MenuCallback(this, &ZQTeamEvolutionCardSelectMiddleDialog::menuPopupCallback))
                             .withErrorSound());
}

// Replaces the middle layout this screen belongs to, so callers return straight after it and touch
// no members.
void ZQTeamEvolutionCardSelectMiddleDialog::openScreen(const char* layout) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(layout), nullptr);
}

void ZQTeamEvolutionCardSelectMiddleDialog::menuCallback(engine::Ref* sender) {
    // Cell presses are taken out first, taps and long touches alike. Only presses that belong to
    // no cell reach the button handling below.
    if (CardPicker::routeCellPress(sender, [this](int index) { updateRightDataView(index); },
                                   [this](int index) { ShowCardInfo(index); }))
        return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    ZQTeamData* team = game->getZQTeamData();
    if (CardPicker::isSortButton(sender)) {
        // The shared selection is emptied first, so the sort popup finds just the tapped card in
        // it, or none.
        cards->clearSelectCardUniqueList();
        if (m_llTapped != 0) cards->setSelectCardUnique(m_llTapped, true);
        CardPicker::openSortPopup(popupParent());
        return;
    }
    switch (screenkit::actionOf(sender)) {
        case kConfirm:
            if (m_bMaterial) {
                // Confirming without a tap keeps whatever card the slot already had and simply
                // returns to the evolution screen.
                if (m_llTapped != 0) team->setSoulEnchantUnique(m_llTapped, team->getSoulEnchantSelectIndex());
                openScreen(kEvolutionScreen);
                return;
            }
            if (m_llTapped == 0) {
                showError("EvolutionError1");
                return;
            }
            {
                const _ST_AVATAR card = ZQTeamCombineRules::ownedCard(game->getZQUserCommonData()->GetMapCard(), m_llTapped);
                // Checked on the card as it is in the owned list now, not on the entry of the
                // sorted list, before the slots are touched.
                if (!ZQTeamEvolutionRules(*cards).canEvolve(card.cardId)) {
                    showError("EvolutionError3");
                    return;
                }
            }
            // Materials chosen for another base must not carry over, so a new base empties all
            // slots. The reset has to come before slot 0 is written, or it would wipe the new
            // base.
            if (team->getSoulEnchantUnique(0) != m_llTapped) {
                team->initEnchantData();
                team->setSoulEnchantUnique(m_llTapped, 0);
            }
            openScreen(kEvolutionScreen);
            return;
        case kBack:
            // In material mode slot 0 still holds the base, so back leads to the evolution screen.
            // Base mode emptied the slot when the picker was built, so back leads to the team
            // menu.
            openScreen(team->getSoulEnchantUnique(0) != 0 ? kEvolutionScreen : kTeamMenu);
            return;
        default:
            return;
    }
}

void ZQTeamEvolutionCardSelectMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != 105) return;
    screenkit::sound(screenkit::kButtonSound);
    // Has to name the same parent that showError opened the popup on.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
}
