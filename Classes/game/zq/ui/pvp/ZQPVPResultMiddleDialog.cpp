/*
 * Shows how a PVP fight ended, adds its rewards to the player's profile once, and offers the ways
 * on from there. The constructor sizes the reward list, then updateData writes the texts, books
 * the rewards, runs the top bar counters and opens the level-up effect, whose closing leads on to
 * a guide. The result data is shared and is read again at each step, also when a rematch reply
 * comes in, so it must still describe the same fight then. showTexts also chooses the layout the
 * back button will use.
 */
#include "game/zq/ui/pvp/ZQPVPResultMiddleDialog.h"

#include <utility>
#include <vector>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/pvp/PvpLevelUp.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"

namespace {

using screenkit::child;

constexpr int kTitlePanel = 1000;
constexpr int kRewardPanel = 2000;
constexpr int kWonMark = 200;
constexpr int kLostMark = 201;
constexpr int kRematchButton = 105;
constexpr int kTournamentButton = 106;
constexpr int kBackButton = 107;
constexpr int kBattleLogButton = 108;
constexpr int kSingleCombatButton = 109;
constexpr int kRewardList = 40000;
constexpr int kListRows = 45000;
constexpr int kRowPicture = 200;
constexpr int kSoulStarCounter = 401;
// Highest character id that inputMyInventory puts among the player's cards; 2000 is still taken,
// 2001 is not.
constexpr int kCharacterIdLimit = 2000;
constexpr int kWon = 1;
constexpr int kLost = 2;
constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kSingleCombatList = "ZQPVP_SingleCombat_EnemyListMiddleDialog.xml";
constexpr const char* kTournamentList = "ZQPVP_Tournament_EnemyListMiddleDialog.xml";
constexpr const char* kTreasureScreen = "ZQPVP_Tournament_SelectMaterialMiddleDialog.xml";
constexpr const char* kBattleLog = "ZQPVP_BattleLogMiddleDialog.xml";

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

}  // namespace

DefaultDialog* ZQPVPResultMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQPVPResultMiddleDialog(std::move(args)));
}

// The list gets one row when a card was won and none otherwise, which is why the drawing and card
// info methods accept only row 0.
ZQPVPResultMiddleDialog::ZQPVPResultMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    const bool card = game().getZQPVPResultData()->GetRewardCard().cardId > 0;
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(card ? 1 : 0);
}

// A lost fight turns a positive reward into a loss: 500 becomes -500. Zero and negative amounts
// pass through unchanged, so they are never flipped into a gain.
int ZQPVPResultMiddleDialog::rewardMoney(const ZQPVPResultData& result) {
    const int money = result.GetRewardGameMoney();
    return money > 0 && result.GetPVPBattleActionType() == kLost ? -money : money;
}

// Adds the rewards to the profile and returns the values before and after, which drive the
// counters and the level-up effect.
ZQPVPResultMiddleDialog::Booking ZQPVPResultMiddleDialog::bookRewards(ZQUserPVPData& pvp, const ZQPVPResultData& result,
                                                                      ZQUserCommonData& common) {
    Booking booking;
    // The flag is the guard against paying twice. It is cleared before anything is added, so
    // opening this screen again for the same fight returns an empty booking.
    if (!pvp.GetShowResult()) return booking;
    pvp.SetShowResult(false);
    booking.booked = true;
    booking.oldExp = common.GetPVPExp();
    // The result holds two exp parts, picked by the bool, and both are added: 100 with parts of 30
    // and 5 gives 135. Soul stars and red balls are summed the same way.
    booking.newExp = booking.oldExp + result.GetPVPExp(true) + result.GetPVPExp(false);
    common.SetPVPExp(booking.newExp);
    booking.oldMoney = common.GetGameMoney();
    common.SetGameMoney(booking.oldMoney + result.GetGameMoney(false) + rewardMoney(result) + result.GetGameMoney(true));
    // Read back from the profile instead of reusing the sum, so the counter ends on the amount the
    // profile really holds.
    booking.newMoney = common.GetGameMoney();
    booking.oldSoulStars = common.GetRazideRadeCount();
    common.SetRazideRadeCount(booking.oldSoulStars + result.GetRazideRade(true) + result.GetRazideRade(false));
    booking.newSoulStars = common.GetRazideRadeCount();
    common.SetPVPPoint(common.GetPVPPoint() + result.GetRedBall(true) + result.GetRedBall(false));
    inputMyInventory(result.GetRewardCard(), common);
    return booking;
}

// Works on local copies of the three card lists, adds the card to at most one of them and writes
// all three back. An id below 1 means that no card was won.
void ZQPVPResultMiddleDialog::inputMyInventory(const _ST_AVATAR& card, ZQUserCommonData& common) {
    if (card.cardId < 1) return;
    std::vector<_ST_AVATAR> cards = common.GetMapCard();
    std::vector<_ST_AVATAR> strategies = common.GetListSecretPlan();
    std::vector<_ST_AVATAR> materials = common.GetListTreasureMaterialCard();
    switch (ZQcardInfoData::getCardTypebyID(card.cardId)) {
        case ZQcardInfoData::kCardKindCharacter:
            // A character above the limit is not added to the cards, yet the collection below is
            // still updated for it.
            if (card.cardId <= kCharacterIdLimit) cards.push_back(card);
            break;
        case ZQcardInfoData::kCardKindMaterial:
            materials.push_back(card);
            break;
        case ZQcardInfoData::kCardKindStrategy:
            strategies.push_back(card);
            break;
        default:
            break;
    }
    common.UpdatemapCollection(card.cardId, 3);
    common.SetMapCard(cards);
    common.SetListSecretPlan(strategies);
    common.SetListTreasureMaterialCard(materials);
    ZQUserGameData::updateMainMenuBottmLayer();
}

// The texts need only the result data, so they appear on each visit, while counters and level-up
// effect depend on whether this call booked anything.
void ZQPVPResultMiddleDialog::updateData(const std::string&) {
    showTexts();
    ZQUserGameData& data = game();
    ZQUserCommonData& common = *data.getZQUserCommonData();
    m_booking = bookRewards(*data.getZQUserPVPData(), *data.getZQPVPResultData(), common);
    if (m_booking.booked) {
        // The profile already holds the new amounts here; the counters get the old ones as well so
        // that they can run from one to the other.
        screenkit::countTopBarMoney(m_booking.oldMoney, m_booking.newMoney);
        screenkit::countTopBarCounter(kSoulStarCounter, m_booking.oldSoulStars, m_booking.newSoulStars);
        ZQUserGameData::updateMainMenuBottmLayer();
    }
    const ZQPVPResultData& result = *data.getZQPVPResultData();
    engine::trace::emit("pvp_result_screen", {{"booked", m_booking.booked},
                                             {"type", static_cast<int>(result.GetPVPBattleType())},
                                             {"action", static_cast<int>(result.GetPVPBattleActionType())},
                                             {"exp", m_booking.newExp - m_booking.oldExp},
                                             {"money", m_booking.newMoney - m_booking.oldMoney},
                                             {"soul_stars", m_booking.newSoulStars - m_booking.oldSoulStars},
                                             {"card", result.GetRewardCard().cardId}});
    // Tied to the booking, so coming back to this screen does not play the effect again.
    if (m_booking.booked) showLevelUpEffectPopup();
}

// Writes title, marks and reward lines from the result data alone and changes nothing in the
// profile. What differs between the two kinds of fight is set first, then the parts they share.
void ZQPVPResultMiddleDialog::showTexts() {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiPVPResult", false);
    const ZQPVPResultData& result = *game().getZQPVPResultData();
    engine::Node* title = child<engine::Node>(this, kTitlePanel);
    engine::Node* rewards = child<engine::Node>(this, kRewardPanel);
    const std::string& nickName = result.GetEnemy().nickName;
    const int change = result.GetChangePVPSystemMoney();
    const bool won = result.GetPVPBattleActionType() == kWon;
    switch (result.GetPVPBattleType()) {
        case E_PVP_BATTLE_TYPE_SINGLECOMBAT:
            screenkit::setChildText(title, 300, SafeFormat::format(screenkit::text("BattleResultClearText3"), nickName));
            // A streak is mentioned from the second win in a row; a count of 1 leaves the label as
            // laid out.
            if (result.GetStraightWinCount() > 1)
                screenkit::setChildText(rewards, 305, SafeFormat::format(screenkit::text("StraightWinCount"),
                                                                         result.GetStraightWinCount()));
            screenkit::showChild(this, kSingleCombatButton, false);
            if (change > 0)
                screenkit::setChildText(rewards, 306, SafeFormat::format(screenkit::text("strSystemRewardMoney"), change));
            // Stored on the layout element because menuCallback reads "backtarget" from there when
            // the back button is pressed. A battle type not handled here keeps the value of the
            // layout.
            if (getElement()) getElement()->SetAttribute("backtarget", kSingleCombatList);
            break;
        case E_PVP_BATTLE_TYPE_TOURNAMENT:
            screenkit::setChildText(title, 300, SafeFormat::format(screenkit::text("BattleResultClearText2"), nickName));
            screenkit::showChild(this, kTournamentButton, true);
            // Tells a winner who got no card so; after a defeat the line is left alone.
            if (won && result.GetRewardCard().cardId < 1)
                screenkit::setChildText(rewards, 306, screenkit::text("strNotGetTreasureMaterial"));
            if (getElement()) getElement()->SetAttribute("backtarget", kTreasureScreen);
            break;
        default:
            break;
    }
    // If the action type is neither won nor lost, both marks and the rematch button stay as laid
    // out.
    if (won) {
        screenkit::showChild(title, kWonMark, true);
        // A won fight offers no rematch.
        screenkit::enableButton(this, kRematchButton, false);
    } else if (result.GetPVPBattleActionType() == kLost) {
        screenkit::showChild(title, kLostMark, true);
    }
    // The system's share is taken out of the amount shown, since single combat lists it on a line
    // of its own. A win with 500 reward, 200 game money and a change of 100 shows 600; a defeat
    // with 500, 0 and 100 shows -600.
    const int money = rewardMoney(result) + result.GetGameMoney(true) - change;
    screenkit::setChildText(title, 301, screenkit::text("strLastText"));
    screenkit::setChildText(rewards, 300, SafeFormat::format(screenkit::text("BattleResultPrizeText6"), result.GetPVPExp(true)));
    screenkit::setChildText(rewards, 301, SafeFormat::format(screenkit::text("BattleResultPrizeText4"), result.GetRedBall(true)));
    screenkit::setChildText(rewards, 302, SafeFormat::format(screenkit::text("BattleResultPrizeText2"), money));
    screenkit::setChildText(rewards, 303, SafeFormat::format(screenkit::text("BattleResultPrizeText5"), result.GetRazideRade(true)));
}

// Uses the exp values from m_booking, so it has to run after bookRewards. Closing the effect
// window comes back through menuEffectPopupCallback.
void ZQPVPResultMiddleDialog::showLevelUpEffectPopup() {
    PvpLevelUp::showLevelUpEffectPopup(this, m_booking.oldExp, m_booking.newExp,
                                       engine::MenuCallback(this, &ZQPVPResultMiddleDialog::menuEffectPopupCallback));
}

void ZQPVPResultMiddleDialog::menuEffectPopupCallback(engine::Ref* sender) {
    // Holds a reference to the dialog, since removing the popup could otherwise release it while
    // the guide still has to be started.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) != PvpLevelUp::kWindowButton) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The effect window is removed from the root dialog's first-floor priority, not from this
    // dialog as in menuPopupCallback.
    if (DefaultDialog* root = layouts->getRootDialog()) layouts->removePriorityPopupDialog(root, PRIORITY_1STFLOOR);
    ZQGuideData* guides = game().getZQGuideData();
    // kGuideOtherwise is chosen in one case only: kGuideBeforeLevelUp is complete and
    // kGuideAfterLevelUp is not. In the other three combinations the choice is kGuideAfterLevelUp.
    const int guide = !guides->isComplete(kGuideBeforeLevelUp) || guides->isComplete(kGuideAfterLevelUp)
                          ? kGuideAfterLevelUp
                          : kGuideOtherwise;
    engine::trace::emit("pvp_level_up_closed", {{"guide", guide}});
    guides->showGuidePopup(this, engine::MenuCallback(this, &ZQPVPResultMiddleDialog::menuCallback), this, guide, 0);
}

void ZQPVPResultMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    const _ST_AVATAR& card = game().getZQPVPResultData()->GetRewardCard();
    auto* picture = child<BaseSprite>(cell, kRowPicture);
    if (!picture || row != 0 || card.cardId < 1) return;
    // A card of a kind without a picture here draws nothing.
    screenkit::showGainedCard(picture, card);
}

// The sound plays before the checks, so it is heard even for a row without a card.
void ZQPVPResultMiddleDialog::ShowCardInfo(int row) {
    screenkit::sound(screenkit::kCardPopupSound);
    const _ST_AVATAR& card = game().getZQPVPResultData()->GetRewardCard();
    if (card.cardId < 1 || row != 0) return;
    // Finds the picture in the list's first cell to pass on as the source of the card popup. Each
    // step can fail and leave the source null.
    BaseListView* list = child<BaseListView>(this, kRewardList);
    CCListViewCell* cell = list && list->getListView() ? list->getListView()->cellAtRow(0) : nullptr;
    engine::Node* source = child<engine::Node>(cell ? cell->childByTag(kListRows) : nullptr, kRowPicture);
    screenkit::CardPicker::showCardInfoByKind(this, card, source);
}

void ZQPVPResultMiddleDialog::menuCallback(engine::Ref* sender) {
    // Card touches are sorted out before the button ids. A touch that is not a long one is used up
    // here without effect, so it cannot be taken for a button.
    const screenkit::CardPicker::Press press = screenkit::CardPicker::pressOf(sender);
    if (press.touch != screenkit::CardPicker::Touch::None) {
        if (press.touch == screenkit::CardPicker::Touch::LongTouch) ShowCardInfo(press.index);
        return;
    }
    switch (screenkit::actionOf(sender)) {
        case kRematchButton:
            rematch();
            return;
        case kBackButton:
            // Reads the target showTexts stored for this kind of fight: the enemy list after
            // single combat, the material choice after a tournament fight.
            changeMiddle(layout::text(getElement(), "backtarget"));
            return;
        case kBattleLogButton:
            changeMiddle(kBattleLog);
            return;
        case kTournamentButton:
        // Both buttons take their target from their own layout element, and a button without one
        // does nothing.
        case kSingleCombatButton: {
            auto* button = child<BaseButton>(this, screenkit::actionOf(sender));
            const std::string target = button ? layout::text(button->getElement(), "target") : std::string();
            if (!target.empty()) changeMiddle(target);
            return;
        }
        default:
            return;
    }
}

// Single combat goes straight to the enemy list with the opponent's number as parameter. A
// tournament fight has to ask the server about the material first, and the screen changes only in
// res_pvp_material_check.
void ZQPVPResultMiddleDialog::rematch() {
    const ZQPVPResultData& result = *game().getZQPVPResultData();
    const int enemy = result.GetEnemy().playerUniqueNumber;
    engine::trace::emit("pvp_rematch", {{"type", static_cast<int>(result.GetPVPBattleType())}, {"enemy", enemy}});
    switch (result.GetPVPBattleType()) {
        case E_PVP_BATTLE_TYPE_SINGLECOMBAT:
            changeMiddle(kSingleCombatList, SafeFormat::format("%d", enemy));
            return;
        case E_PVP_BATTLE_TYPE_TOURNAMENT:
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_pvp_material_check(
                this, httpreply_selector(ZQPVPResultMiddleDialog::res_pvp_material_check), enemy,
                result.GetTargetMaterialCardID());
            return;
        default:
            return;
    }
}

// The ladder's own result check is switched off because "success" is judged here, as the text
// "true".
void ZQPVPResultMiddleDialog::res_pvp_material_check(CCHttpData* reply) {
    const screenkit::ReplyResult judged =
        screenkit::ReplyLadder("pvp_material_check")
            .withoutResultCheck()
            .withHandler(engine::MenuCallback(this, &ZQPVPResultMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!judged.ok()) return;
    const Json::Value& v = judged.value;
    if (JsonRead::text(v, "success") != "true") {
        // A refusal is explained only when the reply carries an error code; without one the player
        // simply stays on this screen.
        if (JsonRead::int64(v, "errcode") != 0) openPopupText(screenkit::text("strPVPEnterError2"), true);
        return;
    }
    const ZQPVPResultData& result = *game().getZQPVPResultData();
    // The parameter puts the material before the opponent: material 301 and player 77 give
    // "301:77". The list screen gets both in one string, so keep this order.
    changeMiddle(kTournamentList,
                 SafeFormat::format("%d:%d", result.GetTargetMaterialCardID(), result.GetEnemy().playerUniqueNumber));
}

// Only closes the popup. The result screen stays, so the player can still choose another way on
// after a refused rematch.
void ZQPVPResultMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) == 105) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}

void ZQPVPResultMiddleDialog::openPopupText(const std::string& text, bool errorSound) {
    screenkit::PopupDescription popup(kPopupLayout);
    popup.withText(text).withHandler(engine::MenuCallback(this, &ZQPVPResultMiddleDialog::menuPopupCallback));
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}
