/*
 * Drives the party half of the battle screen by looking nodes up by tag, starting motions on them
 * and running delayed calls. HP changes go through SetAvatarHealPointGauge, which sets the counter
 * and then either schedules the low-HP warning or stops it; PlayHeartSound reaches the same
 * warning without moving the counter. The warning is one overlay plus one looping sound handle,
 * and StopHeartSound ends both. Skill gauges take their state from the button's visibility, and
 * buff icons live as children of the bar with the icon tag as key. New motion nodes come from
 * startEffect, and the caller attaches them.
 */
#include "game/zq/ui/battle/ZQBattleTeamView.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "game/zq/ui/battle/core/BattleCombat.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/CCEffectSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr const char* kBattleEffects = "ZQ/effect/ZQ_BattleEffect.xml";
constexpr const char* kPuzzleEffects = "ZQ/effect/ZQ_PuzzleEFF.xml";
// Action tag of the skill button's pulse, so that it can be stopped alone.
constexpr int kPulseAction = 7301;
// The skill-on effect inside the element icon.
constexpr int kSkillOnTag = 7302;

// Asks whether the file holds a motion of that name, so that the right file can be chosen before
// an effect is started from it.
bool hasMotion(const char* file, const std::string& name) {
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    return motions->getAction(motions->getMotion(file), name) != nullptr;
}

// The width of an icon effect: that of its last motion sprite that shows a picture.
float iconWidth(engine::Node* icon) {
    float width = 0.0f;
    for (engine::Node* child : icon->children()) {
        if (auto* sprite = dynamic_cast<CCEffectSprite*>(child)) {
            if (sprite->contentSize().width > 0) width = sprite->contentSize().width;
        }
    }
    return width;
}

// Icon number 12 gives "ZQ/Image/skill12_icon.png".
std::string iconPicture(int iconNumber) {
    return "ZQ/Image/skill" + std::to_string(iconNumber) + "_icon.png";
}

// One cycle takes a second: half a second down to opacity 60, half a second back to 255. Each call
// makes a new action, which the caller tags before running it.
engine::RepeatForever* pulse() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(0.5f, 60), engine::FadeTo::create(0.5f, 255)}));
}

}  // namespace

engine::Color3B ZQBattleTeamView::ElementColour(int element) {
    switch (element) {
        case 1: return engine::Color3B(199, 4, 4);
        case 2: return engine::Color3B(74, 255, 69);
        case 3: return engine::Color3B(255, 225, 5);
        case 4: return engine::Color3B(85, 243, 255);
        default: return engine::Color3B(255, 255, 255);
    }
}

// alive_ is the token that delayed calls hold weakly. It expires with this view, while the nodes
// running those calls belong to the dialog and may live longer.
ZQBattleTeamView::ZQBattleTeamView(engine::Node* dialog) : dialog_(dialog), alive_(std::make_shared<bool>(true)) {}

// The warning sound loops until it is stopped by its handle, and the handle is kept only here, so
// it has to be ended before the view goes. This also restores the music volume and takes the
// overlay down.
ZQBattleTeamView::~ZQBattleTeamView() {
    StopHeartSound();
}

engine::Node* ZQBattleTeamView::topPart() const {
    engine::Node* dialog = dialog_.get();
    return dialog ? dialog->childByTag(kTopPart) : nullptr;
}

engine::Node* ZQBattleTeamView::boardPart() const {
    engine::Node* dialog = dialog_.get();
    return dialog ? dialog->childByTag(kBoardPart) : nullptr;
}

// Member views are tagged in thousands: slot 0 is 1000, slot 2 is 3000 and slot 4 is 5000. Slots 5
// and 6 both lead to the strategy-card view, and a slot outside 0 to 6 gives null.
engine::Node* ZQBattleTeamView::memberView(int slot) const {
    engine::Node* board = boardPart();
    engine::Node* panel = board ? board->childByTag(kMemberPanel) : nullptr;
    if (!panel || slot < 0 || slot > 6) return nullptr;
    return panel->childByTag(slot >= 5 ? kStrategyView : (slot + 1) * 1000);
}

engine::Node* ZQBattleTeamView::memberChild(int slot, int tag) const {
    engine::Node* view = memberView(slot);
    return view ? view->childByTag(tag) : nullptr;
}

BaseCounter* ZQBattleTeamView::attackCounter(int slot) const {
    return dynamic_cast<BaseCounter*>(memberChild(slot, kAttackCounter));
}

BaseCounter* ZQBattleTeamView::partyHPCounter() const {
    engine::Node* board = boardPart();
    engine::Node* node = board ? board->childByTag(kHPNode) : nullptr;
    return screenkit::child<BaseCounter>(node, kHPCounter);
}

engine::Node* ZQBattleTeamView::buffBar() const {
    engine::Node* top = topPart();
    return top ? top->childByTag(kBuffBar) : nullptr;
}

// The node is made on first need and put on the dialog under its tag, so the next call finds it
// instead of adding a second one. It carries the warning overlay and runs the delayed warning
// calls, which therefore depend on the dialog's life and not on this view's.
engine::Node* ZQBattleTeamView::effectNode() const {
    engine::Node* dialog = dialog_.get();
    if (!dialog) return nullptr;
    engine::Node* node = dialog->childByTag(kEffectNodeTag);
    if (!node) {
        node = engine::Node::create();
        dialog->addChild(node, kEffectDepth, kEffectNodeTag);
    }
    return node;
}

// The returned node has no parent yet; the caller positions and attaches it. length is cleared
// first, so a caller that adds it to a delay gets a usable 0 when there is no dialog or no motion.
engine::Node* ZQBattleTeamView::startEffect(const std::string& name, float& length, float delay, bool loop,
                                            float speed) const {
    length = 0.0f;
    if (!dialog_.get()) return nullptr;
    // The puzzle file is also the fallback when neither file has the motion. The start then yields
    // null, and the trace below still records the attempt with made false.
    const char* file = hasMotion(kBattleEffects, name) ? kBattleEffects : kPuzzleEffects;
    engine::Node* effect =
        ZQ::ActionManager::getActionManager()->startEffect(file, name, &length, false, false, delay, loop, speed);
    if (!effect) length = 0.0f;
    engine::trace::emit("battle_effect", {{"file", file},
                                          {"motion", name},
                                          {"length", static_cast<double>(length)},
                                          {"made", effect != nullptr}});
    return effect;
}

// Only direct children of the effect are examined, and other node types among them are left alone.
void ZQBattleTeamView::replacePicture(engine::Node* effect, const std::string& from, const std::string& to) {
    if (!effect) return;
    for (engine::Node* child : effect->children()) {
        auto* sprite = dynamic_cast<CCEffectSprite*>(child);
        // A sprite may be named by its bare file name or by its full path, so both are compared:
        // from "ZQ/Image/a.png" matches a sprite named "a.png" as well as one named
        // "ZQ/Image/a.png".
        if (sprite && (sprite->getName() == from || "ZQ/Image/" + sprite->getName() == from))
            sprite->initWithFile(to);
    }
}

void ZQBattleTeamView::setPicture(engine::Node* effect, const std::string& picture) {
    if (!effect) return;
    for (engine::Node* child : effect->children()) {
        if (auto* sprite = dynamic_cast<CCEffectSprite*>(child)) sprite->initWithFile(picture);
    }
}

// ---------------------------------------------------------------- party HP

float ZQBattleTeamView::SetAvatarHealPointGauge(int value, float total, bool animate, float delay, float duration) {
    // The counter is optional: without it nothing counts and the answer is 0, but the low-HP check
    // further down still runs from value and total.
    BaseCounter* counter = partyHPCounter();
    const int maximum = TruncToInt(total);
    float counting = 0.0f;
    if (counter) {
        counter->setTextFormat("%d/%d");
        if (animate) {
            counter->setDuration(duration);
            // Counting starts from the number now on display, so a change that arrives during an
            // earlier count goes on from there without a jump.
            counter->start(counter->getCurValue(), value, maximum, delay);
            counting = duration;
            // The sound waits for the same delay as the counter, so both begin together. The call
            // uses nothing of this view and needs no alive check.
            if (engine::Node* node = counter->parent()) {
                node->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(delay), engine::CallFunc::create([] {
                         SoundManager::getSoundManager()->playEffect("ZQ/Sound/09.mp3", 1.0f, false);
                     }),
                     engine::DelayTime::create(duration)}));
            }
        } else {
            counter->setDuration(0.0001f);
            counter->start(value, value, maximum, 0.0f);
            counter->setDuration(1.0f);
        }
    }
    // A jump takes no counting time, so the warning must not wait for the duration passed in. With
    // delay 0.5 and duration 1.0 an animated change warns after 1.5 seconds, a jump after about
    // 0.5.
    if (!animate) duration = 0.0001f;
    if (IsLowHealth(value, total)) {
        engine::Node* effects = effectNode();
        if (effects) {
            effects->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay + duration),
                 engine::CallFunc::create([alive = std::weak_ptr<bool>(alive_), this] {
                     // this is captured raw, so the token has to be checked before any member is
                     // touched; the action can fire after the view has been destroyed.
                     if (alive.lock()) callback_SetAvatarHealPointGauge();
                 })}));
        }
    } else {
        StopHeartSound();
    }
    return counting;
}

// Brings the warning in line with the given HP without touching the counter. HP that is not low
// stops the warning at once, whatever the delay.
void ZQBattleTeamView::PlayHeartSound(int value, float total, float delay) {
    if (!IsLowHealth(value, total)) {
        StopHeartSound();
        return;
    }
    // The overlay is already up and no wait is asked for, so only the sound can be absent. It is
    // started again only when no handle is held, which keeps a second loop from playing over the
    // first.
    if (delay <= 0.0f && warning_.get()) {
        if (warningSound_ == 0) {
            SoundManager::getSoundManager()->setVolumBGM(kWarningMusicVolume);
            warningSound_ = SoundManager::getSoundManager()->playEffect(kWarningSound, 1.0f, true);
            engine::trace::emit("battle_low_hp", {{"on", true}, {"sound", static_cast<std::int64_t>(warningSound_)}});
        }
        return;
    }
    engine::Node* effects = effectNode();
    if (!effects) return;
    // A negative delay counts as 0. The callback checks the overlay again when it fires, so
    // several pending calls still put up only one.
    effects->runAction(engine::Sequence::create(
        {engine::DelayTime::create(std::max(0.0f, delay)),
         engine::CallFunc::create([alive = std::weak_ptr<bool>(alive_), this] {
                     if (alive.lock()) callback_SetAvatarHealPointGauge();
                 })}));
}

// Does nothing while an overlay is up, so repeated delayed calls are harmless. The overlay needs
// the effect node as parent; without a dialog neither picture nor sound starts.
void ZQBattleTeamView::callback_SetAvatarHealPointGauge() {
    if (warning_.get()) return;
    engine::Node* effects = effectNode();
    if (!effects) return;
    float length = 0.0f;
    engine::Node* overlay = startEffect(kWarningMotion, length, 0.0f, true);
    if (!overlay) {
        // Without the motion the warning is still on: an empty overlay carries it.
        overlay = engine::Node::create();
    }
    LayoutManager::getLayoutManager()->setConvertNodePosition(overlay, engine::Vec2(320, 480));
    effects->addChild(overlay);
    warning_ = overlay;
    SoundManager::getSoundManager()->setVolumBGM(kWarningMusicVolume);
    // A handle can still be held although the overlay has gone with its parent. The running loop
    // is then kept, because overwriting its handle would leave it with no way to be stopped.
    if (warningSound_ == 0)
        warningSound_ = SoundManager::getSoundManager()->playEffect(kWarningSound, 1.0f, true);
    engine::trace::emit("battle_low_hp", {{"on", true}, {"sound", static_cast<std::int64_t>(warningSound_)}});
}

void ZQBattleTeamView::StopHeartSound() {
    // Either half counts as on, since the overlay can vanish with the dialog while the sound plays
    // on. This is read before the fields are cleared; when nothing was on, the music volume stays
    // untouched and no trace is sent.
    const bool wasOn = warning_.get() != nullptr || warningSound_ != 0;
    if (engine::Node* overlay = warning_.get()) overlay->removeFromParent();
    warning_ = nullptr;
    if (!wasOn) return;
    SoundManager::getSoundManager()->setVolumBGM(kMusicVolume);
    if (warningSound_ != 0) SoundManager::getSoundManager()->stopEffect(warningSound_);
    warningSound_ = 0;
    engine::trace::emit("battle_low_hp", {{"on", false}, {"sound", 0}});
}

// ---------------------------------------------------------------- member views

void ZQBattleTeamView::RunAttackCounter(int slot, int from, int to, float seconds, float delay) {
    // Shows the counter again because ClearAvatarAttackCounter hides it. It is visible at once,
    // even while delay holds the count back.
    BaseCounter* counter = attackCounter(slot);
    if (!counter) return;
    counter->setVisible(true);
    counter->setDuration(seconds);
    counter->start(from, to, 0, delay);
}

void ZQBattleTeamView::ClearAvatarAttackCounter() {
    for (int slot = 0; slot < 5; ++slot) {
        BaseCounter* counter = attackCounter(slot);
        // Counters already hidden are skipped, so a repeated clear does not restart them.
        if (!counter || !counter->isVisible()) continue;
        // The very short run to 0 replaces a count still under way, so an old total does not
        // linger in the hidden counter. RunAttackCounter sets its own duration next time.
        counter->setDuration(0.001f);
        counter->start(0, 0, 0, 0.0f);
        counter->setVisible(false);
    }
}

// Effects, sound and button change only when the gauge crosses between counting and ready, judged
// by whether the button is visible. Repeated calls with the same state therefore just refresh the
// number in the mark.
float ZQBattleTeamView::SetAvatarSkillGauge(int slot, int counter, int element, float delay, bool readyEffect) {
    engine::Node* view = memberView(slot);
    if (!view) return 0.0f;
    engine::Node* button = view->childByTag(kSkillButton);
    engine::Node* glow = view->childByTag(kSkillButtonGlow);
    engine::Node* portrait = view->childByTag(kPortrait);
    engine::Node* icon = view->childByTag(kElementIcon);
    float last = 0.0f;
    if (counter > 0) {
        if (button && button->isVisible()) {
            // The pulse is stopped before hiding, and the looping skill-on effect goes with the
            // icon's children.
            button->stopAllActions();
            touchesToButton_[static_cast<std::size_t>(slot)] = false;
            button->setVisible(false);
            if (glow) {
                glow->stopAllActions();
                glow->setVisible(false);
            }
            if (icon) icon->removeAllChildren();
        }
    } else if (button && !button->isVisible()) {
        button->setVisible(true);
        if (glow) {
            glow->setVisible(true);
            engine::Action* action = pulse();
            action->setTag(kPulseAction);
            glow->runAction(action);
        }
        touchesToButton_[static_cast<std::size_t>(slot)] = true;
        if (icon) {
            // Clears the icon first so that skill-on effects do not pile up. For element 2 the
            // motion is "ZQ_EFF_SkillOn_2".
            icon->removeAllChildren();
            float length = 0.0f;
            if (engine::Node* on = startEffect("ZQ_EFF_SkillOn_" + std::to_string(element), length, 0.0f, true)) {
                on->setPosition(50, -7);
                icon->addChild(on, 0, kSkillOnTag);
                last = length;
            }
        }
        if (readyEffect) {
            float length = 0.0f;
            if (engine::Node* ready = startEffect("ZQ_EFF_SkillReady", length, delay, false)) {
                if (portrait) ready->setPosition(portrait->position());
                view->addChild(ready, static_cast<int>(view->childCount()) + 1);
                // The ready effect's length replaces that of the skill-on loop, so the caller
                // waits for the one-shot effect when both were started.
                last = length;
            }
            view->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay), engine::CallFunc::create([] {
                     SoundManager::getSoundManager()->playEffect("ZQ/Sound/5015.mp3", 1.0f, false);
                 })}));
        }
    }
    // Runs on every call, not just on a change: a counter going from 3 to 2 passes both branches
    // above untouched and only alters this text. At 0 or below the mark is hidden.
    if (engine::Node* mark = view->childByTag(kSkillMark)) {
        mark->setVisible(counter > 0);
        if (auto* label = dynamic_cast<engine::LabelTTF*>(mark)) label->setString(std::to_string(counter));
    }
    return last;
}

// ---------------------------------------------------------------- buff icon bar

float ZQBattleTeamView::AddBuffIcon(int iconTag, int iconNumber, float delay) {
    engine::Node* bar = buffBar();
    // Tags 1 to 9 are accepted. A refused icon is traced as not shown and answers 0, so it adds no
    // waiting time.
    if (iconTag <= 0 || iconTag >= kIconSlots || !bar) {
        engine::trace::emit("battle_buff_icon", {{"tag", iconTag}, {"icon", iconNumber}, {"shown", false}});
        return 0.0f;
    }
    float startLength = 0.0f;
    engine::Node* start = startEffect("BuffIconStart", startLength, delay, false);
    float loopLength = 0.0f;
    // The loop takes over when the start effect ends: with delay 0.3 and a start length of 0.5 it
    // begins at 0.8. Without a start effect it begins at delay.
    engine::Node* loop = startEffect("BuffIconLoop", loopLength, delay + startLength, true);
    if (!loop) loop = engine::Node::create();
    // The picture is set before the icon joins the bar, because addToBar works out the position
    // from the width of that picture.
    setPicture(loop, iconPicture(iconNumber));
    addToBar(loop, iconTag);
    if (start) {
        setPicture(start, iconPicture(iconNumber));
        if (engine::Node* top = topPart()) {
            // The start effect hangs on the top part and not on the bar, so it is not counted as
            // an icon. Its place is converted from the loop's, which is why the loop has to be in
            // the bar first.
            start->setPosition(top->convertToNodeSpace(bar->convertToWorldSpace(loop->position())));
            top->addChild(start);
        }
    }
    engine::trace::emit("battle_buff_icon", {{"tag", iconTag}, {"icon", iconNumber}, {"shown", true}});
    return startLength;
}

void ZQBattleTeamView::PlaceBuffIcon(int iconTag, int iconNumber, bool runningOut) {
    engine::Node* bar = buffBar();
    if (iconTag <= 0 || iconTag >= kIconSlots || !bar) return;
    float length = 0.0f;
    // No start effect and no delay here: the icon appears in the state it already had. runningOut
    // picks the ending motion from the outset, sparing a later RunOutIcon.
    engine::Node* icon = startEffect(runningOut ? "BuffIconEnd" : "BuffIconLoop", length, 0.0f, true);
    if (!icon) icon = engine::Node::create();
    setPicture(icon, iconPicture(iconNumber));
    addToBar(icon, iconTag);
    engine::trace::emit("battle_buff_icon", {{"tag", iconTag}, {"icon", iconNumber}, {"shown", true}});
}

void ZQBattleTeamView::addToBar(engine::Node* icon, int iconTag) {
    engine::Node* bar = buffBar();
    if (!bar) return;
    bar->removeChildByTag(iconTag);
    const int count = static_cast<int>(bar->childCount() & 0xff);
    // The new icon goes after those present, taking them to be as wide as itself: with two icons
    // in the bar and a width of 40 it lands at x 80.
    icon->setPosition(static_cast<float>(count) * iconWidth(icon), 0.0f);
    bar->addChild(icon, iconTag, iconTag);
}

void ZQBattleTeamView::layoutBar() {
    engine::Node* bar = buffBar();
    if (!bar) return;
    // Side by side from x 0 in the order they joined, so that the gap of a removed icon closes.
    std::vector<engine::Node*> icons = bar->children();
    std::stable_sort(icons.begin(), icons.end(),
                     [](const engine::Node* a, const engine::Node* b) { return a->position().x < b->position().x; });
    float x = 0.0f;
    for (engine::Node* icon : icons) {
        // Each icon starts where the previous widths end. Three icons 40 wide at 0, 40 and 80
        // stand at 0 and 40 once the middle one is removed.
        icon->setPosition(x, icon->position().y);
        x += iconWidth(icon);
    }
}

void ZQBattleTeamView::RemoveIcon(int iconTag) {
    engine::Node* bar = buffBar();
    if (!bar || iconTag <= 0) return;
    // An unknown tag leaves the layout alone and sends no trace, so removing an icon twice is
    // harmless.
    if (!bar->childByTag(iconTag)) return;
    bar->removeChildByTag(iconTag);
    layoutBar();
    engine::trace::emit("battle_buff_icon_removed", {{"tag", iconTag}});
}

void ZQBattleTeamView::RunOutIcon(int iconTag) {
    engine::Node* bar = buffBar();
    engine::Node* icon = bar && iconTag > 0 ? bar->childByTag(iconTag) : nullptr;
    if (!icon) return;
    float length = 0.0f;
    const char* file = hasMotion(kBattleEffects, "BuffIconEnd") ? kBattleEffects : kPuzzleEffects;
    // Plays the ending on the node already in the bar. It stays a child under the same tag, so
    // RemoveIcon still finds it and no new layout is needed.
    ZQ::ActionManager::getActionManager()->playEffectNode(icon, file, "BuffIconEnd", &length, 0.0f, true, 1.0f);
}

void ZQBattleTeamView::ClearBuffIcons() {
    if (engine::Node* bar = buffBar()) bar->removeAllChildren();
}

std::vector<int> ZQBattleTeamView::buffIconTags() const {
    std::vector<int> tags;
    engine::Node* bar = buffBar();
    if (!bar) return tags;
    std::vector<engine::Node*> icons = bar->children();
    // Sorted by x because the bar's children are added with their tag as depth, which says nothing
    // about where they stand.
    std::sort(icons.begin(), icons.end(),
              [](const engine::Node* a, const engine::Node* b) { return a->position().x < b->position().x; });
    for (const engine::Node* icon : icons) tags.push_back(icon->tag());
    return tags;
}
