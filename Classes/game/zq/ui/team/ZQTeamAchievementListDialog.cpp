/*
 * Lists one achievement family from a copy taken in the constructor; row drawing, the reward touch
 * and row presses index that copy with the same row number, so its order must stay fixed while the
 * screen lives. The live family data is changed here in two places: its new marks are cleared once
 * the copy is taken, and a press on a complete row stores the selected id. That id is how the next
 * screen learns which achievement to show, so it is stored before the layout changes. Without game
 * or family data the copy stays empty and the screen has no rows.
 */
#include "game/zq/ui/team/ZQTeamAchievementListDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

const engine::Color3B kUngathered{128, 128, 128};
// A touch this long on a card or the reward opens its popup.
constexpr float kLongTouchSeconds = 0.4f;

// Rewarded is tested first because a claimed achievement can still be complete and would otherwise
// be traced as "claimable". The result only feeds the row trace; the highlight is decided by
// isClaimable.
const char* stateOf(const _ST_ACHIEVEMENT& achievement) {
    if (achievement.rewarded) return "rewarded";
    return achievement.isComplete() ? "claimable" : "gathering";
}

}  // namespace

// The order of the steps in the body matters: the game's count is brought up to date before the
// bottom bar is redrawn, and the family is copied before its marks are cleared.
ZQTeamAchievementListDialog::ZQTeamAchievementListDialog(const AchievementFamilyScreens& family,
                                                         MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_family(family) {
    ZQUserGameData* game = gameData();
    ZQAchievementData* data = achievementfamilies::dataOf(game, m_family);
    if (game) {
        // Works on the game's count for this family index. The call of the same name on the family
        // data further down is a different one and clears the new marks on the cards.
        game->ClearNewAchievement(m_family.index);
        ZQUserGameData::updateMainMenuBottmLayer();
    }
    if (data) data->getAchievementData(m_vecAchievement);
    // The count is taken from the copy, so the list and the row checks below agree; with no family
    // data it is 0.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(static_cast<int>(m_vecAchievement.size()));
    // The copy keeps this visit's new marks; the next visit shows none.
    if (data) data->ClearNewAchievement();
    // Counts cards, not rows: an achievement with two newly collected cards adds 2. The number is
    // used only in the trace.
    int newMarks = 0;
    for (const _ST_ACHIEVEMENT& achievement : m_vecAchievement)
        for (std::int32_t flag : achievement.collectedFlags)
            if (flag == _ST_ACHIEVEMENT::kCollectedNew) ++newMarks;
    engine::trace::emit("achievement_list_built", {{"family", m_family.index},
                                                   {"rows", m_vecAchievement.size()},
                                                   {"new_marks", newMarks},
                                                   {"claimable", game ? game->GetNewAchievement(m_family.index) : 0}});
}

// The arguments are moved only after the family is found, so a null return leaves them untouched.
// A null class name is looked up as an empty string.
DefaultDialog* ZQTeamAchievementListDialog::create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) {
    const AchievementFamilyScreens* family = achievementfamilies::byClass(entry.className ? entry.className : "");
    if (!family) return nullptr;
    return handOverMiddleDialog(new ZQTeamAchievementListDialog(*family, std::move(args)));
}

// An empty result tells drawListItemCallback to treat rewardId as a card id and draw that card's
// face. Any kind not listed here takes the same path.
std::string ZQTeamAchievementListDialog::rewardIconFile(int rewardKind) {
    switch (rewardKind) {
        case _ST_ACHIEVEMENT::kRewardBlue: return "ZQ/Image/ZQ_blue_ball.png";
        case _ST_ACHIEVEMENT::kRewardRed: return "ZQ/Image/ZQ_red_ball.png";
        case _ST_ACHIEVEMENT::kRewardDragon: return "ZQ/Image/ZQ_dragon_ball.png";
        default: return std::string();
    }
}

void ZQTeamAchievementListDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text(m_family.listNotice));
    if (engine::Node* panel = childByTag(kPointPanel)) {
        ZQUserGameData* game = gameData();
        // The localised "AchievePoint" text is itself the format string, so every translation has
        // to keep a placeholder for the integer.
        screenkit::setChildText(panel, kPointLabel,
                                SafeFormat::format(screenkit::text("AchievePoint"), game ? game->GetAchievementPoint() : 0));
    }
    // The story family's list continues a running guide.
    if (m_family.index == 1)
        if (ZQUserGameData* game = gameData())
            game->getZQGuideData()->showGuidePopupNext(
                this, engine::MenuCallback(this, &ZQTeamAchievementListDialog::menuCallback), this, 0);
}

void ZQTeamAchievementListDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    // A cell with no achievement behind it is hidden, so it never shows the template's own texts.
    if (row < 0 || row >= static_cast<int>(m_vecAchievement.size())) {
        cell->setVisible(false);
        return;
    }
    const _ST_ACHIEVEMENT achievement = m_vecAchievement[static_cast<std::size_t>(row)];
    ZQUserGameData* game = gameData();
    screenkit::setChildText(cell, kTitle, achievement.title);
    screenkit::setChildText(cell, kProgress,
                            SafeFormat::format("%d/%d", achievement.collectedCount, achievement.requiredCount));

    // The slot number i also indexes requiredCards and collectedFlags: i = 2 is the slot tagged
    // 3000 with the third card and its flag.
    for (int i = 0; i < _ST_ACHIEVEMENT::kMaxCards; ++i) {
        engine::Node* slot = cell->childByTag((i + 1) * 1000);
        if (!slot) continue;
        const int cardId = achievement.requiredCards[i];
        // Id 0 marks an unused place. The loop goes on rather than stopping, so the remaining
        // unused slots are hidden too.
        if (cardId == 0) {
            slot->setVisible(false);
            continue;
        }
        if (auto* target = child<TargetingSprite>(slot, kSlotTarget)) {
            target->SetTouchDuration(kLongTouchSeconds);
            // The card id travels with the touch and comes back as the second argument of
            // targerSpriteCallback, which therefore needs neither row nor slot.
            target->setData(cardId, layout::text(target->getElement(), "src"), this,
                            &ZQTeamAchievementListDialog::targerSpriteCallback);
        }
        if (game) {
            const _ST_ZQ_CARD_INFO info = game->getZQcardInfoData()->getZQcardInfobyID(cardId);
            if (info.cardId > 0) screenkit::showCardFace(slot, info, {kCardImage, 0, kRankFrame});
        }
        // The tint follows showCardFace so that it lands on the picture finally shown in
        // kCardImage.
        if (auto* face = child<BaseSprite>(slot, kCardImage); face && achievement.collectedFlags[i] == _ST_ACHIEVEMENT::kNotCollected)
            face->setColor(kUngathered);
        screenkit::showChild(slot, kNewMark, achievement.collectedFlags[i] == _ST_ACHIEVEMENT::kCollectedNew);
        slot->setVisible(true);
    }

    if (auto* target = child<TargetingSprite>(cell, kRewardTarget)) {
        target->SetTouchDuration(kLongTouchSeconds);
        // The reward carries the row instead of an id, because its popup needs the kind, the id
        // and the count from the record.
        target->setData(row, layout::text(target->getElement(), "src"), this,
                        &ZQTeamAchievementListDialog::targerRewardSpriteCallback);
    }
    const std::string icon = rewardIconFile(achievement.rewardKind);
    // Ball rewards have a fixed picture; otherwise the reward card's face is drawn into the same
    // child, and only if the card lookup returns a positive id.
    if (auto* reward = child<BaseSprite>(cell, kRewardIcon)) {
        if (!icon.empty()) {
            reward->initWithFile(icon);
        } else if (game) {
            const _ST_ZQ_CARD_INFO info = game->getZQcardInfoData()->getZQcardInfobyID(achievement.rewardId);
            if (info.cardId > 0) screenkit::showCardFace(cell, info, {kRewardIcon, 0, 0});
        }
    }
    const bool rewarded = achievement.rewarded != 0;
    screenkit::setChildText(cell, kRewardCount, SafeFormat::format("x%d", achievement.rewardCount));
    screenkit::setChildText(cell, kRewardPoints, SafeFormat::format("%d AP", achievement.points));
    screenkit::showChild(cell, kRewardCount, !rewarded);
    screenkit::showChild(cell, kRewardPoints, !rewarded);
    screenkit::showChild(cell, kStamp, rewarded);
    const bool claimable = achievement.isClaimable();
    screenkit::showChild(cell, kHighlight, claimable);
    if (claimable) screenkit::blink(cell->childByTag(kHighlight));
    engine::trace::emit("achievement_row", {{"family", m_family.index},
                                            {"row", row},
                                            {"id", achievement.id},
                                            {"state", stateOf(achievement)}});
}

// Events 1 to 4 count as handled, but only 3 opens the popup: event 2 returns true and does
// nothing, event 5 returns false.
bool ZQTeamAchievementListDialog::targerSpriteCallback(int event, int cardId, float, float) {
    if (event < 1 || event > 4) return false;
    if (event == 3) achievementfamilies::showAchievementCard(this, cardId, 0, this);
    return true;
}

bool ZQTeamAchievementListDialog::targerRewardSpriteCallback(int event, int row, float, float) {
    if (event < 1 || event > 4) return false;
    // A row outside the copy still returns true, so the touch counts as handled although no popup
    // opens.
    if (event != 3 || row < 0 || row >= static_cast<int>(m_vecAchievement.size())) return true;
    const _ST_ACHIEVEMENT& achievement = m_vecAchievement[static_cast<std::size_t>(row)];
    // A card reward passes its card id with count 0. Other rewards pass the kind in place of the
    // id, together with the amount: 300 blue balls become kRewardBlue and 300.
    if (achievement.rewardKind == _ST_ACHIEVEMENT::kRewardItem) {
        achievementfamilies::showAchievementCard(this, achievement.rewardId, 0, this);
    } else {
        achievementfamilies::showAchievementCard(this, achievement.rewardKind, achievement.rewardCount, this);
    }
    return true;
}

void ZQTeamAchievementListDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Dropping the last three digits leaves the list's base tag, so LISTITEMDLG must be a multiple
    // of 1000. LISTITEMDLG + 12 passes and gives row 12; offsets above 999 are refused.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    if (row < 0 || row >= static_cast<int>(m_vecAchievement.size())) return;
    const _ST_ACHIEVEMENT& achievement = m_vecAchievement[static_cast<std::size_t>(row)];
    // Completeness is read from the copy, so progress made after the screen was built does not
    // open a row until it is built again.
    if (!achievement.isComplete()) {
        engine::trace::emit("achievement_row_press", {{"row", row}, {"id", achievement.id}, {"outcome", "incomplete"}});
        return;
    }
    if (ZQAchievementData* data = achievementfamilies::dataOf(gameData(), m_family))
        data->setSelectedAchievementID(achievement.id);
    // With an empty target the selection stays stored, but the list remains on screen.
    const std::string target = screenkit::listRowAttribute(getElement(), "target");
    engine::trace::emit("achievement_row_press",
                        {{"row", row}, {"id", achievement.id}, {"outcome", "open"}, {"target", target}});
    if (target.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(target), nullptr);
}
