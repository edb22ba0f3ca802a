/*
 * Lets the player choose a card for one slot of a deck and previews what the change would do. The
 * constructor reads the slot, the deck and the card now in it; updateData() receives the deck's
 * totals, which stay the baseline for later previews. A tap runs updateRightDataView(), which
 * checks the card, records the pick and redraws the list, and OK then passes the recorded pick to
 * set_party_change(). Until OK is accepted the team data is not changed, so cancelling simply
 * returns to the editor. The normal or the PVP team is used according to the player's current
 * mode.
 */
#include "game/zq/ui/team/ZQTeamUnitOrganizationCardSelectMiddleDialog.h"

#include <utility>
#include <vector>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/PartyComposition.h"
#include "game/zq/ui/team/ZQTeamUnitOrganizationMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "platform/ListValues.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseTextScrollSprite.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/ZQPoupupCardInfo.h"

using screenkit::CardPicker;
using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kGuide = 10008;
constexpr int kLeftPanel = 1000;
constexpr int kRightPanel = 2000;
constexpr int kCurrentMark = 211;
const engine::Color3B kBlack{0, 0, 0};
const engine::Color3B kHigher{90, 100, 255};
const engine::Color3B kLower{238, 43, 63};

// The default colour matters: a label tinted by an earlier pick turns black again when it is set
// without a colour.
void setText(engine::Node* parent, int tag, const std::string& text, engine::Color3B colour = kBlack) {
    if (auto* label = child<UnitTTF>(parent, tag)) {
        label->setString(text);
        label->setColor(colour);
    }
}

// A value against the card it replaces: "%d(+%d)" higher, "%d(-%d)" lower, "%d" equal.
void showCompared(engine::Node* panel, int tag, int value, int current) {
    // Against a current value of 120, 150 reads "150(+30)" and 100 reads "100(-20)". Each branch
    // subtracts the smaller from the larger, since the sign is already in the format.
    if (value > current) setText(panel, tag, SafeFormat::format("%d(+%d)", value, value - current), kHigher);
    else if (value < current) setText(panel, tag, SafeFormat::format("%d(-%d)", value, current - value), kLower);
    else setText(panel, tag, SafeFormat::format("%d", value));
}

engine::Color3B changeColour(int now, int before) {
    // The colour shows direction, not benefit: a higher cost gets the same colour as higher HP.
    return now > before ? kHigher : now < before ? kLower : kBlack;
}

// All zeros stand for an empty slot. Differences against it then equal the picked card's full
// values, and element 0 lies outside the range 1 to 4 used for the attack totals.
struct CardStats {
    int cost = 0, hp = 0, attack = 0, recovery = 0, agility = 0, element = 0, level = 0;
};

CardStats statsOf(const _ST_AVATAR& card) {
    CardStats stats;
    ZQUserGameData* game = gameData();
    if (!game || card.cardId == 0) return stats;
    const ZQcardInfoData& cards = *game->getZQcardInfoData();
    const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card.cardId);
    // The level is not stored on the card but worked out from its experience and its own level
    // table. It has to come first, because the four status lookups below take it.
    stats.level = cards.getCardLevelbyEXP(card.exp, info.levelTable);
    stats.cost = info.cost;
    stats.element = info.element;
    stats.hp = cards.getCardStatusHP(card.cardId, stats.level, card.overLevel, 0);
    stats.attack = cards.getCardStatusATT(card.cardId, stats.level, card.overLevel, 0);
    stats.recovery = cards.getCardStatusREC(card.cardId, stats.level, card.overLevel, 0);
    stats.agility = cards.getCardStatusAGI(card.cardId, stats.level, card.overLevel, 0);
    return stats;
}

}  // namespace

ZQTeamUnitOrganizationCardSelectMiddleDialog::ZQTeamUnitOrganizationCardSelectMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQUserGameData* game = gameData();
    ZQTeamData* team = set();
    if (!game || !team) return;
    // Slot and deck count from 1, and anything lower is raised to 1, so subtracting 1 below cannot
    // give a negative index. Slot 3 of deck 2 is read as GetUnitCards(1, 2).
    m_nSlot = std::max(1, static_cast<int>(team->getCompositionIndex()));
    m_nDeck = std::max(1, static_cast<int>(team->getCompositionDeckIndex()));
    // Slot 1 gets no blank cell, so the player is not offered to empty it.
    m_bBlankOffered = m_nSlot > 1;
    // The card the pick would replace; a unique number of 0 means the slot is empty.
    m_current = team->GetUnitCards(m_nDeck - 1, m_nSlot - 1);
    ZQPlayerData* levels = game->getZQPlayerData();
    // The limit follows the level reached with PVE experience, for a PVP deck as well.
    m_nCostLimit = levels->getPlayerLevelInfobyLevel(levels->getPlayerLevelbyEXP(game->getZQUserCommonData()->GetPVEExp()))
                       .costLimit;
}

DefaultDialog* ZQTeamUnitOrganizationCardSelectMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    auto* screen = new ZQTeamUnitOrganizationCardSelectMiddleDialog(std::move(args));
    // Blank cells are counted along with the cards; without them the last card would lose its
    // place whenever the cards alone fill their rows exactly.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(
        CardPicker::rowsFor(static_cast<std::size_t>(screen->cardCount() + screen->blankCells())));
    return handOverMiddleDialog(screen);
}

bool ZQTeamUnitOrganizationCardSelectMiddleDialog::pvp() const {
    ZQUserGameData* game = gameData();
    return game && game->getZQUserCommonData()->isPVP() != 0;
}

// Used both to read the current card and to apply the pick, so the two work on the same team as
// long as the PVP flag does not change in between.
ZQTeamData* ZQTeamUnitOrganizationCardSelectMiddleDialog::set() const {
    ZQUserGameData* game = gameData();
    if (!game) return nullptr;
    return pvp() ? game->getZQPVPTeamData() : game->getZQTeamData();
}

int ZQTeamUnitOrganizationCardSelectMiddleDialog::cardCount() const {
    ZQUserGameData* game = gameData();
    return game ? static_cast<int>(game->getZQcardInfoData()->getSortCardList().size()) : 0;
}

const _ST_AVATAR* ZQTeamUnitOrganizationCardSelectMiddleDialog::cardAt(int index) const {
    ZQUserGameData* game = gameData();
    // Blank cells come before the cards. With one of them, cell 0 gives -1 and so null, and cell 1
    // gives card 0.
    const int card = index - blankCells();
    if (!game || card < 0 || card >= cardCount()) return nullptr;
    // The pointer leads into the shared sorted list, so use it at once and do not keep it across a
    // new sort.
    return &game->getZQcardInfoData()->getSortCardList()[static_cast<std::size_t>(card)];
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::updateData(const std::string& parameter) {
    screenkit::showNotice(screenkit::text("strNotiSelectUnitOrganization"));
    // The order is total HP, total cost, then the attack totals of elements 1 to 4. Starting from
    // zeros makes a value that is not written read as 0.
    int values[6] = {0, 0, 0, 0, 0, 0};
    ListValues::ints(parameter, values, 6);
    m_nHpTotal = values[0];
    m_nCostTotal = values[1];
    for (int e = 0; e < 4; ++e) m_elementAttack[static_cast<std::size_t>(e)] = values[2 + e];
    engine::Node* left = childByTag(kLeftPanel);
    setText(left, 300, SafeFormat::format("%d", m_nHpTotal));
    setText(left, 301, SafeFormat::format("%d/%d", m_nCostTotal, m_nCostLimit));
    for (int e = 0; e < 4; ++e) setText(left, 302 + e, SafeFormat::format("%d", m_elementAttack[static_cast<std::size_t>(e)]));
    updateRemoteDlg();
    if (ZQUserGameData* game = gameData())
        game->getZQGuideData()->showGuidePopupNext(
            this, engine::MenuCallback(this, &ZQTeamUnitOrganizationCardSelectMiddleDialog::menuCallback), this, kGuide);
    engine::trace::emit("party_picker", {{"deck", m_nDeck}, {"slot", m_nSlot}, {"blank", m_bBlankOffered},
                                         {"cards", cardCount()}, {"cost_limit", m_nCostLimit}});
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::updateRemoteDlg() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const int capacity = game->getZQUserCommonData()->GetCardSlotMax();
    screenkit::showTopBarBalance(SafeFormat::format("%d/%d", cardCount(), capacity));
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::drawListItemCallback(DefaultDialog* row, int rowIndex, int) {
    if (!row) return;
    // Cells are tagged 1000, 2000 and so on from the left, and the index runs on across rows: with
    // five columns, column 2 of row 3 would be index 17.
    for (int column = 0; column < CardPicker::kColumns; ++column)
        updateCellData(child<DefaultDialog>(row, (column + 1) * 1000), rowIndex * CardPicker::kColumns + column);
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::updateCellData(DefaultDialog* cell, int index) {
    if (!cell) return;
    const bool blank = m_bBlankOffered && index == 0;
    const _ST_AVATAR* card = cardAt(index);
    // Set on each draw, so cells past the last card of the final row are hidden and come back when
    // a card falls on them.
    cell->setVisible(blank || card);
    if (blank) {
        // 0 is the blank cell's own number and a real choice, unlike kNothingPicked, which means
        // no choice has been made.
        CardPicker::markCell(cell, false, m_llPicked == 0);
        return;
    }
    if (!card) return;
    // The slot this card already holds in the edited deck, or 0 when it is not in that deck.
    const std::uint8_t place = PartyComposition::deckByte(*card, pvp(), m_nDeck);
    const CardStats stats = statsOf(*card);
    // The same check as in updateRightDataView(), so a card drawn as enabled is one that OK will
    // accept. The current card is not Allowed and is drawn disabled.
    PartyComposition::Slot slot{m_nSlot, m_current.uniqueNumber == 0, m_nCostTotal, statsOf(m_current).cost, m_nCostLimit};
    const bool enabled = PartyComposition::checkPick(slot, place, stats.cost) == PartyComposition::Pick::Allowed;
    LayoutManager::getLayoutManager()->setCardMini(cell, *card, enabled);
    CardPicker::markCell(cell, place != 0, m_llPicked != kNothingPicked && card->uniqueNumber == m_llPicked);
    if (engine::Node* mark = cell->childByTag(kCurrentMark)) mark->setVisible(place != 0 && place == m_nSlot);
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::markPicked(int index) {
    // The picked mark is derived from m_llPicked when a cell is drawn, so callers must assign it
    // before calling here; otherwise the redraw would show the old pick.
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    if (list) {
        list->resetBaseListView();
        list->dovisit(CardPicker::kList, 0);
    }
    m_nPickedIndex = index;
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::updateRightDataView(int index) {
    engine::Node* right = childByTag(kRightPanel);
    engine::Node* left = childByTag(kLeftPanel);
    // Also wipes the tints left on the totals by an earlier preview, as text set without a colour
    // goes back to black.
    auto unchangedTotals = [&] {
        setText(left, 300, SafeFormat::format("%d", m_nHpTotal));
        setText(left, 301, SafeFormat::format("%d/%d", m_nCostTotal, m_nCostLimit));
        for (int e = 0; e < 4; ++e) setText(left, 302 + e, SafeFormat::format("%d", m_elementAttack[static_cast<std::size_t>(e)]));
    };
    if (m_bBlankOffered && index == 0) {
        // Number 0 with place 0 asks for an empty slot. OK is allowed without checkPick(), because
        // there is no new card whose cost could break the limit.
        m_llPicked = 0;
        m_ucPickedPlace = 0;
        m_bOkAllowed = true;
        for (int tag = 300; tag <= 307; ++tag) setText(right, tag, "");
        unchangedTotals();
        markPicked(index);
        engine::trace::emit("party_pick", {{"index", index}, {"card", 0}, {"verdict", "blank"}});
        return;
    }
    const _ST_AVATAR* card = cardAt(index);
    if (!card) return;
    const std::uint8_t place = PartyComposition::deckByte(*card, pvp(), m_nDeck);
    const CardStats now = statsOf(*card);
    const CardStats before = statsOf(m_current);
    PartyComposition::Slot slot{m_nSlot, m_current.uniqueNumber == 0, m_nCostTotal, before.cost, m_nCostLimit};
    const PartyComposition::Pick verdict = PartyComposition::checkPick(slot, place, now.cost);
    // Indexed by the numeric value of the verdict, so the names must follow the order of the Pick
    // enumerators, and a new enumerator needs a name here.
    static const char* const kVerdicts[] = {"allowed", "current", "leader", "over_cost"};
    engine::trace::emit("party_pick", {{"index", index}, {"card", card->uniqueNumber},
                                       {"verdict", kVerdicts[static_cast<int>(verdict)]}});
    // Returning before the assignments keeps the picked number, its place and the OK flag together
    // as one consistent earlier pick. A card over the cost limit is not turned away here: it is
    // marked and previewed, and the error comes when OK is pressed.
    if (verdict == PartyComposition::Pick::CurrentCard || verdict == PartyComposition::Pick::LeaderIntoEmpty) {
        // Refused: the previous pick keeps its mark.
        screenkit::sound(screenkit::kErrorSound);
        return;
    }
    m_llPicked = card->uniqueNumber;
    m_ucPickedPlace = place;
    m_bOkAllowed = verdict == PartyComposition::Pick::Allowed;
    ZQUserGameData* game = gameData();
    if (game) {
        const ZQcardInfoData& cards = *game->getZQcardInfoData();
        const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card->cardId);
        setText(right, 300, SafeFormat::format("(%d/%d)", now.level, info.levelMax));
        setText(right, 301, screenkit::text(SafeFormat::format("strCountryText%d", info.country)));
        setText(right, 302, ZQcardInfoData::getCardRank(info.rank));
        setText(right, 303, SafeFormat::format("%d", now.cost), changeColour(now.cost, before.cost));
        showCompared(right, 304, now.hp, before.hp);
        showCompared(right, 305, now.attack, before.attack);
        showCompared(right, 306, now.recovery, before.recovery);
        showCompared(right, 307, now.agility, before.agility);
    }
    if (place != 0) {
        // A swap within the deck changes none of its totals.
        unchangedTotals();
    } else {
        // The old card leaves as the new one enters. With a total of 5000, a new card of 800 HP
        // and an old one of 600, the label shows 5200 in the higher colour; for an empty slot the
        // subtracted values are 0.
        const int hp = m_nHpTotal + now.hp - before.hp;
        const int cost = m_nCostTotal + now.cost - before.cost;
        setText(left, 300, SafeFormat::format("%d", hp), changeColour(hp, m_nHpTotal));
        setText(left, 301, SafeFormat::format("%d/%d", cost, m_nCostLimit), changeColour(cost, m_nCostTotal));
        // Works on a copy, so the stored totals remain the baseline when another card is tapped.
        std::array<int, 4> attack = m_elementAttack;
        // Elements count from 1 and the array from 0. Replacing an element 1 card of 300 attack
        // with an element 3 card of 400 takes 300 from entry 0 and adds 400 to entry 2.
        if (before.element >= 1 && before.element <= 4) attack[static_cast<std::size_t>(before.element - 1)] -= before.attack;
        if (now.element >= 1 && now.element <= 4) attack[static_cast<std::size_t>(now.element - 1)] += now.attack;
        for (int e = 0; e < 4; ++e)
            setText(left, 302 + e, SafeFormat::format("%d", attack[static_cast<std::size_t>(e)]),
                    changeColour(attack[static_cast<std::size_t>(e)], m_elementAttack[static_cast<std::size_t>(e)]));
    }
    // Comes last, once the new pick is recorded, since the redraw reads it.
    markPicked(index);
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::ShowCardInfo(int index) {
    const _ST_AVATAR* card = cardAt(index);
    ZQUserGameData* game = gameData();
    if (!card || !game) return;
    ZQPoupupCardInfo* popup = CardPicker::openCardPopup(this);
    if (!popup) return;
    popup->initWithCardInfo(card->cardId, card->exp, card->overLevel, card->overSkill, 1.0f, true, false, 0, nullptr);
    if (auto* history = child<BaseTextScrollSprite>(popup, 300))
        history->initWithTextureByString(game->getZQcardInfoData()->getwstrCardHistorybyID(card->cardId));
}

// The popup's button ends in menuPopupCallback(), which closes the popup and leaves the pick
// untouched, so the player can choose again.
void ZQTeamUnitOrganizationCardSelectMiddleDialog::showError(const std::string& key) {
    screenkit::openPopup(this, screenkit::PopupDescription("ZQDefualtPopup.xml")
                                   .withText(screenkit::text(key))
                                   .withHandler(engine::MenuCallback(this, &ZQTeamUnitOrganizationCardSelectMiddleDialog::menuPopupCallback))
                                   .withErrorSound());
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::menuCallback(engine::Ref* sender) {
    const CardPicker::Press press = CardPicker::pressOf(sender);
    if (press.touch == CardPicker::Touch::LongTouch) {
        // The blank cell has no card to describe, so a long touch on it is dropped.
        if (!(m_bBlankOffered && press.index == 0)) ShowCardInfo(press.index);
        return;
    }
    if (press.touch == CardPicker::Touch::Tap) {
        updateRightDataView(press.index);
        return;
    }
    if (CardPicker::isSortButton(sender)) {
        if (ZQUserGameData* game = gameData()) {
            ZQcardInfoData* cards = game->getZQcardInfoData();
            // The earlier selection is cleared first, so that the current pick is the one card
            // marked as selected. The blank's number 0 is not passed as a card; whether a blank
            // cell is offered travels in a flag of its own.
            cards->clearSelectCardUniqueList();
            if (m_llPicked > 0) cards->setSelectCardUnique(m_llPicked, true);
            cards->setisBlankCard(m_bBlankOffered);
        }
        CardPicker::openSortPopup(this);
        return;
    }
    switch (screenkit::actionOf(sender)) {
        case kOk:
            // Tested before the OK flag, which has a meaning only after a pick. The message
            // differs according to whether leaving the slot blank is a choice.
            if (m_llPicked == kNothingPicked) {
                showError(m_bBlankOffered ? "CompositionError2" : "CompositionError1");
            } else if (!m_bOkAllowed) {
                // Reached after an over-cost pick, since the other refusals return before they
                // touch the flag.
                showError("CompositionError");
            } else {
                set_party_change();
            }
            return;
        case kCancel:
            backToEditor();
            return;
        default:
            return;
    }
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::menuPopupCallback(engine::Ref*) {
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::set_party_change() {
    ZQTeamData* team = set();
    ZQUserGameData* game = gameData();
    if (!team || !game) return;
    PartyComposition::Move move;
    move.pvp = pvp();
    move.slot = m_nSlot;
    move.deck = m_nDeck;
    move.picked = m_llPicked;
    // Tells a swap within the deck, where the card already holds a slot, from a card brought in
    // from outside, whose place is 0.
    move.pickedPlace = m_ucPickedPlace;
    // The replaced card's number comes from the team data, not from m_current.
    move.replaced = team->getOriCardUnique();
    PartyComposition::applyPick(*team, move, game->getZQcardInfoData());
    engine::trace::emit("party_pick_applied", {{"deck", m_nDeck}, {"slot", m_nSlot}, {"card", m_llPicked},
                                               {"from_slot", m_ucPickedPlace}});
    // Leaving comes after the change has been applied and traced, because it replaces this screen.
    backToEditor();
}

void ZQTeamUnitOrganizationCardSelectMiddleDialog::backToEditor() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Without a main menu there is nowhere to switch to, and the screen stays. Callers do nothing
    // more after this call.
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(
            mainMenu, layouts->getMainMiddleXmlDocWithFile(ZQTeamUnitOrganizationMiddleDialog::kLayout), nullptr);
}
