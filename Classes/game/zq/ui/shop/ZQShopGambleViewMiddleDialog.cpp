/*
 * Plays the reveal of a finished card draw and then lists the drawn records. Fed a row, updateData
 * credits the draw first, since the credit's result picks the motion, and then opens the reveal
 * popup; fed nothing, it goes straight to updateKindofUI, which fills the list. The reveal is a
 * chain of delayed actions run on this screen: callfunc_EffectEnd raises m_nRevealIndex, and
 * changeCardEffect shows that record and schedules the next callfunc_EffectEnd. A press on the
 * popup moves the index or ends the chain through closeReveal, which also leads to updateKindofUI.
 */
#include "game/zq/ui/shop/ZQShopGambleViewMiddleDialog.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/DrawCredit.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/GambleDraw.h"
#include "game/zq/ui/shop/GambleReveal.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "game/zq/ui/shop/ZQShopGambleMiddleDialog.h"
#include "game/zq/ui/team/TeamCardEffect.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kClose = 105;
constexpr int kYes = 106;
// Tags are unique only among the children of one parent: 200 is the title on this screen, the
// picture in a list cell and the motion's holder in the popup, and 201 is this screen's backdrop
// but the rank base in the popup.
constexpr int kTitle = 200;
constexpr int kBackdrop = 209;
constexpr int kViewBackdrop = 201;
constexpr int kPicture = 200;
constexpr int kEffectHolder = 200;
constexpr int kRankBase = 201;
constexpr int kRankText = 202;
constexpr int kRankMark = 203;
constexpr int kSkipText = 300;
constexpr int kCountText = 301;
// These two are children of the motion, not of the popup, so they are looked up through m_effect.
constexpr int kRecordNode = 3;
constexpr int kRareNode = 4;
constexpr int kKakaoSignIn = 3;
constexpr int kGameFriend = 2;
constexpr const char* kBoastLayout = "ZQCommon_BoastMiddleDialog.xml";

// Takes a null parent, so lookups can be chained without a test at each step.
engine::Node* childOf(engine::Node* parent, int tag) {
    return parent ? parent->childByTag(tag) : nullptr;
}

void traceReveal(const char* step, int index, int total) {
    engine::trace::emit("gamble_reveal", {{"step", step}, {"index", index}, {"total", total}});
}

// The deck and ball pictures of an offer kind's reveal; empty for the kinds that keep the motion's.
std::pair<std::string, std::string> deckOf(int kind) {
    // The order of the tests matters. The last one is a range over the kind values and includes
    // GACHA_N_BP, its upper bound, which would turn Brown if the Red test did not catch it first.
    // A new kind inside the range is Brown too unless it gets its own test before that one.
    const char* colour = nullptr;
    if (kind == GACHA_SOULSTAR || kind == GACHA11_SOULSTAR) colour = "Gold";
    else if (kind == GACHA_MP || kind == GACHA10_MP || kind == GACHA_N_MP) colour = "Blue";
    else if (kind == GACHA_BP || kind == GACHA10_BP || kind == GACHA_N_BP) colour = "Red";
    else if (kind == GACHA_FREECOUPON || kind == GACHA_PREMIUMCOUPON) colour = "Green";
    else if (kind >= GACHA_GAMEMONEY && kind <= GACHA_N_BP && kind != GACHA_PLATINUMCOUPON) colour = "Brown";
    // GACHA_PLATINUMCOUPON and the kinds outside the range end here; the caller takes the empty
    // names as a sign to leave the motion's pictures alone.
    if (!colour) return {};
    return {SafeFormat::format("ZQ/Image/ZQ_EFF_Gotcha_Deck_%s.png", colour),
            SafeFormat::format("ZQ/Image/ZQ_EFF_Gotcha_RazideRade_%s.png", colour)};
}

}  // namespace

ZQShopGambleViewMiddleDialog::ZQShopGambleViewMiddleDialog(MiddleDialogArgs&& args)
    : TeamGridScreen(std::move(args), false, false) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
    // The records are taken once, at construction. The reveal, the list, the card popup and the
    // boast all index this vector, while credit() works from the card table itself.
    if (ZQUserGameData* game = gameData()) m_vecRecords = game->getZQcardInfoData()->getResultGambleList();
}

DefaultDialog* ZQShopGambleViewMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopGambleViewMiddleDialog(std::move(args)));
}

// Showing the bars also makes this screen visible, but hiding them leaves the screen's own
// visibility as it is. Each way out of the reveal therefore has to pass true here.
void ZQShopGambleViewMiddleDialog::showBars(bool shown) {
    DefaultDialog* mainMenu = getMainMenuDialog();
    for (int tag : {DEFAULTDLG_BOTTOM, DEFAULTDLG_TOP})
        if (engine::Node* bar = childOf(mainMenu, tag)) bar->setVisible(shown);
    if (shown) setVisible(true);
}

void ZQShopGambleViewMiddleDialog::updateData(const std::string& parameter) {
    const float csf = engine::Director::instance().contentScaleFactor();
    if (engine::Node* backdrop = childByTag(kViewBackdrop)) {
        // The numbers are scale factors that grow with the content scale: at a factor of 2 the
        // backdrop is scaled by 1180 and 820.
        backdrop->setScaleX(590 * csf);
        backdrop->setScaleY(410 * csf);
    }
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData& cards = *game->getZQcardInfoData();
    // Nothing is credited on this path, so m_bBoastable keeps its false and the boast is not
    // offered a second time. The offer is found again through the row that the other path stored
    // in the card table.
    if (parameter.empty()) {
        setVisible(true);
        m_nDrawRow = cards.getResultGambleRow();
        m_offer = cards.getGambleInfobyIndex(m_nDrawRow);
        updateKindofUI();
        return;
    }
    m_nDrawRow = std::atoi(parameter.c_str());
    // Stored so that a later visit without a parameter can find the same offer.
    cards.setResultGambleRow(m_nDrawRow);
    m_offer = cards.getGambleInfobyIndex(m_nDrawRow);
    showBars(false);
    // Must come before the reveal: it sets m_bRareDraw, which showGachaEffectPopup reads to choose
    // the motion.
    credit();
    showGachaEffectPopup();
}

void ZQShopGambleViewMiddleDialog::credit() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    const std::optional<DrawCredit::Result> result = DrawCredit::creditLastDraw(profile, *game->getZQcardInfoData());
    // Without a result both flags stay false, so the reveal uses the plain motion and no boast
    // follows.
    if (result) {
        m_bBoastable = result->boastable;
        m_bRareDraw = result->rareDraw;
        DefaultDialog* mainMenu = getMainMenuDialog();
        // Premium currency and game money count from the old balance to the new one. The two
        // staminas get the new value as both start and end, so they change without a run, and
        // carry their maximum for the "%d/%d" text.
        for (const DrawCredit::ItemChange& change : result->items) {
            const int before = static_cast<int>(change.before);
            const int after = static_cast<int>(change.after);
            switch (change.giftKind) {
                case ZQUserGameData::kGiftPremiumCurrency:
                    shopscreen::countTo(shopscreen::topCounter(mainMenu, 401), "%d", before, after, 0);
                    break;
                case ZQUserGameData::kGiftGameMoney:
                    shopscreen::countTo(shopscreen::topCounter(mainMenu, 402), "%d", before, after, 0);
                    break;
                case ZQUserGameData::kGiftPVEStamina:
                    shopscreen::countTo(shopscreen::topCounter(mainMenu, 403), "%d/%d", after, after,
                                        profile.GetPVEStaminaMax());
                    break;
                case ZQUserGameData::kGiftPVPStamina:
                    shopscreen::countTo(shopscreen::topCounter(mainMenu, 404), "%d/%d", after, after,
                                        profile.GetPVPStaminaMax());
                    break;
                default:
                    break;
            }
        }
        ZQUserGameData::updateMainMenuBottmLayer();
    }
    // Emitted whether or not something was credited; the balances are read from the profile after
    // the credit.
    engine::trace::emit("gamble_credit", {{"credited", result.has_value()},
                                          {"cards", result ? result->cards : 0},
                                          {"items", result ? static_cast<int>(result->items.size()) : 0},
                                          {"premium", profile.GetRazideRadeCount()},
                                          {"shields", profile.GetShieldItem()},
                                          {"slots", profile.GetCardSlotMax()}});
}

void ZQShopGambleViewMiddleDialog::showGachaEffectPopup() {
    m_nRevealIndex = 0;
    const int total = static_cast<int>(m_vecRecords.size());
    ZQUserGameData* game = gameData();
    // A rare draw has two motions, depending on whether the first record is itself a rare
    // character card. If only the fifth of eleven is rare, the draw starts with
    // "RareGachaFrontEffect", and showRecord adds "RareGachaEffect" when the fifth is shown.
    std::string name = "GachaEffect";
    if (m_bRareDraw && game) {
        const bool firstRare = !m_vecRecords.empty() &&
                               ZQcardInfoData::getCardTypebyID(m_vecRecords.front().cardId) ==
                                   ZQcardInfoData::kCardKindCharacter &&
                               game->getZQcardInfoData()->getZQcardInfobyID(m_vecRecords.front().cardId).rankGroup >=
                                   DrawCredit::kRarityThreshold;
        name = firstRare ? "FirstRareGachaEffect" : "RareGachaFrontEffect";
    }
    float length = 0;
    engine::Node* effect = TeamCardEffect::start(name, &length);
    PopupDialog* popup = nullptr;
    // The test of total also protects the front() call further down, which needs at least one
    // record.
    if (effect && total > 0)
        popup = screenkit::openPopup(
            popupParent(), screenkit::PopupDescription(kEffectPopup)
                               .withHandler(engine::MenuCallback(this, &ZQShopGambleViewMiddleDialog::menuEffPopupCallback)));
    // Without its motion (or its popup) the reveal cannot be played: the drawn cards, already
    // credited, are listed at once rather than leaving an empty screen without its bars.
    if (!popup) {
        traceReveal("missing", 0, total);
        showBars(true);
        updateKindofUI();
        return;
    }
    // Both are weak references, so the later steps fetch them anew and test for null before using
    // them.
    m_effectPopup.reset(popup);
    m_effect.reset(effect);
    traceReveal("started", 0, total);
    // The whole window answers, once the motion has almost played.
    ZQBattleDailyMissionReward::coverWindow(popup);
    screenkit::showChild(popup, kBackdrop, true);
    const auto [deck, ball] = deckOf(m_offer.kind);
    if (!deck.empty()) {
        if (auto* one = dynamic_cast<BaseSprite*>(childOf(effect, 1))) one->initWithFile(deck);
        if (auto* two = dynamic_cast<BaseSprite*>(childOf(effect, 2))) two->initWithFile(ball);
    }
    // The holder stands at the middle of the window.
    effect->setPosition({0, 0});
    if (engine::Node* holder = childOf(popup, kEffectHolder)) holder->addChild(effect, 0, 1);
    // The chain runs on this screen and not on the popup, so removing the popup does not stop it;
    // closeReveal has to. For a motion of 6 s the first callfunc_EffectEnd comes after 5.9 s, and
    // the max keeps a very short motion from giving a negative delay.
    runAction(engine::Sequence::create(
        {engine::CallFunc::create([] { screenkit::sound(5081); }), engine::DelayTime::create(std::max(0.0f, length - 0.1f)),
         engine::CallFunc::create(this, &ZQShopGambleViewMiddleDialog::callfunc_EffectEnd)}));
    // Hidden first because showRecord turns them on only for a character card; another kind of
    // record leaves them off.
    for (int tag : {kRankBase, kRankText, kRankMark}) screenkit::showChild(popup, tag, false);
    showRecord(m_vecRecords.front(), length, true);
    if (total > 1) {
        screenkit::setChildText(popup, kSkipText, screenkit::text("GambleSkip"));
        screenkit::setChildText(popup, kCountText, SafeFormat::format("( %d / %d )", 1, total));
        // Timed back from the motion's end, like the first card's rank letters: with a length of 6
        // s the delay is 4.2 s.
        screenkit::showLater(childOf(popup, kSkipText), length - 1.8f, 0.4f);
        screenkit::showLater(childOf(popup, kCountText), length - 1.8f, 0.4f);
    } else {
        // A single record has nothing to skip or count.
        screenkit::showChild(popup, kSkipText, false);
        screenkit::showChild(popup, kCountText, false);
    }
    traceReveal("shown", 0, total);
}

// Draws one record into the motion's node and, for a character card, its rank letters. For the
// first record, length is the motion's length and sets the letters' delay; later records pass 0
// and use short fixed delays.
void ZQShopGambleViewMiddleDialog::showRecord(const _ST_AVATAR& record, float length, bool first) {
    PopupDialog* popup = m_effectPopup.get();
    engine::Node* effect = m_effect.get();
    ZQUserGameData* game = gameData();
    if (!popup || !effect || !game) return;
    engine::Node* node = childOf(effect, kRecordNode);
    const bool character = ZQcardInfoData::getCardTypebyID(record.cardId) == ZQcardInfoData::kCardKindCharacter;
    gamblereveal::drawRecord(gamblereveal::pictureOn(node), record, 1.0f, 0.75f);
    if (!first) screenkit::showLater(gamblereveal::pictureOn(node), 0.1f, 0.4f);
    // Other records have no rank, so they end here with only their picture. The previous card's
    // letters must already be hidden by then, which changeCardEffect sees to.
    if (!character || record.cardId < 1) return;
    const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(record.cardId);
    screenkit::showChild(popup, kRankBase, true);
    const gamblereveal::RankLetters letters = gamblereveal::showRankLetters(popup, info.rank);
    BaseSprite* text = letters.text;
    BaseSprite* mark = letters.mark;
    const bool withMark = mark != nullptr;
    // The return also skips the rare effect below: a rare first card already has its own opening
    // motion.
    if (first) {
        screenkit::showLater(text, length - 1.8f, 0.4f);
        if (withMark) screenkit::showLater(mark, length - 1.8f, 0.4f);
        return;
    }
    screenkit::showLater(text, 0.4f, 0);
    if (withMark) screenkit::showLater(mark, 0.4f, 0.4f);
    if (info.rankGroup >= DrawCredit::kRarityThreshold) {
        engine::Node* holder = childOf(effect, kRareNode);
        float rareLength = 0;
        engine::Node* rare = holder ? ZQ::ActionManager::getActionManager()->startEffect(
                                          TeamCardEffect::kMotionFile, "RareGachaEffect", &rareLength, false, false, 0,
                                          false, 1)
                                    : nullptr;
        // Tag 1 under the holder is kept for this effect, so the one from an earlier rare card is
        // removed before the new one takes its place.
        if (rare) {
            holder->stopAllActions();
            holder->removeChildByTag(1, true);
            rare->setPosition({0, 0});
            holder->addChild(rare, 0, 1);
        }
    }
}

// Ends the showing of one record. The index is raised first, so from here on it names the record
// to show next; after the last record it equals the total and the chain stops, leaving the popup
// open until a press.
void ZQShopGambleViewMiddleDialog::callfunc_EffectEnd() {
    PopupDialog* popup = m_effectPopup.get();
    if (!popup) return;
    const int total = static_cast<int>(m_vecRecords.size());
    ++m_nRevealIndex;
    // Runs at each step, but only the first call changes anything: the button then stays enabled
    // for the rest of the reveal.
    if (auto* button = child<BaseButton>(popup, kClose))
        if (engine::MenuItem* item = button->getMenuItem()) item->setEnabled(true);
    if (m_nRevealIndex == 1) traceReveal("ready", m_nRevealIndex, total);
    if (m_nRevealIndex >= total) return;
    // The deck and the ball belong to the opening, so their actions stop before the next record is
    // drawn.
    if (engine::Node* effect = m_effect.get())
        for (int tag : {1, 2})
            if (engine::Node* node = effect->childByTag(tag)) node->stopAllActions();
    changeCardEffect();
}

// Shows the record at m_nRevealIndex and schedules the next step.
void ZQShopGambleViewMiddleDialog::changeCardEffect() {
    PopupDialog* popup = m_effectPopup.get();
    const int total = static_cast<int>(m_vecRecords.size());
    if (!popup || m_nRevealIndex < 0 || m_nRevealIndex >= total) return;
    const _ST_AVATAR& record = m_vecRecords[static_cast<std::size_t>(m_nRevealIndex)];
    if (engine::Node* effect = m_effect.get())
        if (engine::Node* picture = gamblereveal::pictureOn(effect->childByTag(kRecordNode))) {
            // Actions are stopped before hiding, since a delayed show still pending from the
            // previous record could bring the old part back.
            picture->stopAllActions();
            picture->setVisible(false);
        }
    for (int tag : {kRankText, kRankMark})
        if (engine::Node* part = popup->childByTag(tag)) {
            part->stopAllActions();
            part->setVisible(false);
        }
    showRecord(record, 0, false);
    // At the second to last record a press closes instead of skipping, so the hint goes: with 11
    // records this is index 9, shown as "( 10 / 11 )".
    if (total == m_nRevealIndex + 2) screenkit::showChild(popup, kSkipText, false);
    screenkit::setChildText(popup, kCountText, SafeFormat::format("( %d / %d )", m_nRevealIndex + 1, total));
    traceReveal("shown", m_nRevealIndex, total);
    runAction(engine::Sequence::create({engine::DelayTime::create(kRecordSeconds),
                                        engine::CallFunc::create(this, &ZQShopGambleViewMiddleDialog::callfunc_EffectEnd)}));
}

void ZQShopGambleViewMiddleDialog::menuEffPopupCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != kClose || !m_effectPopup.get()) return;
    const int total = static_cast<int>(m_vecRecords.size());
    // With 11 records, a press at index 3 sets the index to 9 and starts no timer. The delay
    // already running then calls callfunc_EffectEnd, which raises it to 10 and shows the last
    // record. Another press before that finds 9 and closes at once. With one or two records the
    // first press closes.
    if (m_nRevealIndex >= total - 2) {
        closeReveal();
        return;
    }
    screenkit::showChild(m_effectPopup.get(), kSkipText, false);
    m_nRevealIndex = total - 2;
    traceReveal("skipped", m_nRevealIndex, total);
}

// Stopping the actions ends the pending step, which would otherwise fire during the list.
// updateKindofUI comes last because it may switch to another screen.
void ZQShopGambleViewMiddleDialog::closeReveal() {
    traceReveal("closed", m_nRevealIndex, static_cast<int>(m_vecRecords.size()));
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    m_effectPopup.reset(nullptr);
    m_effect.reset(nullptr);
    stopAllActions();
    showBars(true);
    updateKindofUI();
}

// The common end of all paths: sets the title and notice for the offer, then fills the list or, at
// one point of the guide, leaves the screen. m_offer must be set before the call.
void ZQShopGambleViewMiddleDialog::updateKindofUI() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    if (auto* title = child<BaseSprite>(this, kTitle))
        title->initWithFile(SafeFormat::format("ZQ/%s/Image/%s", screenkit::text("Locale"), m_offer.barImage));
    const bool premium = m_offer.kind == GACHA_SOULSTAR || m_offer.kind == GACHA11_SOULSTAR;
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey(
        premium ? "strNotiGambleRazideRadeView" : "strNotiGambleView", false);
    ZQGuideData* guides = game->getZQGuideData();
    // With guide 20005 complete and 20009 still open, a player whose soul open count is above zero
    // goes back to the draw's offer list. The return leaves the result list empty and skips the
    // boast.
    if (game->getZQUserCommonData()->GetSoulOpenCount() > 0 && guides->isComplete(20005) && !guides->isComplete(20009)) {
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        if (DefaultDialog* mainMenu = getMainMenuDialog())
            layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getShopGambleListMiddleXmlDocWithFile(), nullptr);
        return;
    }
    // Must be set before reloadList: entryCount() reports 0 until then, which keeps the list empty
    // during the reveal.
    m_listShown = true;
    reloadList();
    engine::trace::emit("gamble_list", {{"rows", screenkit::CardPicker::rowsFor(m_vecRecords.size())},
                                        {"records", static_cast<int>(m_vecRecords.size())}});
    // m_bBoastable comes only from a credit made by this same screen object, so a list shown again
    // makes no offer.
    if (m_bBoastable && game->getIntValue("LoginType") == kKakaoSignIn) showBoastGetNewCardPopup();
}

void ZQShopGambleViewMiddleDialog::updateCellData(DefaultDialog* cell, int index) {
    // A cell past the last record is left untouched.
    if (!cell || index < 0 || static_cast<std::size_t>(index) >= m_vecRecords.size()) return;
    const _ST_AVATAR& record = m_vecRecords[static_cast<std::size_t>(index)];
    if (record.cardId < 1) return;
    gamblereveal::drawRecord(child<BaseSprite>(cell, kPicture), record, 0.33f, 0.25f);
}

void ZQShopGambleViewMiddleDialog::ShowCardInfo(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_vecRecords.size()) return;
    DefaultDialog* cell = cellOf(index);
    // A cell scrolled out or hidden has no picture to open the card from.
    if (!cell || !cell->isVisible()) return;
    const _ST_AVATAR& record = m_vecRecords[static_cast<std::size_t>(index)];
    if (record.cardId < 1) return;
    engine::Node* source = cell->childByTag(kPicture);
    screenkit::CardPicker::showCardInfoByKind(popupParent(), record, source, false);
}

void ZQShopGambleViewMiddleDialog::onButton(int id) {
    if (id != kClose) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getShopGambleListMiddleXmlDocWithFile(), nullptr);
}

std::pair<std::string, std::string> ZQShopGambleViewMiddleDialog::boastOf(const std::vector<_ST_AVATAR>& records) {
    ZQUserGameData* game = gameData();
    if (!game) return {};
    const ZQcardInfoData& cards = *game->getZQcardInfoData();
    const _ST_AVATAR* chosen = nullptr;
    // Starting at -1 lets a card of rank 0 be chosen. With qualifying ranks 5, 7, 7 the third card
    // wins.
    int best = -1;
    for (const _ST_AVATAR& record : records) {
        if (ZQcardInfoData::getCardTypebyID(record.cardId) != ZQcardInfoData::kCardKindCharacter || record.cardId < 1)
            continue;
        const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(record.cardId);
        // The group only decides whether a card qualifies; the choice between qualifying cards
        // goes by rank.
        if (info.rankGroup <= DrawCredit::kBoastRankGroup) continue;
        // A later card of an equal rank wins.
        if (info.rank >= best) {
            best = info.rank;
            chosen = &record;
        }
    }
    if (!chosen) return {};
    const std::string name =
        SafeFormat::format(screenkit::text("BoastGetCardNameString"), ZQcardInfoData::getCardRank(best),
                           cards.getwstrCardNamebyID(chosen->cardId));
    return {name, SafeFormat::format("[%d]", chosen->cardId)};
}

void ZQShopGambleViewMiddleDialog::showBoastGetNewCardPopup() {
    std::tie(m_strBoastCardName, m_strBoastCardIds) = boastOf(m_vecRecords);
    // Empty ids mean that no card qualified, so nothing is asked.
    if (m_strBoastCardIds.empty()) return;
    engine::trace::emit("gamble_boast", {{"name", m_strBoastCardName}, {"ids", m_strBoastCardIds}});
    screenkit::openPopup(popupParent(),
                         screenkit::PopupDescription("ZQDefualtPopup2.xml")
                             .withText(SafeFormat::format(screenkit::text("BoastGetCardInfo"), m_strBoastCardName))
                             .withHandler(engine::MenuCallback(this, &ZQShopGambleViewMiddleDialog::menuPopupCallback))
                             .withButton(105, kClose)
                             .withButton(106, kYes));
}

// Serves both the boast question and the message opened at its end. The popup is removed before
// the id is acted on, so either button closes it.
void ZQShopGambleViewMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id != kClose && id != kYes) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->removePriorityPopupDialog(popupParent());
    ZQUserGameData* game = gameData();
    if (id != kYes || !game) return;
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    // The first social friend whose stored state is not kGameFriend is enough to open the boast
    // screen; which friend it was is not passed on. The message below appears when the list is
    // empty or everyone on it already has that state.
    for (const _ST_SNSFRIENDONGAME& snsFriend : profile.GetListSNSFriendOnGame()) {
        if (profile.GetMapSNSFriendOnGame(snsFriend.userId) == kGameFriend) continue;
        // Three fields joined by colons: this screen's layout, the card's name and its id in
        // brackets, such as "[12]".
        const std::string parameter =
            std::string(kLayout) + ":" + m_strBoastCardName + ":" + m_strBoastCardIds;
        if (DefaultDialog* mainMenu = getMainMenuDialog())
            layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(kBoastLayout),
                                                parameter.c_str());
        return;
    }
    shopscreen::showMessage(popupParent(), screenkit::text("strBoastFailNotFriend"),
                            engine::MenuCallback(this, &ZQShopGambleViewMiddleDialog::menuPopupCallback), false);
}
