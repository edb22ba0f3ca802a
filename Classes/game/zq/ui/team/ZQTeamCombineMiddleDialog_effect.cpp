// The combine screen's result: the popup "ZQCombineEffectPopup.xml" with the combine motion, the
// experience bar counting one level step a second (105 skips to the end), the up effects for the
// level, over-level and skill, and the result panel; its close (106) leads on to guide 10007 or,
// for a base now maxed, to "CombineMax".

#include <algorithm>
#include <string>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/TeamCardEffect.h"
#include "game/zq/ui/team/ZQTeamCombineMiddleDialog.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

using screenkit::gameData;

namespace {

// The popup's one action button is found under this child tag for its whole life. Only the tag of
// its menu item changes to kClose, so the same button first skips and later closes.
constexpr int kSkip = 105;
constexpr int kClose = 106;
constexpr int kBoast = 108;
constexpr int kEffectNode = 200;
constexpr int kPanel = 3000;
constexpr int kUpNode = 2000;
constexpr const char* kGaugeSound = "ZQ/Sound/ZQ_COMBINE_GAUGE_01.mp3";
constexpr const char* kLevelUpSound = "ZQ/Sound/ZQ_COMBINE_LEVELUP.mp3";

void playSound(const std::string& path) {
    SoundManager::getSoundManager()->playEffect(path, 1.0f, false);
}

// Passes null through, so nested lookups such as node 2000 then 200 end in null when the popup or
// a node in between is gone.
engine::Node* childOf(engine::Node* parent, int tag) {
    return parent ? parent->childByTag(tag) : nullptr;
}

std::string levelOver(int level, int most) {
    return SafeFormat::format(screenkit::text("LevelString"), level) + SafeFormat::format("/%d", most);
}

}  // namespace

// Null once the popup no longer exists, because the screen keeps only a weak reference. The timers
// below can still fire then, so they look nodes up afresh and test them.
engine::Node* ZQTeamCombineMiddleDialog::effectPopup() const {
    return m_effectPopup.get();
}

// An id of 0 keeps the press's present meaning and changes only whether it can be pressed. Such a
// call also hides the boast button, as that shows only together with kClose.
void ZQTeamCombineMiddleDialog::setEffectButton(bool enabled, int id) {
    auto* button = screenkit::child<BaseButton>(effectPopup(), kSkip);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    if (!item) return;
    item->setEnabled(enabled);
    if (id != 0) item->setTag(id);
    // The boast offered by the popup's own button 108 waits for the end of the animation.
    if (engine::Node* boast = childOf(effectPopup(), kBoast)) boast->setVisible(id == kClose);
}

// Relies on m_outcome, the material copies and the two experience vectors being filled already.
// From here the flow runs on timers: motion, bar ticks, up effects, result panel, and at last the
// close button.
void ZQTeamCombineMiddleDialog::showCombineEffectPopup() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    m_bSoundPlaying = false;
    m_bUpStarted = false;
    float duration = 0;
    // The motion is chosen by the number of materials used up: three removed cards play
    // "CombineEvolutionEffect3".
    engine::Node* effect =
        TeamCardEffect::start(SafeFormat::format("CombineEvolutionEffect%d", static_cast<int>(m_outcome.removed.size())), &duration);
    engine::trace::emit("combine_effect", {{"effect", "CombineEvolutionEffect"},
                                           {"materials", static_cast<std::int64_t>(m_outcome.removed.size())},
                                           {"found", effect != nullptr}});
    // Without the motion the screen is redrawn at once: it would otherwise go on showing the
    // materials the combine consumed.
    if (!effect) {
        updateInfoUI();
        return;
    }
    PopupDialog* popup = screenkit::openPopup(
        popupParent(), screenkit::PopupDescription(kEffectPopup)
                  .withHandler(engine::MenuCallback(this, &ZQTeamCombineMiddleDialog::menuEffPopupCallback)));
    m_effectPopup.reset(popup);
    // closeEffectPopup shows these areas again, so each way out of the result has to go through
    // it.
    TeamCardEffect::showMenuAreas(getMainMenuDialog(), false);
    if (!popup) return;
    // Locked while the motion plays. callfunc_EffectEnd unlocks it, so a skip can't start the up
    // effects before the bar has appeared.
    setEffectButton(false, 0);

    engine::Node* holder = childOf(popup, kEffectNode);
    if (holder) holder->addChild(effect, 0, 1);
    // The base as it was, the base after the combine, then the materials.
    _ST_AVATAR before = m_outcome.base;
    // m_outcome.base already holds the raised values, so the earlier card is rebuilt by taking the
    // gains off: over-level 3 with a gain of 1 is drawn as 2. The floor of 0 keeps the unsigned
    // byte from wrapping.
    before.exp = m_outcome.oldExp;
    before.overLevel = static_cast<std::uint8_t>(std::max(0, before.overLevel - m_outcome.overLevelGain));
    before.overSkill = static_cast<std::uint8_t>(std::max(0, before.overSkill - m_outcome.overSkillGain));
    TeamCardEffect::showCard(effect, 1, before, m_outcome.oldLevel, 0.33f);
    TeamCardEffect::showCard(effect, 2, m_outcome.base, m_outcome.newLevel, 0.75f);
    // The screen's own copies are drawn, since applySuccess has erased these cards from the owned
    // list. Material i goes to node 3 + i, after the two pictures of the base.
    for (int i = 0; i < m_nMaterials; ++i) {
        const _ST_AVATAR& material = m_materials[static_cast<std::size_t>(i)];
        TeamCardEffect::showCard(effect, 3 + i, material, ZQTeamCombineRules(*game->getZQcardInfoData()).levelOf(material), 0.33f);
    }
    const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(m_outcome.base.cardId);
    engine::Node* panel = childOf(popup, kPanel);
    if (auto* label = screenkit::child<UnitTTF>(panel, 300)) label->setString(levelOver(m_outcome.oldLevel, info.levelMax));
    // Entry i of both vectors belongs to level oldLevel + i: the experience that level takes, and
    // the total at which it begins. With a total of 180, a start of 100 and a need of 150, the bar
    // opens at 80/150.
    const int need = m_vecNeeded.empty() ? 0 : m_vecNeeded.front();
    const int accrued = m_vecAccrued.empty() ? 0 : m_vecAccrued.front();
    if (auto* counter = screenkit::child<BaseCounter>(panel, 400)) {
        counter->setTextFormat("%d/%d");
        // Shorter than the one-second tick, so one step's count is over before the next one
        // starts.
        counter->setDuration(0.8f);
        counter->start(m_outcome.oldExp - accrued, m_outcome.oldExp - accrued, need, 0);
    }
    // For a motion of 3.0 s the nodes appear at 2.2 s and are fully faded in at 2.8 s, the moment
    // callfunc_EffectEnd runs. A motion shorter than 0.8 s gives a delay of 0, not a negative one.
    const float reveal = std::max(0.0f, duration - 0.8f);
    for (engine::Node* node : {panel, holder}) {
        if (!node) continue;
        node->setVisible(false);
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(reveal), engine::Show::create(), engine::FadeIn::create(0.6f)}));
    }
    callfunc_EffectSound();
    schedule("combine_effect_end", [this](float) { callfunc_EffectEnd(); }, 0, 0, std::max(0.0f, duration - 0.2f));
}

void ZQTeamCombineMiddleDialog::callfunc_EffectSound() {
    screenkit::sound(5069);
}

// The button still carries 105 here, so from now until the bar is done a press means skip. The
// first tick comes a second later.
void ZQTeamCombineMiddleDialog::callfunc_EffectEnd() {
    setEffectButton(true, 0);
    schedule(&ZQTeamCombineMiddleDialog::schedule_updateExpBar, 1.0f);
}

// One tick a second, with m_nStep as the level offset being shown. From level 5 to 7 with starts
// 100, 250, 450, needs 150, 200, 250 and experience 180 to 500: tick 0 adds 70 to reach 150/150,
// tick 1 shows 200/200, tick 2 counts 0 to 50/250 and stops the timer.
void ZQTeamCombineMiddleDialog::schedule_updateExpBar(float) {
    ZQUserGameData* game = gameData();
    engine::Node* panel = childOf(effectPopup(), kPanel);
    auto* counter = screenkit::child<BaseCounter>(panel, 400);
    if (!game) return;
    const _ST_ZQ_CARD_INFO& info = game->getZQcardInfoData()->getZQcardInfobyID(m_outcome.base.cardId);
    const int levels = m_outcome.newLevel - m_outcome.oldLevel;
    const int s = m_nStep;
    if (counter) counter->setTextFormat("%d/%d");
    playSound(kGaugeSound);
    engine::trace::emit("combine_bar_tick", {{"step", s}, {"levels", levels}});
    // Both helpers give 0 outside the vectors, so a short or empty table yields an empty bar and
    // not a read past the end.
    auto need = [this](int i) { return i >= 0 && static_cast<std::size_t>(i) < m_vecNeeded.size() ? m_vecNeeded[static_cast<std::size_t>(i)] : 0; };
    auto accrued = [this](int i) { return i >= 0 && static_cast<std::size_t>(i) < m_vecAccrued.size() ? m_vecAccrued[static_cast<std::size_t>(i)] : 0; };
    // With no level gained, one tick adds the whole gain within the same level. If over-level and
    // skill didn't rise either, the result panel is left out and the button turns straight into
    // close.
    if (levels <= 0) {
        if (counter) counter->addValue(m_outcome.newExp - m_outcome.oldExp, need(0), 0);
        unschedule(&ZQTeamCombineMiddleDialog::schedule_updateExpBar);
        if (m_outcome.overLevelGain > 0 || m_outcome.overSkillGain > 0)
            schedule("combine_up", [this](float) { showUPEFF(); }, 0, 0, 0.8f);
        else
            setEffectButton(true, kClose);
        return;
    }
    // Adds just what the old level still lacks. The rest of the gain is shown by the later ticks.
    if (s == 0) {
        if (counter) counter->addValue(accrued(1) - m_outcome.oldExp, need(0), 0);
    } else if (s < levels) {
        // A level passed on the way is shown full at once, without counting.
        if (counter) counter->start(need(s), need(s), need(s), 0);
    } else {
        if (counter) counter->start(0, m_outcome.newExp - accrued(levels), need(levels), 0);
        unschedule(&ZQTeamCombineMiddleDialog::schedule_updateExpBar);
        // The wait equals the counter's duration, so the bar comes to rest before the up effects
        // cover it.
        schedule("combine_up", [this](float) { showUPEFF(); }, 0, 0, 0.8f);
    }
    if (auto* label = screenkit::child<UnitTTF>(panel, 300))
        label->setString(levelOver(m_outcome.oldLevel + s, info.levelMax));
    ++m_nStep;
}

// Can be asked for by both the last tick and a skip pressed just after it. The flag lets the first
// call through, so the effects and the result panel aren't stacked twice.
void ZQTeamCombineMiddleDialog::showUPEFF() {
    if (m_bUpStarted) return;
    m_bUpStarted = true;
    if (engine::Node* image = childOf(effectPopup(), 201)) {
        image->setVisible(false);
        image->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f), engine::Show::create(), engine::FadeTo::create(0.2f, 160)}));
    }
    callfunc_LevelUpEffectSound();
    // Starts only the first effect that applies. nextUpEffect picks up the others once it has
    // ended.
    if (m_outcome.newLevel > m_outcome.oldLevel) {
        showLevelUPEFF();
    } else if (m_outcome.overLevelGain > 0) {
        showOverLevelUPEFF();
    } else if (m_outcome.overSkillGain > 0) {
        showSkillLevelUPEFF();
    } else {
        showCombineResultEFF();
    }
}

// The flag tells closeEffectPopup that a long sound may still be running when the player closes
// the result.
void ZQTeamCombineMiddleDialog::callfunc_LevelUpEffectSound() {
    m_bSoundPlaying = true;
    playSound(kLevelUpSound);
}

// Effects that have nothing to show are passed over: after the level effect (0), with no
// over-level gain but a skill gain, the skill effect follows directly. After the skill effect (2)
// only the panel is left.
void ZQTeamCombineMiddleDialog::nextUpEffect(int after) {
    if (after < 1 && m_outcome.overLevelGain > 0) {
        showOverLevelUPEFF();
    } else if (after < 2 && m_outcome.overSkillGain > 0) {
        showSkillLevelUPEFF();
    } else {
        showCombineResultEFF();
    }
}

// Plays one up effect in the popup's node 2000 -> 200, then what follows it.
static void playUpEffect(ZQTeamCombineMiddleDialog* screen, engine::Node* popup, const char* name,
                         const std::function<void()>& next) {
    // Stays 0 unless a length is written to it, and the follow-up then runs without a wait.
    float duration = 0;
    engine::Node* effect = TeamCardEffect::start(name, &duration);
    engine::trace::emit("combine_effect", {{"effect", name}, {"found", effect != nullptr}});
    engine::Node* holder = childOf(childOf(popup, kUpNode), kEffectNode);
    if (effect && holder) holder->addChild(effect, 0);
    // Scheduled even when the motion or its node is missing, because the chain has to reach the
    // result panel for the close button to appear. The callback is captured by copy, as the
    // reference is gone once this function returns, and the effect's name in the key keeps the
    // timers apart.
    screen->schedule(std::string("combine_after_") + name, [next](float) { next(); }, 0, 0, duration);
}

void ZQTeamCombineMiddleDialog::showLevelUPEFF() {
    playUpEffect(this, effectPopup(), "CombineLevelUpEffect", [this] { nextUpEffect(0); });
}

void ZQTeamCombineMiddleDialog::showOverLevelUPEFF() {
    playUpEffect(this, effectPopup(), "StatusUpEffect", [this] { nextUpEffect(1); });
}

void ZQTeamCombineMiddleDialog::showSkillLevelUPEFF() {
    playUpEffect(this, effectPopup(), "SkillUpEffect", [this] { nextUpEffect(2); });
}

// Fills the motion's nodes 1 to 14, the old value on the odd tag and the new one on the even tag
// after it: level, HP, ATT, REC, AGI, skill, over-level.
void ZQTeamCombineMiddleDialog::showCombineResultEFF() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    float duration = 0;
    engine::Node* effect = TeamCardEffect::start("CombineResultEffect", &duration);
    engine::Node* holder = childOf(childOf(effectPopup(), kUpNode), 201);
    if (effect && holder) holder->addChild(effect, 0);
    const _ST_AVATAR& after = m_outcome.base;
    const int id = after.cardId;
    const int oldOver = after.overLevel - m_outcome.overLevelGain;
    const int oldSkill = after.overSkill - m_outcome.overSkillGain;
    const int oldLevel = m_outcome.oldLevel, newLevel = m_outcome.newLevel;
    struct Pair {
        int before, after, gain;
    };
    // Stats aren't stored on the card, so both sides are worked out from the tables, at the old
    // level and over-level and at the new ones. Skill is shown one above its stored value: 0 reads
    // as 1.
    const Pair pairs[] = {
        {oldLevel, newLevel, newLevel - oldLevel},
        {cards->getCardStatusHP(id, oldLevel, oldOver, 0), cards->getCardStatusHP(id, newLevel, after.overLevel, 0), 0},
        {cards->getCardStatusATT(id, oldLevel, oldOver, 0), cards->getCardStatusATT(id, newLevel, after.overLevel, 0), 0},
        {cards->getCardStatusREC(id, oldLevel, oldOver, 0), cards->getCardStatusREC(id, newLevel, after.overLevel, 0), 0},
        {cards->getCardStatusAGI(id, oldLevel, oldOver, 0), cards->getCardStatusAGI(id, newLevel, after.overLevel, 0), 0},
        {oldSkill + 1, after.overSkill + 1, m_outcome.overSkillGain},
        {oldOver, after.overLevel, m_outcome.overLevelGain},
    };
    std::string shown;
    int tag = 1;
    for (const Pair& pair : pairs) {
        // The stored gain is used from tag 11 on, the plain difference before that. HP going from
        // 1200 to 1350 reads "1350 (+150)", and a value that didn't rise gets no bracket.
        const int rise = tag >= 11 ? pair.gain : pair.after - pair.before;
        const std::string before = SafeFormat::format("%d", pair.before);
        std::string afterText = SafeFormat::format("%d", pair.after);
        if (pair.after > pair.before && rise > 0) afterText += SafeFormat::format(" (+%d)", rise);
        for (const auto& [labelTag, text] : {std::pair<int, std::string>{tag, before}, {tag + 1, afterText}}) {
            if (engine::Node* slot = childOf(effect, labelTag); slot && !text.empty())
                slot->addChild(engine::LabelTTF::create(text, "Arial", 24), 0, labelTag);
        }
        shown += (shown.empty() ? "" : ";") + afterText;
        tag += 2;
    }
    engine::trace::emit("combine_result_panel", {{"after", shown}, {"found", effect != nullptr}});
    // Runs whether or not the motion was found, since this timer is what hands the player the
    // close button.
    schedule("combine_result_end", [this](float) { callfunc_LevelUpEffectEnd(); }, 0, 0, 0.2f + duration);
}

void ZQTeamCombineMiddleDialog::callfunc_LevelUpEffectEnd() {
    setEffectButton(true, kClose);
}

// The bar timer is stopped first, so no tick follows the removal. The reference is reset only
// after the popup is removed, because the test before it depends on it.
void ZQTeamCombineMiddleDialog::closeEffectPopup() {
    unschedule(&ZQTeamCombineMiddleDialog::schedule_updateExpBar);
    if (effectPopup()) LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    m_effectPopup.reset();
    // This silences each playing effect, not just the level-up sound, so it is done only when that
    // sound was started.
    if (m_bSoundPlaying) SoundManager::getSoundManager()->stopAllEffects();
    m_bSoundPlaying = false;
    TeamCardEffect::showMenuAreas(getMainMenuDialog(), true);
}

void ZQTeamCombineMiddleDialog::menuEffPopupCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    const int levels = m_outcome.newLevel - m_outcome.oldLevel;
    engine::trace::emit("combine_effect_button", {{"id", id}, {"step", m_nStep}});
    if (id == kSkip) {
        // Without a level gain the single tick has nothing worth skipping, so the press is
        // ignored.
        if (levels <= 0) return;
        unschedule(&ZQTeamCombineMiddleDialog::schedule_updateExpBar);
        m_nStep = levels;
        engine::Node* panel = childOf(effectPopup(), kPanel);
        // Index levels is the entry of the new level, so the bar lands exactly where the last tick
        // would have left it.
        const int need = static_cast<std::size_t>(levels) < m_vecNeeded.size() ? m_vecNeeded[static_cast<std::size_t>(levels)] : 0;
        const int accrued = static_cast<std::size_t>(levels) < m_vecAccrued.size() ? m_vecAccrued[static_cast<std::size_t>(levels)] : 0;
        if (auto* counter = screenkit::child<BaseCounter>(panel, 400)) counter->start(0, m_outcome.newExp - accrued, need, 0);
        // The motion was added under tag 1 of node 200. Its first card, drawn as the base before
        // the combine, is replaced by the raised one.
        TeamCardEffect::showCard(childOf(childOf(effectPopup(), kEffectNode), 1), 1, m_outcome.base, m_outcome.newLevel, 0.75f);
        const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(m_outcome.base.cardId);
        if (auto* label = screenkit::child<UnitTTF>(panel, 300)) label->setString(levelOver(m_outcome.newLevel, info.levelMax));
        // Prevents a second skip. callfunc_LevelUpEffectEnd enables the button again, by then as
        // close.
        setEffectButton(false, 0);
        schedule("combine_up", [this](float) { showUPEFF(); }, 0, 0, 0.8f);
        return;
    }
    if (id == kBoast) {
        // The popup's boast button: the result closes and the base card is boasted.
        closeEffectPopup();
        updateInfoUI();
        boastBase();
        return;
    }
    if (id != kClose) return;
    closeEffectPopup();
    updateInfoUI();
    ZQTeamData* team = game->getZQTeamData();
    // Slot 0 is the base, which applySuccess leaves selected while it empties the material slots.
    // A 0 means no base is chosen, so there is nothing more to tell.
    const long long baseUnique = team->getCardCombineUnique(0);
    if (baseUnique == 0) return;
    ZQGuideData* guides = game->getZQGuideData();
    // The guide comes first. While it is incomplete the maximum notice is left out, so the two
    // popups don't open together.
    if (!guides->isComplete(kResultGuide)) {
        guides->showGuidePopup(this, engine::MenuCallback(this, &ZQTeamCombineMiddleDialog::menuCallback), this,
                               kResultGuide, 0);
        return;
    }
    // Read from the owned list by unique number. ownedCard returns a blank record when nothing
    // matches, and the card id test keeps that from being judged as maxed.
    const _ST_AVATAR base = ZQTeamCombineRules::ownedCard(game->getZQUserCommonData()->GetMapCard(), baseUnique);
    if (base.cardId > 0 && ZQTeamCombineRules(*cards).isMaxed(base))
        screenkit::openPopup(popupParent(), screenkit::PopupDescription("ZQDefualtPopup.xml")
                                       .withText(screenkit::text("CombineMax"))
                                       .withButton(105, 106)
                                       .withHandler(engine::MenuCallback(this, &ZQTeamCombineMiddleDialog::menuPopupCallback)));
}
