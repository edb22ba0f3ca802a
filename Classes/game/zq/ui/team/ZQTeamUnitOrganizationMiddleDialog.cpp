/*
 * Draws the decks of the set chosen by the user's PVP flag, sums up the shown deck and saves the
 * set when the player leaves it. m_nShownDeck, counted from 1, ties the parts together:
 * pickShownDeck and the list callback set it, while the totals, slot taps and save requests read
 * it. List rows and the set's deck arguments count from 0, so the code converts between the two. A
 * save runs from req_party_change through res_party_change to afterSave. The flag must hold still
 * between request and reply, because shownSet and pvp look it up again when the reply is handled.
 */
#include "game/zq/ui/team/ZQTeamUnitOrganizationMiddleDialog.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/PartyComposition.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseTextScrollSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/ZQPoupupCardInfo.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kGuide = 10008;
constexpr int kPveBanner = 200;
constexpr int kPvpBanner = 201;
constexpr int kLeftArrow = 203;
constexpr int kRightArrow = 204;
constexpr int kInfoPanel = 2000;
constexpr int kStatsPanel = 1000;
// Shares its number with kInfoPanel without a clash: the panel is a child of the screen, the
// header a child of that panel.
constexpr int kDeckHeader = 2000;
constexpr int kRankPanel = 3000;
// Slot elements of a deck row, and their children.
constexpr int kSlotFace = 200;
// The TargetingSprite that reports the slot's touches to targerSpriteCallback.
constexpr int kSlotTarget = 201;
constexpr int kSlotBond = 202;
constexpr int kSlotRank = 205;
constexpr int kSlotName = 300;
constexpr int kSlotLevel = 301;
constexpr int kSlotCost = 302;
// Holds "+n" for a card with over-levels and an empty text for one without.
constexpr int kSlotOverLevel = 330;

// A tag with no label under it is skipped, so a layout may leave a text out.
void setText(engine::Node* parent, int tag, const std::string& text) {
    if (auto* label = child<UnitTTF>(parent, tag)) label->setString(text);
}

using screenkit::blink;
using screenkit::resetChildPicture;
using screenkit::resetChildText;

// The enabled state belongs to the menu item inside the button, so both have to exist before
// anything is set.
void enableTab(engine::Node* screen, int tab, bool enabled) {
    auto* button = child<BaseButton>(screen, tab);
    if (engine::MenuItem* item = button ? button->getMenuItem() : nullptr) item->setEnabled(enabled);
}

// The level is worked out from the card's experience through the level table named in its card
// entry, so two cards with equal experience can differ in level.
int cardLevel(const ZQcardInfoData& cards, const _ST_AVATAR& card) {
    return cards.getCardLevelbyEXP(card.exp, cards.getZQcardInfobyID(card.cardId).levelTable);
}

}  // namespace

// Both bases take the main menu, so only the document is moved out of args, into the second base.
ZQTeamUnitOrganizationMiddleDialog::ZQTeamUnitOrganizationMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

// The list is given one row per deck, and the shown deck is settled before the screen is handed
// over.
DefaultDialog* ZQTeamUnitOrganizationMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(PartyComposition::kDecks);
    auto* screen = new ZQTeamUnitOrganizationMiddleDialog(std::move(args));
    ZQUserGameData* game = gameData();
    if (game) {
        screen->pickShownDeck();
        // The friend's place stays empty while the decks are edited.
        game->getZQTeamData()->SetTeamMember(4, _ST_AVATAR(), game->getZQTeamData()->GetFriendMemberFlag());
        // Place 4 comes after the deck's members 0 to 3. It is emptied in both sets because a tab
        // can bring up the other one, and each set keeps its own friend flag.
        game->getZQPVPTeamData()->SetTeamMember(4, _ST_AVATAR(), game->getZQPVPTeamData()->GetFriendMemberFlag());
        // Opened for the guild war, back goes to its battlefield.
        if (game->getZQGuildData()->getBattleGuildGotoTeamChange())
            if (TiXmlElement* element = screen->getElement()) element->SetAttribute("backtarget", kGuildWarBack);
    }
    // Starts with no next layout stored, since afterSave takes a stored name as the screen to
    // open.
    LayoutManager::getLayoutManager()->setNextMiddleDialogXml("");
    return handOverMiddleDialog(screen);
}

// The flag is kept in the user's common data and not in this dialog, so the chosen set outlives
// the screen. Without game data the answer is PVE.
bool ZQTeamUnitOrganizationMiddleDialog::pvp() const {
    ZQUserGameData* game = gameData();
    return game && game->getZQUserCommonData()->isPVP() != 0;
}

// Looked up on each call, so a change of the flag counts at once. A pointer taken before
// changeTeamDeck would still mean the old set. Null without game data, which callers check.
ZQTeamData* ZQTeamUnitOrganizationMiddleDialog::shownSet() const {
    ZQUserGameData* game = gameData();
    if (!game) return nullptr;
    return pvp() ? game->getZQPVPTeamData() : game->getZQTeamData();
}

// A current deck outside 1 to kDecks, such as 0, is replaced by the active deck of the flagged
// set, and by deck 1 if that is out of range too. The replacement is written back to the profile,
// so later calls find a valid number. Without game data the last shown deck stays.
int ZQTeamUnitOrganizationMiddleDialog::pickShownDeck() {
    ZQUserGameData* game = gameData();
    if (!game) return m_nShownDeck;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    int deck = profile->GetCurDeckIndex();
    if (deck < 1 || deck > PartyComposition::kDecks) {
        deck = pvp() ? profile->GetActivatedPVPDeckIndex() : profile->GetActivatedDeckIndex();
        if (deck < 1 || deck > PartyComposition::kDecks) deck = 1;
        profile->SetCurDeckIndex(deck);
    }
    m_nShownDeck = deck;
    return deck;
}

// The player level comes from the PVE experience for the PVP set as well, so both sets have the
// same limit. Without game data it is 0.
int ZQTeamUnitOrganizationMiddleDialog::costLimit() const {
    ZQUserGameData* game = gameData();
    if (!game) return 0;
    ZQPlayerData* levels = game->getZQPlayerData();
    return levels->getPlayerLevelInfobyLevel(levels->getPlayerLevelbyEXP(game->getZQUserCommonData()->GetPVEExp()))
        .costLimit;
}

// The deck counts from 1 and is lowered by one for the set; its range is not checked here, so
// callers pass a valid number. Empty slots have card id 0 and add nothing.
ZQTeamUnitOrganizationMiddleDialog::Totals ZQTeamUnitOrganizationMiddleDialog::totalsOf(const ZQTeamData& set,
                                                                                       int deck) {
    Totals totals;
    ZQUserGameData* game = gameData();
    if (!game) return totals;
    const ZQcardInfoData& cards = *game->getZQcardInfoData();
    for (int slot = 0; slot < PartyComposition::kSlots; ++slot) {
        const _ST_AVATAR card = set.GetUnitCards(deck - 1, slot);
        if (card.cardId == 0) continue;
        const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card.cardId);
        const int level = cardLevel(cards, card);
        const int attack = cards.getCardStatusATT(card.cardId, level, card.overLevel, 0);
        totals.hp += cards.getCardStatusHP(card.cardId, level, card.overLevel, 0);
        totals.attack += attack;
        totals.recovery += cards.getCardStatusREC(card.cardId, level, card.overLevel, 0);
        totals.agility += cards.getCardStatusAGI(card.cardId, level, card.overLevel, 0);
        totals.cost += info.cost;
        // Attack counts twice, in the total and under the card's element. Attack 300 of element 1
        // and 200 of element 3 give a total of 500 and element sums 300, 0, 200, 0. An element
        // outside 1 to 4 adds to the total only.
        if (info.element >= 1 && info.element <= 4) totals.elementAttack[static_cast<std::size_t>(info.element - 1)] += attack;
    }
    return totals;
}

// Attack, recovery and agility totals are not passed on. HP 1200, cost 35 and element attacks 300,
// 0, 200, 0 give "1200:35:300:0:200:0"; the order of the fields is their only label.
std::string ZQTeamUnitOrganizationMiddleDialog::pickerParameter(const Totals& t) {
    return SafeFormat::format("%d:%d:%d:%d:%d:%d", t.hp, t.cost, t.elementAttack[0], t.elementAttack[1],
                              t.elementAttack[2], t.elementAttack[3]);
}

void ZQTeamUnitOrganizationMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiUnitOrganization"));
    if (ZQUserGameData* game = gameData())
        game->getZQGuideData()->showGuidePopupNext(
            this, engine::MenuCallback(this, &ZQTeamUnitOrganizationMiddleDialog::menuCallback), this, kGuide);
    // The parameter means PVE, hence the negation: the flag keeps its value, and the call settles
    // the deck, tabs and banners to match it.
    changeTeamDeck(!pvp());
    if (engine::Node* header = child<engine::Node>(childByTag(kInfoPanel), kDeckHeader)) header->setVisible(true);
    if (BaseListView* list = LayoutManager::getLayoutManager()->getListView1()) {
        // Rows take no clicks of their own; taps reach the slots through their targeting sprites.
        list->setClickEnable(false);
        list->setMovedSelect(true);
    }
    // The blinking is started once here; UpdateUI_InfoDialog afterwards only shows or hides the
    // arrows.
    blink(childByTag(kLeftArrow));
    blink(childByTag(kRightArrow));
    updateInfoUI();
}

// The deck is settled first because both the row drawing and the scroll depend on m_nShownDeck;
// deck 2 is cell 1. The info panel is filled from the same deck at the end.
void ZQTeamUnitOrganizationMiddleDialog::updateInfoUI() {
    m_totals = Totals();
    pickShownDeck();
    if (BaseListView* list = LayoutManager::getLayoutManager()->getListView1()) {
        list->resetBaseListView();
        list->dovisit(BASELISTVIEW1, 0);
        list->scrollCellToBack(m_nShownDeck - 1);
    }
    UpdateUI_InfoDialog();
}

// Rows and totals still belong to the former set when this returns, so updateData and afterSave
// both call updateInfoUI afterwards.
void ZQTeamUnitOrganizationMiddleDialog::changeTeamDeck(bool pve) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    game->getZQUserCommonData()->isPVP(pve ? 0 : 1);
    // Has to follow the write of the flag: when no valid current deck is stored, the fallback
    // reads the active deck of the flagged set.
    pickShownDeck();
    // The shown set's own tab cannot be pressed.
    enableTab(this, kPveTab, !pve);
    enableTab(this, kPvpTab, pve);
    if (engine::Node* banner = childByTag(kPveBanner)) banner->setVisible(pve);
    if (engine::Node* banner = childByTag(kPvpBanner)) banner->setVisible(!pve);
    engine::trace::emit("party_set_shown", {{"pvp", !pve}, {"deck", m_nShownDeck}});
}

// The sign of number separates two uses: negative when the list has come to rest, otherwise while
// it moves. The row is filled in both cases.
void ZQTeamUnitOrganizationMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int number) {
    if (number < 0) {
        // The list has settled on a row: that deck is shown (and touches count again).
        if (row + 1 != m_nShownDeck && row >= 0 && row < PartyComposition::kDecks) {
            // Rows count from 0, so resting on row 2 shows deck 3. The number is also stored in
            // the profile, where pickShownDeck finds it when the editor is built again.
            m_nShownDeck = row + 1;
            if (ZQUserGameData* game = gameData()) game->getZQUserCommonData()->SetCurDeckIndex(m_nShownDeck);
            UpdateUI_InfoDialog();
        }
        m_bListMoving = false;
    } else {
        // Stays set until a call with a negative number; meanwhile targerSpriteCallback drops
        // touches on the slots.
        m_bListMoving = true;
    }
    UpdateUI_faceDialog(cell, row);
}

// The row need not be the shown deck, so cards are read by deckIndex, counted from 0, and the
// set's own members are left alone.
void ZQTeamUnitOrganizationMiddleDialog::UpdateUI_faceDialog(DefaultDialog* rowCell, int deckIndex) {
    ZQUserGameData* game = gameData();
    ZQTeamData* set = shownSet();
    if (!rowCell || !game || !set || deckIndex < 0 || deckIndex >= PartyComposition::kDecks) return;
    const ZQcardInfoData& cards = *game->getZQcardInfoData();
    // The bond partners are those of this deck's leader among this deck's cards.
    ZQTeamData probe;
    // A scratch set is used because the bond is worked out from a set's members. Putting this
    // row's cards into the real set would overwrite the shown deck's members whenever another row
    // is drawn.
    probe.setCardTable(&cards);
    for (int slot = 0; slot < PartyComposition::kSlots; ++slot)
        probe.SetTeamMember(slot, set->GetUnitCards(deckIndex, slot), -1);
    const int bond = probe.GetMyBondSkill();
    const std::vector<int> partners = probe.GetBondSkillAvatars();
    // Other rows are drawn too, and their bond must not replace that of the shown deck.
    if (deckIndex + 1 == m_nShownDeck) m_nBondSkill = bond;
    for (int slot = 0; slot < PartyComposition::kSlots; ++slot) {
        // Slot 0 is element 1000, slot 3 is element 4000.
        engine::Node* element = rowCell->childByTag((slot + 1) * 1000);
        if (!element) continue;
        const _ST_AVATAR card = set->GetUnitCards(deckIndex, slot);
        if (auto* target = child<TargetingSprite>(element, kSlotTarget)) {
            // Set up ahead of the empty-slot check, so an empty slot can be tapped and filled as
            // well. The slot number given here comes back as the callback's second argument.
            target->SetTouchDuration(0.4f);
            target->setData(slot, layout::text(target->getElement(), "src"), this,
                            &ZQTeamUnitOrganizationMiddleDialog::targerSpriteCallback);
        }
        // A row can be drawn again with other cards, so the mark is hidden first and shown below
        // only for a partner.
        if (engine::Node* mark = element->childByTag(kSlotBond)) mark->setVisible(false);
        // Whatever an earlier card left in the cell is reset, or the emptied slot would go on
        // showing it.
        if (card.cardId == 0) {
            resetChildPicture(element, kSlotFace);
            resetChildPicture(element, kSlotTarget);
            resetChildPicture(element, kSlotRank);
            for (int tag : {kSlotName, kSlotLevel, kSlotCost}) resetChildText(element, tag);
            setText(element, kSlotOverLevel, "");
            continue;
        }
        const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card.cardId);
        const int level = cardLevel(cards, card);
        setText(element, kSlotOverLevel, card.overLevel > 0 ? SafeFormat::format("+%d", card.overLevel) : "");
        screenkit::showCardFace(element, info, {kSlotFace, 0, kSlotRank});
        if (auto* label = child<UnitTTF>(element, kSlotLevel)) {
            label->setString(SafeFormat::format(screenkit::text("LevelString"), level));
            // Red marks a card at its highest level. Black is set explicitly, or a label once red
            // would stay red for the next card.
            label->setColor(level == info.levelMax ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 0, 0});
        }
        setText(element, kSlotCost, SafeFormat::format(screenkit::text("CostString"), info.cost));
        setText(element, kSlotName, cards.getwstrCardNamebyID(card.cardId));
        // Partners are matched by card id, not by the unique number, so two copies of a partner
        // card are both marked.
        if (std::find(partners.begin(), partners.end(), card.cardId) != partners.end())
            if (engine::Node* mark = element->childByTag(kSlotBond)) mark->setVisible(true);
    }
}

// Apart from filling the panel, this copies the shown deck into the set's members, so it has to
// run after each change of the deck or its cards.
void ZQTeamUnitOrganizationMiddleDialog::UpdateUI_InfoDialog() {
    ZQUserGameData* game = gameData();
    ZQTeamData* set = shownSet();
    if (!game || !set) return;
    m_totals = totalsOf(*set, m_nShownDeck);
    // Members 0..3 are the shown deck; the bond skill is its leader's.
    for (int slot = 0; slot < PartyComposition::kSlots; ++slot)
        set->SetTeamMember(slot, set->GetUnitCards(m_nShownDeck - 1, slot), set->GetFriendMemberFlag());
    // Read after the members are in place, since the bond is worked out from them.
    m_nBondSkill = set->GetMyBondSkill();
    engine::Node* info = childByTag(kInfoPanel);
    // The limit is only displayed beside the cost; a deck above it is shown like any other.
    setText(info, 304, SafeFormat::format(screenkit::text("CostText"), m_totals.cost, costLimit()));
    for (int e = 0; e < 4; ++e)
        setText(info, 300 + e, SafeFormat::format("%d", m_totals.elementAttack[static_cast<std::size_t>(e)]));
    engine::Node* stats = child<engine::Node>(info, kStatsPanel);
    // Names and values are paired by position, so both arrays must keep the same order.
    const char* const names[] = {"TotalStatHP", "TotalStatAtt", "TotalStatRec", "TotalStatAgi"};
    const int values[] = {m_totals.hp, m_totals.attack, m_totals.recovery, m_totals.agility};
    for (int i = 0; i < 4; ++i) {
        // Captions and values alternate: i = 1 writes the attack caption to 302 and its number to
        // 303. These tags lie under the stats panel, apart from the element labels 300 to 303 of
        // the info panel.
        setText(stats, 300 + 2 * i, screenkit::text(names[i]));
        setText(stats, 301 + 2 * i, SafeFormat::format("%d", values[i]));
    }
    std::string bond = screenkit::text("NoHaveCardSkill");
    // With no bond skill the id is not positive, and the text set above stays.
    if (m_nBondSkill > 0) {
        const _ST_SKILL_NAME skill = game->getZQcardInfoData()->getAvatarSkillNamebyID(m_nBondSkill);
        bond = " " + skill.name + ":" + skill.script;
    }
    setText(info, 305, bond);
    // Recovery is not part of the rank's point.
    setText(childByTag(kRankPanel), 300,
            game->getZQPlayerData()->getPlayerTeamRankbyPoint(m_totals.hp + m_totals.attack + m_totals.agility));
    setText(child<engine::Node>(info, kDeckHeader), 300,
            SafeFormat::format("%s %d/%d", screenkit::text("strTextTeam"), m_nShownDeck, PartyComposition::kDecks));
    // No arrow points past an end: deck 1 has no left arrow and the last deck no right one.
    if (engine::Node* arrow = childByTag(kLeftArrow)) arrow->setVisible(m_nShownDeck != 1);
    if (engine::Node* arrow = childByTag(kRightArrow)) arrow->setVisible(m_nShownDeck != PartyComposition::kDecks);
    engine::trace::emit("party_info", {{"deck", m_nShownDeck}, {"hp", m_totals.hp}, {"cost", m_totals.cost},
                                       {"bond_skill", m_nBondSkill}});
}

// Events 1 to 4 return true even when nothing is done, as while the list moves; others return
// false. Event 2 opens the picker and event 3 the card popup, while 1 and 4 have no action.
bool ZQTeamUnitOrganizationMiddleDialog::targerSpriteCallback(int event, int slot, float, float) {
    if (event < 1 || event > 4) return false;
    if (m_bListMoving || slot < 0 || slot >= PartyComposition::kSlots) return true;
    ZQTeamData* set = shownSet();
    if (!set) return true;
    if (event == 2) {
        // The picker learns its target through the set, so this is stored before the layout
        // change. Slot and deck count from 1 here: the first slot of deck 2 is stored as 1 and 2.
        set->setCompositionIndex(static_cast<std::uint8_t>(slot + 1));
        set->setCompositionDeckIndex(static_cast<std::uint8_t>(m_nShownDeck));
        set->setOriCardUnique(set->GetUnitCards(m_nShownDeck - 1, slot).uniqueNumber);
        engine::trace::emit("party_slot_tapped", {{"deck", m_nShownDeck}, {"slot", slot + 1}});
        const std::string parameter = pickerParameter(totalsOf(*set, m_nShownDeck));
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        // The change puts another middle screen in place of this one, so no member is touched
        // after it.
        if (DefaultDialog* mainMenu = getMainMenuDialog())
            layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(kPickerLayout),
                                                parameter.c_str());
        return true;
    }
    if (event == 3) ShowCardInfo(slot);
    return true;
}

// Takes the card from the shown deck itself, not from the set's members; an empty slot opens
// nothing.
void ZQTeamUnitOrganizationMiddleDialog::ShowCardInfo(int slot) {
    ZQUserGameData* game = gameData();
    ZQTeamData* set = shownSet();
    if (!game || !set) return;
    const _ST_AVATAR card = set->GetUnitCards(m_nShownDeck - 1, slot);
    if (card.cardId == 0) return;
    ZQPoupupCardInfo* popup = screenkit::CardPicker::openCardPopup(this);
    if (!popup) return;
    popup->initWithCardInfo(card.cardId, card.exp, card.overLevel, card.overSkill, 1.0f, true, false, 0, nullptr);
    if (auto* history = child<BaseTextScrollSprite>(popup, 300))
        history->initWithTextureByString(game->getZQcardInfoData()->getwstrCardHistorybyID(card.cardId));
}

void ZQTeamUnitOrganizationMiddleDialog::menuCallback(engine::Ref* sender) {
    switch (screenkit::actionOf(sender)) {
        case kPveTab:
        case kPvpTab:
            // An empty name makes afterSave switch sets instead of opening a layout. Which tab was
            // pressed need not be checked, as the shown set's own tab is disabled.
            LayoutManager::getLayoutManager()->setNextMiddleDialogXml("");
            req_party_change();
            return;
        case kReset:
            if (ZQUserGameData* game = gameData()) game->InitTeamArray();
            updateInfoUI();
            return;
        default:
            return;
    }
}

// Serves both the popup about the missing leader and those of the reply ladder. Whichever button
// was pressed, it only closes the popup.
void ZQTeamUnitOrganizationMiddleDialog::menuPopupCallback(engine::Ref*) {
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}

void ZQTeamUnitOrganizationMiddleDialog::req_party_change() {
    ZQUserGameData* game = gameData();
    ZQTeamData* set = shownSet();
    if (!game || !set) return;
    const bool pvpShown = pvp();
    ZQUserCommonData* profile = game->getZQUserCommonData();
    // Each set has its own active deck. The shown deck is compared with it because saving also
    // makes the shown deck active: looking at deck 2 while deck 1 is active needs a request even
    // with no card moved.
    const int active = pvpShown ? profile->GetActivatedPVPDeckIndex() : profile->GetActivatedDeckIndex();
    const PartyComposition::Leave leave = PartyComposition::leaving(*set, m_nShownDeck, active);
    // Indexed by the value of Leave, so the words must follow the order of its members.
    static const char* const kLeaves[] = {"no_leader", "nothing", "send"};
    engine::trace::emit("party_leave", {{"pvp", pvpShown}, {"deck", m_nShownDeck}, {"active", active},
                                        {"verdict", kLeaves[static_cast<int>(leave)]},
                                        {"next", LayoutManager::getLayoutManager()->getNextMiddleDialogXml()}});
    switch (leave) {
        case PartyComposition::Leave::NoLeader:
            screenkit::openPopup(this, screenkit::PopupDescription("ZQDefualtPopup.xml")
                                           .withText(screenkit::text("CompositionError1"))
                                           .withHandler(engine::MenuCallback(this, &ZQTeamUnitOrganizationMiddleDialog::menuPopupCallback)));
            return;
        case PartyComposition::Leave::Nothing:
            afterSave(pvpShown);
            return;
        case PartyComposition::Leave::Send:
            break;
    }
    // Twelve numbers are three decks of four slots: the whole set is sent, not just the shown
    // deck.
    const std::array<std::int64_t, 12> numbers = PartyComposition::deckNumbers(*set);
    // std::int64_t and long long can be different types, and arrays of them do not convert into
    // each other, so the numbers are copied one by one.
    std::array<long long, 12> cards{};
    std::copy(numbers.begin(), numbers.end(), cards.begin());
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager* net = NetworkManager::getNetworkManager();
    const auto selector = httpreply_selector(ZQTeamUnitOrganizationMiddleDialog::res_party_change);
    if (pvpShown)
        net->req_pvp_party_change(this, selector, profile->GetPlayerUniqueNumber(), cards,
                                  static_cast<short>(m_nShownDeck), profile->GetSecurityKey());
    else
        net->req_party_change(this, selector, profile->GetPlayerUniqueNumber(), cards, static_cast<short>(m_nShownDeck),
                              profile->GetSecurityKey());
}

void ZQTeamUnitOrganizationMiddleDialog::res_party_change(CCHttpData* reply) {
    // The callback below captures this weak reference instead of the dialog, so it does not depend
    // on the dialog being alive. If the menu is gone, get() gives null and no layout is opened.
    engine::WeakRef<DefaultDialog> mainMenu(getMainMenuDialog());
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("party_change")
            .withHandler(engine::MenuCallback(this, &ZQTeamUnitOrganizationMiddleDialog::menuPopupCallback))
            .onCardsSynced([mainMenu] {
                // The cards are as the server has them: the editor is built afresh on them.
                ZQUserGameData* game = gameData();
                if (game) game->InitTeamArray();
                LayoutManager* layouts = LayoutManager::getLayoutManager();
                if (DefaultDialog* menu = mainMenu.get())
                    layouts->changeMainMenuMiddleLayout(menu, layouts->getMainMiddleXmlDocWithFile(kLayout), nullptr);
            })
            .run(this, reply);
    // Any other outcome leaves the changed mark and the active deck as they were, so nothing
    // counts as saved.
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    ZQTeamData* set = shownSet();
    if (!game || !set) return;
    const bool pvpShown = pvp();
    // Local state follows only after success: the mark is cleared, the changed cards go to the
    // user's card map, and the shown deck becomes the active one of its set.
    set->SetisTeamChanged(false);
    game->getZQUserCommonData()->SetMapCard(set->GetChangeCardList());
    ZQUserCommonData* profile = game->getZQUserCommonData();
    if (pvpShown)
        profile->SetActivatedPVPDeckIndex(static_cast<std::int16_t>(m_nShownDeck));
    else
        profile->SetActivatedDeckIndex(static_cast<std::int16_t>(m_nShownDeck));
    afterSave(pvpShown);
}

void ZQTeamUnitOrganizationMiddleDialog::afterSave(bool pvpShown) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Kept as a copy because the stored name is cleared before it is used; left in place, it would
    // be opened again after a later save.
    const std::string next = layouts->getNextMiddleDialogXml();
    if (!next.empty()) {
        layouts->setNextMiddleDialogXml("");
        if (DefaultDialog* mainMenu = getMainMenuDialog())
            layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(next), nullptr);
        return;
    }
    if (ZQUserGameData* game = gameData()) game->InitTeamArray();
    // The argument means PVE, so passing pvpShown flips the set: true, with PVP shown, turns PVE
    // on, and false turns PVP on.
    changeTeamDeck(pvpShown);
    updateInfoUI();
}
