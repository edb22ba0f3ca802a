/*
 * Books a PVP experience change that lands on another battle level and plays the popup for it.
 * showLevelUpEffectPopup drives the rest: it compares the levels of the old and new experience,
 * writes the new limits through applyLevel, sets the top bar's counter, then starts the effect and
 * fills its numbered child slots. The data step comes first and does not depend on the visual one,
 * so a false answer can also mean that the data changed but no popup stands.
 */
#include "game/zq/ui/pvp/PvpLevelUp.h"

#include <string>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/PlayerLevelRecords.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"

namespace {

using screenkit::child;

constexpr int kStaminaCounter = 404;
constexpr int kGradeSize = 24;
constexpr const char* kNumberFont = "ZQ/Font/Haett30w.fnt";
constexpr int kDisabledOpacity = 200;

engine::Node* topBar() {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    return root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
}

// "grade text, grade number and the grade word" of row in the effect's child n.
void putGrade(engine::Node* effect, int n, const _ST_ZQ_PLAYER_BATTLE_LEVEL& row) {
    // A motion without child n just goes without this text; the other slots are still filled.
    engine::Node* slot = effect->childByTag(n);
    if (!slot) return;
    const std::string text = SafeFormat::format("%s %d%s", row.name, row.grade, screenkit::text("strGradeText"));
    if (engine::LabelTTF* label = engine::LabelTTF::create(text, currentDefaultFont(), kGradeSize)) slot->addChild(label);
}

void putNumber(engine::Node* effect, int n, int value) {
    engine::Node* slot = effect->childByTag(n);
    if (!slot) return;
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(SafeFormat::format("%d", value), kNumberFont))
        slot->addChild(label);
}

void putTitle(engine::Node* effect) {
    engine::Node* slot = effect->childByTag(6);
    if (!slot) return;
    UnitSprite* picture = UnitSprite::create(nullptr, nullptr);
    if (picture && picture->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_EFF_PVPLevelUp_Text_01.png",
                                                            screenkit::text("Locale"))))
        slot->addChild(picture);
}

}  // namespace

namespace PvpLevelUp {

// Compares for inequality only, so experience that falls to a lower level counts as a change too.
bool levelChanges(const ZQPlayerData& levels, int oldExp, int newExp) {
    return levels.getPlayerBttleLevelbyEXP(oldExp) != levels.getPlayerBttleLevelbyEXP(newExp);
}

// The row's maximum is narrowed to 16 bits, so the level table must stay within that range.
void applyLevel(ZQUserCommonData& common, const _ST_ZQ_PLAYER_BATTLE_LEVEL& row, int newExp) {
    common.SetOldEnemyMax(row.rivals);
    common.SetPVPExp(newExp);
    common.SetPVPStaminaMax(static_cast<std::int16_t>(row.staminaMax));
    // Runs after the new maximum is stored, because it compares against it. With 12 points and a
    // new maximum of 25 the player gets 25; with 30 points the 30 stay.
    if (common.GetPVPStaminaNow() < common.GetPVPStaminaMax()) common.SetPVPStaminaNow(common.GetPVPStaminaMax());
}

bool showLevelUpEffectPopup(engine::Node* owner, int oldExp, int newExp, const engine::MenuCallback& popupHandler) {
    ZQUserGameData* data = screenkit::gameData();
    if (!data) return false;
    const ZQPlayerData& levels = *data->getZQPlayerData();
    if (!levelChanges(levels, oldExp, newExp)) return false;
    // Both rows are kept as copies: the old one is needed after applyLevel for the trace and for
    // slots 1 and 3.
    const _ST_ZQ_PLAYER_BATTLE_LEVEL before = levels.getPlayerBttleLevelInfobyEXP(oldExp);
    const _ST_ZQ_PLAYER_BATTLE_LEVEL after = levels.getPlayerBttleLevelInfobyEXP(newExp);
    ZQUserCommonData& common = *data->getZQUserCommonData();
    applyLevel(common, after, newExp);
    // Reads the values back after applyLevel, so the bar shows the refilled stamina. Start and end
    // are the same number, so the counter has no distance to count.
    if (auto* stamina = child<BaseCounter>(topBar(), kStaminaCounter)) {
        stamina->setTextFormat("%d/%d");
        stamina->start(common.GetPVPStaminaNow(), common.GetPVPStaminaNow(), common.GetPVPStaminaMax(), 0);
    }

    // Filled by the effect's start; it later sets how long the button waits.
    float length = 0;
    engine::Node* effect =
        ZQ::ActionManager::getActionManager()->startEffectStop(kMotionFile, kEffect, &length, false, false, 0, 1.0f);
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    PopupDialog* popup = nullptr;
    // The owner is required as well, since it runs the delayed enabling of the button; without it
    // the popup would open and stay locked.
    if (effect && root && owner) {
        SoundManager::getSoundManager()->playEffect(kSound, 1.0f, false);
        popup = screenkit::openPopup(root, screenkit::PopupDescription(kPopupLayout).withHandler(popupHandler));
    }
    // Traced before the early return, so a level change whose popup failed is recorded too, with
    // "effect" false.
    engine::trace::emit("pvp_level_up", {{"level", before.level},
                                         {"new_level", after.level},
                                         {"stamina", common.GetPVPStaminaNow()},
                                         {"stamina_max", common.GetPVPStaminaMax()},
                                         {"rivals", common.GetOldEnemyMax()},
                                         {"effect", popup != nullptr}});
    if (!popup) return false;

    putGrade(effect, 1, before);
    putGrade(effect, 2, after);
    putTitle(effect);
    putNumber(effect, 3, before.staminaMax);
    putNumber(effect, 4, after.staminaMax);
    const engine::Size window = root->contentSize();
    // The effect becomes the popup's child, so the popup's own position is subtracted to reach the
    // window's centre. In a 640 by 960 window with the popup at (320, 332) the effect goes to (0,
    // 148).
    effect->setPosition(window.width / 2 - popup->position().x, window.height / 2 - popup->position().y);
    popup->addChild(effect, 100, 1);
    if (engine::MenuItem* item = ZQBattleDailyMissionReward::coverWindow(popup)) item->setOpacity(kDisabledOpacity);
    // The action waits for the effect's length and then unlocks the button. The lambda captures
    // nothing, so it holds no pointer to a popup or effect that may be gone by then.
    owner->runAction(engine::Sequence::create(
        {engine::DelayTime::create(length), engine::CallFunc::create([] { ZQBattleDailyMissionReward::enableEffectPopup(); })}));
    return true;
}

}  // namespace PvpLevelUp
