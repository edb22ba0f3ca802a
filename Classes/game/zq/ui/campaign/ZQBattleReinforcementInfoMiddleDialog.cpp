/*
 * Fills the middle screen with a single team member, the avatar in
 * DungeonEntry::kReinforcementSlot. updateData derives the level from the card's experience and
 * feeds it to the big picture and to the four stats, then registers targerSpriteCallback on the
 * picture. That callback hands over to ShowCardInfo, which fetches the avatar again. The dialog
 * has no fields of its own for the card, so both readers repeat the check for an empty slot.
 */
#include "game/zq/ui/campaign/ZQBattleReinforcementInfoMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/TargetingSprite.h"

namespace {

using screenkit::child;

constexpr int kBigCard = 202;
constexpr int kStatsPanel = 1000;
constexpr int kOnButton = 105;
constexpr float kTouchSeconds = 0.4f;
constexpr float kBigCardScale = 0.75f;

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

// An id of zero or less stands for no skill and gives the "NoSkill" text without a table lookup.
std::string skillName(const ZQcardInfoData& cards, int skillId) {
    return skillId > 0 ? cards.getAvatarSkillNamebyID(skillId).name : screenkit::text("NoSkill");
}

}  // namespace

DefaultDialog* ZQBattleReinforcementInfoMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleReinforcementInfoMiddleDialog(std::move(args)));
}

ZQBattleReinforcementInfoMiddleDialog::ZQBattleReinforcementInfoMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The row count is kept in the shared LayoutManager, so it is set to zero here; otherwise a
    // count set by another screen's constructor could remain.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

void ZQBattleReinforcementInfoMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiSelectFriendInfo", false);
    ZQUserGameData& data = game();
    const _ST_AVATAR card = data.getZQTeamData()->GetTeamMember(DungeonEntry::kReinforcementSlot);
    // An empty slot has a card id of zero or less. Returning here leaves the widgets as the layout
    // made them and emits no trace.
    if (card.cardId <= 0) return;
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card.cardId);
    // The level is not read from the avatar but worked out from its experience, using the level
    // table that the card's status record names. The picture and the stats must share this value
    // to agree.
    const int level = cards.getCardLevelbyEXP(card.exp, cards.getZQcardStatusbyID(card.cardId).levelTable);
    if (auto* big = child<TargetingSprite>(this, kBigCard)) {
        big->initWithDownloadedBakeCardFileOrURL(screenkit::bakeCardOf(card, level, kBigCardScale));
        big->SetTouchDuration(kTouchSeconds);
        big->setData(0, "ZQ/Image/zeropoint.png", this, &ZQBattleReinforcementInfoMiddleDialog::targerSpriteCallback);
    }
    screenkit::setChildText(this, 300, cards.getwstrCardNamebyID(card.cardId));
    engine::Node* stats = child<engine::Node>(this, kStatsPanel);
    const int over = card.overLevel;
    screenkit::setChildText(stats, 300, ZQcardInfoData::getCardRank(info.rank));
    screenkit::setChildText(stats, 301, SafeFormat::format("%d", level));
    screenkit::setChildText(stats, 302, SafeFormat::format("%d", cards.getCardStatusHP(card.cardId, level, over, 0)));
    screenkit::setChildText(stats, 303, SafeFormat::format("%d", cards.getCardStatusATT(card.cardId, level, over, 0)));
    screenkit::setChildText(stats, 304, SafeFormat::format("%d", cards.getCardStatusREC(card.cardId, level, over, 0)));
    screenkit::setChildText(stats, 305, SafeFormat::format("%d", cards.getCardStatusAGI(card.cardId, level, over, 0)));
    // The avatar skill depends on this copy's overSkill, while the leader skill below comes from
    // the card's general record.
    screenkit::setChildText(stats, 306, skillName(cards, cards.getAvatarSkillIDbyID(card.cardId, card.overSkill)));
    screenkit::setChildText(stats, 307, skillName(cards, info.leaderSkill));
    engine::trace::emit("reinforcement_info_shown", {{"card", card.cardId}, {"level", level}});
}

void ZQBattleReinforcementInfoMiddleDialog::menuCallback(engine::Ref* sender) {
    // Presses with another id are ignored.
    if (screenkit::actionOf(sender) != kOnButton) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile("ZQBattle_StartMiddleDialog.xml"),
                                        nullptr);
}

bool ZQBattleReinforcementInfoMiddleDialog::targerSpriteCallback(int event, int, float, float) {
    // Only event 3 opens the card popup; events 1 to 4 return true and other values return false.
    if (event == 3) ShowCardInfo();
    return event >= 1 && event <= 4;
}

void ZQBattleReinforcementInfoMiddleDialog::ShowCardInfo() {
    // The slot is read again because updateData keeps no copy of the avatar.
    const _ST_AVATAR card = game().getZQTeamData()->GetTeamMember(DungeonEntry::kReinforcementSlot);
    if (card.cardId <= 0) return;
    screenkit::CardPicker::showCardInfo(this, card, nullptr);
}

// Closes the popup whatever its sender, so the buttons need no ids of their own here.
void ZQBattleReinforcementInfoMiddleDialog::menuPopupCallback(engine::Ref*) {
    callBackPlaySound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
