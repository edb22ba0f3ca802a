/*
 * Shows the selected achievement of one family with its required cards and reward, and lets the
 * player claim the reward or pay to reset it. The constructor fetches the achievement, updateData
 * chooses the buttons from its state, and menuCallback starts the requests. A claim goes straight
 * to the server, while a reset passes through askReset, the popup and confirmReset first. Each
 * reply handler books the result into the shared game data, moves the top bar's counters and
 * finally changes the screen. The methods share m_pAchievement, which stays null when nothing is
 * selected.
 */
#include "game/zq/ui/team/ZQTeamAchievementItemDialog.h"

#include <utility>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/AchievementClaim.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/ZQTeamAchievementListDialog.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kPopupSound = 19;
// These three ids are what menuPopupCallback tells apart; any other button just closes the popup.
constexpr int kYes = 106;
constexpr int kToSoulStarShop = 107;
constexpr int kToGameMoneyShop = 108;
constexpr const char* kConfirmLayout = "ZQDefualtPopup3.xml";
constexpr const char* kErrorLayout = "ZQDefualtPopup.xml";
constexpr const char* kSoulStarShop = "ZQShop_BuyRazideRadeMiddleDialog.xml";
constexpr const char* kGameMoneyShop = "ZQShop_BuyGameCoinMiddleDialog.xml";
const engine::Color3B kUngathered{128, 128, 128};
// The top bar's soul star and game money counters.
constexpr int kSoulStarCounter = 401;
constexpr int kGameMoneyCounter = 402;

// Blue, red and dragon rewards need only their count. Every other kind is taken as a card, whose
// name and rank are looked up by rewardId, so without game data that case yields an empty text.
std::string rewardText(const _ST_ACHIEVEMENT& achievement, ZQUserGameData* game) {
    switch (achievement.rewardKind) {
        case _ST_ACHIEVEMENT::kRewardBlue:
            return SafeFormat::format(screenkit::text("RewardBlue"), achievement.rewardCount);
        case _ST_ACHIEVEMENT::kRewardRed:
            return SafeFormat::format(screenkit::text("RewardRed"), achievement.rewardCount);
        case _ST_ACHIEVEMENT::kRewardDragon:
            return SafeFormat::format(screenkit::text("RewardDragon"), achievement.rewardCount);
        default: {
            if (!game) return std::string();
            ZQcardInfoData* cards = game->getZQcardInfoData();
            const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(achievement.rewardId);
            // The localized string receives its values in this order: card name, rank, count. A
            // translation has to keep to it.
            return SafeFormat::format(screenkit::text("RewardCard"), cards->getwstrCardNamebyID(achievement.rewardId),
                                      ZQcardInfoData::getCardRank(info.rank), achievement.rewardCount);
        }
    }
}

}  // namespace

ZQTeamAchievementItemDialog::ZQTeamAchievementItemDialog(const AchievementFamilyScreens& family,
                                                         MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_family(family) {
    ZQAchievementData* data = achievementfamilies::dataOf(gameData(), m_family);
    // Id 0 stands for no selection. It is also the result when the family's data is missing, so
    // the next line never follows a null data pointer.
    const int selected = data ? data->getSelectedAchievementID() : 0;
    if (selected != 0) m_pAchievement = data->getAchievementData(selected);
    // The list gets one row per required card: a requiredCount of 6 asks for 6 rows.
    // drawListItemCallback checks the row against the same number.
    if (m_pAchievement) LayoutManager::getLayoutManager()->setListItemRowNumofListview1(m_pAchievement->requiredCount);
}

DefaultDialog* ZQTeamAchievementItemDialog::create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) {
    // One class serves several families; the registry entry's class name decides which one. An
    // unknown or missing name gives null and no screen is built.
    const AchievementFamilyScreens* family = achievementfamilies::byClass(entry.className ? entry.className : "");
    if (!family) return nullptr;
    return handOverMiddleDialog(new ZQTeamAchievementItemDialog(*family, std::move(args)));
}

void ZQTeamAchievementItemDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text(m_family.itemNotice));
    ZQUserGameData* game = gameData();
    if (engine::Node* panel = childByTag(kPointPanel))
        screenkit::setChildText(panel, kPointLabel,
                                SafeFormat::format(screenkit::text("AchievePoint"), game ? game->GetAchievementPoint() : 0));
    // Without a selection all three action buttons are hidden and the remaining texts are left as
    // the layout has them. menuCallback also ignores presses in this state.
    if (!m_pAchievement) {
        screenkit::showChild(this, kClaim, false);
        screenkit::showChild(this, m_family.againButton, false);
        screenkit::showChild(this, kReset, false);
        engine::trace::emit("achievement_item_shown", {{"family", m_family.index}, {"id", 0}, {"state", "none"}});
        return;
    }
    const _ST_ACHIEVEMENT& achievement = *m_pAchievement;
    screenkit::setChildText(this, kTitle, achievement.title);
    const std::string icon = ZQTeamAchievementListDialog::rewardIconFile(achievement.rewardKind);
    if (auto* reward = child<BaseSprite>(this, kRewardIcon)) {
        // An empty icon name means the reward has no picture of its own, so the card's face is
        // drawn into the icon's place instead, provided the lookup found a record with a positive
        // cardId.
        if (!icon.empty()) {
            reward->initWithFile(icon);
        } else if (game) {
            const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(achievement.rewardId);
            if (info.cardId > 0) screenkit::showCardFace(this, info, {kRewardIcon, 0, 0});
        }
    }
    screenkit::setChildText(this, kRewardText, rewardText(achievement, game));
    screenkit::setChildText(this, kPoints, SafeFormat::format(screenkit::text("RewardPoint2"), achievement.points));
    screenkit::setChildText(this, kDescription, achievement.description);

    // Three states come out of this: rewarded shows the again and reset buttons, complete but
    // unrewarded shows only claim, and still gathering shows none of them. Rewarded wins over
    // complete, so claim never appears beside reset.
    const bool rewarded = achievement.rewarded != 0;
    screenkit::showChild(this, m_family.againButton, rewarded);
    screenkit::showChild(this, kReset, rewarded);
    screenkit::showChild(this, kClaim, !rewarded && achievement.isComplete());
    engine::trace::emit("achievement_item_shown",
                        {{"family", m_family.index},
                         {"id", achievement.id},
                         {"state", rewarded ? "rewarded" : achievement.isComplete() ? "claimable" : "gathering"}});
    // The effect depends on the state and not on a flag that it has played, so each updateData of
    // a claimable achievement starts it again.
    if (!rewarded && achievement.isComplete()) playCompletionEffect();
}

// Lays a popup on the first priority floor, plays the effect on it and uses the effect's own
// length to time the cleanup. The popup and callfunc_EffectEnd must use the same floor, or the
// cover would stay on the screen.
void ZQTeamAchievementItemDialog::playCompletionEffect() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    PopupDialog* popup = layouts->createPriorityPopupDialog(this, engine::MenuCallback(), "ZQDummyPopup.xml",
                                                            PRIORITY_1STFLOOR);
    // Filled in by startEffectStop. If the effect does not start and this stays 0, the delay below
    // is zero and the popup goes away at once.
    float length = 0;
    engine::Node* effect =
        ZQ::ActionManager::getActionManager()->startEffectStop(kMotionFile, kEffect, &length, false, false, 0.1f, 1.0f);
    if (effect && popup) {
        if (auto* banner = child<BaseSprite>(effect, 5))
            banner->initWithFile(
                SafeFormat::format("ZQ/%s/Image/ZQ_EFF_Guild_achievement.png", screenkit::text("Locale")));
        popup->addChild(effect, 100, 1);
        // The effect is centred on the card list rather than on the popup, with y moved down by
        // 16: a list at y 400 puts it at 384.
        if (engine::Node* list = childByTag(kCardList)) effect->setPosition(list->position().x, list->position().y - 16);
    }
    if (popup)
        if (engine::MenuItem* item = ZQBattleDailyMissionReward::coverWindow(popup)) {
            // The cover is disabled so that a press on it triggers nothing, and it is made
            // slightly see-through, 200 out of 255.
            item->setEnabled(false);
            item->setOpacity(200);
        }
    engine::trace::emit("achievement_effect", {{"name", kEffect}, {"played", effect != nullptr}, {"seconds", length}});
    // The wait runs on the screen and not on the popup, because the popup is what the callback
    // removes. It is started even when the popup or the effect is missing, so the guide step in
    // callfunc_EffectEnd still happens.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(length), engine::CallFunc::create(this, &ZQTeamAchievementItemDialog::callfunc_EffectEnd)}));
}

void ZQTeamAchievementItemDialog::callfunc_EffectEnd() {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this, PRIORITY_1STFLOOR);
    engine::trace::emit("achievement_effect_end", {{"family", m_family.index}});
    // The story family continues the guide that asked for the claim.
    if (m_family.index == 1)
        if (ZQUserGameData* game = gameData(); game && game->getZQGuideData()->getCurGuideInfo().id == 20004)
            game->getZQGuideData()->showGuidePopupNext(
                this, engine::MenuCallback(this, &ZQTeamAchievementItemDialog::menuCallback), this, 0);
}

void ZQTeamAchievementItemDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // Both limits matter: requiredCount sizes the list, while kMaxCards bounds the arrays read
    // below. A row beyond either is left undrawn.
    if (!cell || !m_pAchievement || row < 0 || row >= m_pAchievement->requiredCount || row >= _ST_ACHIEVEMENT::kMaxCards)
        return;
    ZQUserGameData* game = gameData();
    const int cardId = m_pAchievement->requiredCards[row];
    if (!game || cardId < 1) return;
    const int kind = ZQcardInfoData::getCardTypebyID(cardId);
    // Treasures and shop items get no card face here, so their cells stay as the template made
    // them.
    if (kind == ZQcardInfoData::kCardKindTreasure || kind == ZQcardInfoData::kCardKindShopItem) return;
    const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(cardId);
    if (info.cardId > 0) screenkit::showCardFace(cell, info, {200, 0, 0});
    // Only character cards show whether they are collected; other kinds keep full colour even when
    // the flag says otherwise. The tint is applied after showCardFace has set up node 200.
    if (kind == ZQcardInfoData::kCardKindCharacter && m_pAchievement->collectedFlags[row] == _ST_ACHIEVEMENT::kNotCollected)
        if (engine::Node* face = cell->childByTag(200)) face->setColor(kUngathered);
}

// Presses are sorted in a fixed order: card cells first, then claim, again and reset. Each action
// tests the achievement's state again instead of relying on the button being hidden.
void ZQTeamAchievementItemDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    // Without an achievement nothing here acts.
    if (!m_pAchievement) return;
    // A long touch on a required card opens its popup; a plain tap does nothing.
    if (screenkit::CardPicker::routeCellPress(sender, nullptr, [this](int row) { ShowCardInfo(row); })) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    if (id == kClaim) {
        if (m_pAchievement->rewarded || !m_pAchievement->isComplete()) return;
        ZQUserCommonData* common = game->getZQUserCommonData();
        // The waiting popup goes up before the request is sent, so it is already there when the
        // reply arrives.
        screenkit::ReplyLadder::openWaitingPopup(this);
        NetworkManager::getNetworkManager()->req_achievement_reward(
            this, httpreply_selector(ZQTeamAchievementItemDialog::resAchievemntReward), common->GetPlayerUniqueNumber(),
            m_pAchievement->id, static_cast<unsigned char>(m_pAchievement->type & 0xFF), common->GetSecurityKey());
        return;
    }
    if (id == m_family.againButton) {
        if (m_pAchievement->rewarded) changeMiddle(m_family.thirdLayout);
        return;
    }
    if (id == kReset && m_pAchievement->rewarded) askReset();
}

void ZQTeamAchievementItemDialog::ShowCardInfo(int row) {
    // The row comes from a touched cell, so it is held to the same limits as in
    // drawListItemCallback before it indexes requiredCards.
    if (!m_pAchievement || row < 0 || row >= m_pAchievement->requiredCount || row >= _ST_ACHIEVEMENT::kMaxCards) return;
    achievementfamilies::showAchievementCard(this, m_pAchievement->requiredCards[row], 0,
                                          achievementfamilies::requiredCardPicture(this, row));
}

// Builds the reset question from the price and the amount the player holds. menuCallback calls it
// only after checking both the game data and the achievement, which are used here without another
// test.
void ZQTeamAchievementItemDialog::askReset() {
    const ZQUserCommonData& profile = *gameData()->getZQUserCommonData();
    const std::int32_t currency = achievementclaim::resetCurrency(*m_pAchievement);
    const std::string price = SafeFormat::format("%d %s", achievementclaim::resetPrice(*m_pAchievement),
                                                 screenkit::text(SafeFormat::format("strGiftType%d", currency)));
    const char* key = currency == achievementclaim::kCurrencySoulStars ? "strInitAchievement_NeedDragon"
                                                                        : "strInitAchievement";
    const std::string have = SafeFormat::format(screenkit::text(SafeFormat::format("strHaveItemCount%d", currency)),
                                                achievementclaim::amountOf(profile, currency));
    screenkit::openPopup(this, screenkit::PopupDescription(kConfirmLayout)
                                   .withText(SafeFormat::format("%s\n\n%s", SafeFormat::format(screenkit::text(key), price), have))
                                   .withHandler(engine::MenuCallback(this, &ZQTeamAchievementItemDialog::menuPopupCallback)));
}

// Runs when the question is answered with yes. The balance is checked at this point and not in
// askReset, so the player sees the question even when the money is short and gets the refusal only
// afterwards.
void ZQTeamAchievementItemDialog::confirmReset() {
    ZQUserGameData* game = gameData();
    if (!m_pAchievement || !game) return;
    ZQUserCommonData* common = game->getZQUserCommonData();
    const achievementclaim::ResetCheck check = achievementclaim::checkReset(*m_pAchievement, *common);
    engine::trace::emit("achievement_reset_check", {{"id", m_pAchievement->id},
                                                    {"allowed", check.allowed},
                                                    {"text", check.textKey}});
    if (!check.allowed) {
        screenkit::PopupDescription refusal(check.layout);
        refusal.withText(screenkit::text(check.textKey))
            .withHandler(engine::MenuCallback(this, &ZQTeamAchievementItemDialog::menuPopupCallback));
        // A nonzero yesId gives the yes button another action. With 107, for example,
        // menuPopupCallback opens the soul star shop instead of coming back to confirmReset.
        if (check.yesId != 0) refusal.withButton(kYes, check.yesId);
        screenkit::openPopup(this, refusal);
        return;
    }
    // Nothing is deducted yet; the payment is booked in res_achievement_init once the server has
    // agreed.
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_achievement_init(
        this, httpreply_selector(ZQTeamAchievementItemDialog::res_achievement_init), common->GetPlayerUniqueNumber(),
        m_pAchievement->id, common->GetSecurityKey());
}

// Serves the reset question, the refusals and the error popups alike, telling them apart by button
// id alone.
void ZQTeamAchievementItemDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(kPopupSound);
    // The id is read before the popup is removed, since the sender is one of that popup's buttons.
    const int id = screenkit::actionOf(sender);
    // Removal has to come before the switch: confirmReset opens a refusal or waiting popup of its
    // own, and removing afterwards could take that one down.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    switch (id) {
        case kYes: confirmReset(); break;
        case kToSoulStarShop: changeMiddle(kSoulStarShop); break;
        case kToGameMoneyShop: changeMiddle(kGameMoneyShop); break;
        default: break;
    }
}

void ZQTeamAchievementItemDialog::showError(const std::string& text) {
    screenkit::openPopup(this, screenkit::PopupDescription(kErrorLayout)
                                   .withText(text)
                                   .withHandler(engine::MenuCallback(this, &ZQTeamAchievementItemDialog::menuPopupCallback))
                                   .withErrorSound());
}

// Handles the answer to a claim. The ladder's own result check is switched off because
// claimSucceeded judges the reply here, which lets a refusal show the text of its error code.
void ZQTeamAchievementItemDialog::resAchievemntReward(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("achievement_reward")
            .withoutResultCheck()
            .withHandler(engine::MenuCallback(this, &ZQTeamAchievementItemDialog::menuPopupCallback))
            .run(this, reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game || !m_pAchievement) return;
    // Cleared before the outcome is known, so a refused claim does not leave the points of an
    // earlier one behind.
    game->SetLastAchievementPoint(0);
    if (!achievementclaim::claimSucceeded(result.value)) {
        const std::int64_t code = achievementclaim::refusalCode(result.value);
        engine::trace::emit("achievement_claim_answer", {{"id", m_pAchievement->id}, {"outcome", "refused"}, {"code", code}});
        showError(screenkit::codeTextOf("ErrorCode", {code}));
        return;
    }
    // Booking comes first, because the trace, the counter and the bottom layer below all work from
    // the updated game data.
    const achievementclaim::ClaimBooking booking = achievementclaim::bookClaim(*game, *m_pAchievement, result.value);
    engine::trace::emit("achievement_claim_answer", {{"id", m_pAchievement->id},
                                                     {"outcome", "claimed"},
                                                     {"points", game->GetLastAchievementPoint()},
                                                     {"soul_stars", booking.soulStarsAfter},
                                                     {"card", booking.grantedCard},
                                                     {"card_kind", booking.grantedKind}});
    if (booking.soulStarsAfter != booking.soulStarsBefore)
        moveTopBarCounter(kSoulStarCounter, booking.soulStarsAfter - booking.soulStarsBefore);
    ZQUserGameData::updateMainMenuBottmLayer();
    // The screen change comes last because it replaces this dialog; code that uses its members
    // belongs above it.
    changeMiddle(m_family.thirdLayout);
}

// Handles the answer to a reset. Unlike the claim, the ladder itself checks the result here:
// slResult must be "1", otherwise the handler returns with nothing paid.
void ZQTeamAchievementItemDialog::res_achievement_init(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("achievement_init")
            .withResultKey("slResult", "1")
            .withHandler(engine::MenuCallback(this, &ZQTeamAchievementItemDialog::menuPopupCallback))
            .run(this, reply);
    ZQUserGameData* game = gameData();
    if (!result.ok() || !game || !m_pAchievement) return;
    const std::int32_t currency = achievementclaim::resetCurrency(*m_pAchievement);
    achievementclaim::payReset(*game->getZQUserCommonData(), *m_pAchievement, result.value);
    // The currency decides which counter drops, and the price is passed negated: a price of 50
    // adds -50. Any other currency moves neither counter.
    if (currency == achievementclaim::kCurrencySoulStars)
        moveTopBarCounter(kSoulStarCounter, -achievementclaim::resetPrice(*m_pAchievement));
    if (currency == achievementclaim::kCurrencyGameMoney)
        moveTopBarCounter(kGameMoneyCounter, -achievementclaim::resetPrice(*m_pAchievement));
    engine::trace::emit("achievement_reset_answer", {{"id", m_pAchievement->id}, {"outcome", "reset"}});
    // A reset leads back to the family's list, whereas a successful claim goes on to the third
    // layout.
    changeMiddle(m_family.listLayout);
}

// The counters sit in the main menu's top bar, outside this screen, so they are reached through
// the main menu and keep their new value when the middle screen changes. Without a main menu or
// counter only the display is skipped; the booked amounts are unaffected.
void ZQTeamAchievementItemDialog::moveTopBarCounter(int tag, int delta) {
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        if (auto* counter = child<BaseCounter>(mainMenu->childByTag(DEFAULTDLG_TOP), tag)) counter->addValue(delta, 0, 0);
}
