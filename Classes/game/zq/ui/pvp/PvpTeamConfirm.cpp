/*
 * Runs the team popup shown before a PVP fight and keeps the PVP team's four members equal to the
 * deck on display. open picks the activated deck and draws it; a swipe changes m_sShownDeck and
 * goes through the same updateMultiDeckInfo, which first copies the deck into the team data and
 * then draws the members from there. The caller must therefore treat the team data as changed by
 * mere browsing, and call restoreActivatedDeck when the popup is closed without a fight.
 */
#include "game/zq/ui/pvp/PvpTeamConfirm.h"

#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/PvpEnterReply.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;

constexpr int kDeckPanel = 2000;
constexpr int kSlotPanel = 1000;
constexpr int kSwipeArea = 200;
constexpr float kTouchSeconds = 0.4f;
constexpr int kTopBar = 51000;
constexpr int kStaminaCounter = 404;
constexpr int kStaminaCountdown = 332;

engine::Node* topBar() {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    return root ? root->childByTag(kTopBar) : nullptr;
}

}  // namespace

// The pool is stored before the menu is asked to update, so the redraw works from the new numbers.
// Without game data neither step happens.
void PvpTeamConfirm::answerStaminaRefusal(const Json::Value& reply) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    PvpEnterReply::readStaminaRefusal(reply, *game->getZQUserCommonData());
    engine::Node* countdown = child<engine::Node>(topBar(), kStaminaCountdown);
    // A countdown already on screen is left alone; a top bar without one gets no update either.
    if (countdown && !countdown->isVisible()) MainMenuEnv::current().updateMainMenuPVPStamina();
}

// Format and duration are set before start. From 20 to 15 with a maximum of 25 the text runs from
// "20/25" to "15/25".
void PvpTeamConfirm::countStamina(int from, int to, int maximum) {
    auto* counter = child<BaseCounter>(topBar(), kStaminaCounter);
    if (!counter) return;
    counter->setTextFormat("%d/%d");
    counter->setDuration(0.3f);
    counter->start(from, to, maximum, 0);
}

// From deck 2 a dx of 150 gives 1 and -150 gives 3. Exactly 100 keeps 2, since the comparisons are
// strict, and deck 3 with -150 stays 3: the decks do not wrap around.
int PvpTeamConfirm::deckAfterSwipe(int deck, int dx) {
    if (dx > kSwipeDistance && deck > 1) return deck - 1;
    if (dx < -kSwipeDistance && deck < kDecks) return deck + 1;
    return deck;
}

engine::RefPtr<PvpTeamConfirm> PvpTeamConfirm::create() {
    return engine::RefPtr<PvpTeamConfirm>::adopt(new PvpTeamConfirm());
}

// Usable again for a later popup: the deck, swipe start and panel width are reset on each call,
// and a failed opening also clears the remembered popup.
PopupDialog* PvpTeamConfirm::open(engine::Node* owner, engine::MenuCallback handler) {
    m_owner.reset(owner);
    PopupDialog* popup = owner ? screenkit::openPopup(owner, screenkit::PopupDescription(kLayout)
                                                                 .withText(screenkit::text("PVPTeamCheck"))
                                                                 .withHandler(std::move(handler)))
                               : nullptr;
    m_popup.reset(popup);
    ZQUserGameData* game = screenkit::gameData();
    m_sShownDeck = game ? game->getZQUserCommonData()->GetActivatedPVPDeckIndex() : 1;
    if (m_sShownDeck < 1 || m_sShownDeck > kDecks) m_sShownDeck = 1;
    m_nSwipe = 0;
    // A width of 0 keeps swipes off until the touch area has been found and measured.
    m_nPanelWidth = 0;
    if (!popup) return nullptr;
    engine::Node* deckPanel = popup->childByTag(kDeckPanel);
    if (deckPanel) deckPanel->setVisible(true);
    screenkit::blink(child<engine::Node>(deckPanel, 203));
    screenkit::blink(child<engine::Node>(deckPanel, 204));
    if (auto* area = child<TargetingSprite>(deckPanel, kSwipeArea)) {
        area->SetTouchDuration(kTouchSeconds);
        // The touch area keeps the picture its layout element names; only the callback is added.
        area->setData(0, layout::text(area->getElement(), "src"), this, &PvpTeamConfirm::targerTeamBGCallback);
        m_nPanelWidth = static_cast<int>(area->contentSize().width);
    }
    // Needs m_popup and m_sShownDeck set above, since it reads both instead of taking arguments.
    updateMultiDeckInfo();
    return popup;
}

void PvpTeamConfirm::setCurTeamMamber() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQTeamData* team = game->getZQPVPTeamData();
    // Shown decks count from 1 while the stored decks are indexed from 0, hence the minus one:
    // deck 3 reads index 2.
    for (int i = 0; i < 4; ++i) team->SetTeamMember(i, team->GetUnitCards(m_sShownDeck - 1, i), -1);
}

// Changes the deck number and the team data only; a popup still standing is not redrawn.
void PvpTeamConfirm::restoreActivatedDeck() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    m_sShownDeck = game->getZQUserCommonData()->GetActivatedPVPDeckIndex();
    if (m_sShownDeck < 1 || m_sShownDeck > kDecks) m_sShownDeck = 1;
    setCurTeamMamber();
}

void PvpTeamConfirm::updateMultiDeckInfo() {
    PopupDialog* popup = m_popup.get();
    ZQUserGameData* game = screenkit::gameData();
    if (!popup || !game) return;
    engine::Node* deckPanel = popup->childByTag(kDeckPanel);
    screenkit::setChildText(deckPanel, 300,
                            SafeFormat::format("%s %d/%d", screenkit::text("strTextTeam"), int(m_sShownDeck), kDecks));
    // Arrow 203 belongs to the previous deck and 204 to the next: deck 1 hides 203, deck 3 hides
    // 204, deck 2 shows both.
    screenkit::showChild(deckPanel, 203, m_sShownDeck != 1);
    screenkit::showChild(deckPanel, 204, m_sShownDeck != kDecks);
    // Must come before the loop below, which reads the members back from the team and would
    // otherwise draw the deck shown before.
    setCurTeamMamber();
    engine::trace::emit("pvp_deck_shown", {{"deck", int(m_sShownDeck)}});

    ZQTeamData* team = game->getZQPVPTeamData();
    const ZQcardInfoData& cards = *game->getZQcardInfoData();
    engine::Node* slots = popup->childByTag(kSlotPanel);
    for (int i = 0; i < 4; ++i) {
        // The slots are tagged 1000, 2000, 3000 and 4000 for members 0 to 3.
        engine::Node* slot = child<engine::Node>(slots, kSlotPanel + 1000 * i);
        if (!slot) continue;
        const _ST_AVATAR card = team->GetTeamMember(i);
        // An empty place has its pictures and labels reset, or the card of the previously shown
        // deck would remain visible there.
        if (card.cardId <= 0) {
            for (int tag : {200, 201, 203}) screenkit::resetChildPicture(slot, tag);
            for (int tag : {300, 301, 302}) screenkit::resetChildText(slot, tag);
            screenkit::setChildText(slot, 330, std::string());
            continue;
        }
        const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card.cardId);
        // The level is not stored with the card; it follows from its experience and the level
        // table its status record names.
        const int level = cards.getCardLevelbyEXP(card.exp, cards.getZQcardStatusbyID(card.cardId).levelTable);
        if (auto* face = child<BaseSprite>(slot, 200))
            face->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
        if (auto* touch = child<TargetingSprite>(slot, 202)) {
            touch->SetTouchDuration(kTouchSeconds);
            // The member's index travels as the target's id and comes back as the callback's
            // second argument, which ShowCardInfo uses to find the card.
            touch->setData(i, layout::text(touch->getElement(), "src"), this, &PvpTeamConfirm::targerSpriteCallback);
        }
        if (auto* label = child<UnitTTF>(slot, 301)) {
            label->setString(screenkit::codeTextOf("LevelString", {std::int64_t{level}}));
            // Red marks a card at its maximum level. Black is set explicitly because the label is
            // reused from deck to deck.
            label->setColor(level == info.levelMax ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 0, 0});
        }
        screenkit::setChildText(slot, 302, screenkit::codeTextOf("CostString", {std::int64_t{info.cost}}));
        screenkit::setChildText(slot, 300, cards.getwstrCardNamebyID(card.cardId));
        // Elements count from 1, the picture array from 0.
        screenkit::showArrayPicture(slot, 201, info.element - 1);
        if (auto* rank = child<BaseSprite>(slot, 203))
            rank->initWithFile(SafeFormat::format("ZQ/Image/ZQ_CardFaceRank_%d.png", int(info.rank)));
        // An over level of 0 writes an empty text, which also clears a "+n" left by another deck's
        // card.
        screenkit::setChildText(slot, 330, card.overLevel != 0 ? SafeFormat::format("+%d", int(card.overLevel)) : "");
    }
}

// Event 1 records where the touch began and event 2 measures the distance from there. A touch
// starting at 400 and released at 250 gives -150, the next deck.
bool PvpTeamConfirm::targerTeamBGCallback(int event, int, float x, float) {
    if (event == 1) {
        m_nSwipe = static_cast<int>(x);
        return true;
    }
    if (event != 2 || m_nPanelWidth <= 1) return false;
    const int dx = static_cast<int>(x) - m_nSwipe;
    m_nSwipe = 0;
    const int deck = deckAfterSwipe(m_sShownDeck, dx);
    // A tap, or a swipe beyond the first or last deck, ends here without a redraw or a slide.
    if (deck == m_sShownDeck) return false;
    // Going to a later deck gives -1, so with a panel 600 wide the members start 300 to the right
    // of their place; going to an earlier deck starts them 300 to the left.
    const int direction = deck < m_sShownDeck ? 1 : -1;
    m_sShownDeck = static_cast<short>(deck);
    updateMultiDeckInfo();
    // The members slide in from the side the swipe came from.
    if (PopupDialog* popup = m_popup.get()) {
        if (engine::Node* slots = popup->childByTag(kSlotPanel)) {
            const engine::Vec2 home = slots->position();
            slots->stopAllActions();
            slots->setPosition({home.x - direction * m_nPanelWidth / 2.0f, home.y});
            slots->runAction(engine::MoveTo::create(0.2f, home));
        }
    }
    return false;
}

bool PvpTeamConfirm::targerSpriteCallback(int event, int member, float, float) {
    // Only event 3 opens the card; events 1, 2 and 4 are answered true without doing anything
    // here.
    if (event == 3) {
        ShowCardInfo(member);
        return false;
    }
    return event == 1 || event == 2 || event == 4;
}

void PvpTeamConfirm::ShowCardInfo(int member) {
    ZQUserGameData* game = screenkit::gameData();
    // The owner is held weakly, so it may be gone by the time of the touch; then no card is shown.
    engine::Node* owner = m_owner.get();
    if (!game || !owner) return;
    screenkit::showMemberCardInfo(owner, game->getZQPVPTeamData()->GetTeamMember(member), member);
}
