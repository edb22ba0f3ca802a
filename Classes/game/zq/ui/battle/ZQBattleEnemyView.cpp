/*
 * Drives the enemy row of the battle dialog: it fills a slot's view, plays its arrival, target
 * marks, strikes and death, and keeps its gauges current. Slot nodes are not stored; they are
 * looked up again by tag, from dialog to field part to view, then body or gauges, and missing ones
 * are skipped. InitEnemyView prepares the slots, SetupEnemy fills one but leaves sprite and gauges
 * hidden, and ShowEnemyCreate reveals them. Motions are queued as delayed actions, and the
 * returned times let a caller line up what follows. The row's scale, the target ring and the shake
 * rest positions are kept between calls.
 */
#include "game/zq/ui/battle/ZQBattleEnemyView.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/StringManager.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

// Attack impacts are looked up in the puzzle effects first and in the battle effects when that
// yields nothing; the destroy effects come from the battle file alone.
constexpr const char* kPuzzleEffects = "ZQ/effect/ZQ_PuzzleEFF.xml";
constexpr const char* kBattleEffects = "ZQ/effect/ZQ_BattleEffect.xml";
// Effects over the battle dialog stand above its parts, the blood above everything.
constexpr int kEffectDepth = 500;
constexpr int kBloodDepth = 10000;
// Must stay above every slot index, because callback_Reorder uses the plain index as the depth of
// the views that are not in front.
constexpr int kFrontDepth = 1000;
// This and the next are child tags inside the board part, not depths: the two nodes that shake
// when an enemy strikes the party.
constexpr int kBoardHPLine = 2000;
constexpr int kMemberPanel = 1000;

bool inSlot(int slot) { return slot >= 0 && slot < ZQBattleEnemyView::kSlots; }

// A null node fails both casts, so callers may pass the result of a lookup unchecked; a node of
// neither label type is left as it is.
void setLabelText(engine::Node* node, const std::string& text) {
    if (auto* ttf = dynamic_cast<UnitTTF*>(node)) {
        ttf->initWithString(text);
    } else if (auto* bm = dynamic_cast<UnitBMFont*>(node)) {
        bm->initWithString(text);
    }
}

void setVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Converts by way of world space, so the two nodes need no common parent. With either node null
// the point comes back unconverted.
engine::Vec2 inSpaceOf(const engine::Node* from, const engine::Node* to, engine::Vec2 point) {
    if (!from || !to) return point;
    return to->convertToNodeSpace(from->convertToWorldSpace(point));
}

// The rank group as the impact motions count it: rank group + 1 held between 2 and 5.
int impactStrength(int rankGroup) {
    // Group 0 gives 2, group 3 gives 4 and group 7 gives 5, so the effect names built from it end
    // in 2, 3, 4 or 5.
    return std::clamp(rankGroup + 1, 2, 5);
}

}  // namespace

// Elements outside 1 to 4 share picture 0: element 3 gives ZQ_Battle_Enemy_3.png, element 7 gives
// ZQ_Battle_Enemy_0.png.
std::string ZQBattleEnemyView::placeholderPicture(int element) {
    const int known = element >= 1 && element <= 4 ? element : 0;
    return "ZQ/Image/ZQ_Battle_Enemy_" + std::to_string(known) + ".png";
}

std::string ZQBattleEnemyView::targetMarkImage(int order) {
    return "ZQ/Image/UI_target_" + std::to_string(order) + ".png";
}

// Each element owns a block of five consecutive sounds, and the clamp keeps the rank group inside
// its block. Element 3 with group 9 gives 5064 + 4 = 5068; without the clamp it would run past the
// block. An unknown element answers 0.
int ZQBattleEnemyView::hitSound(int element, int rankGroup) {
    static constexpr int kFirst[4] = {5054, 5049, 5064, 5059};
    if (element < 1 || element > 4) return 0;
    return kFirst[element - 1] + std::clamp(rankGroup, 0, 4);
}

// Answers 0 for an element outside 1 to 7; the strike methods test for that 0 and then play no
// element sound. The numbers do not run on evenly: element 6 gives 22 and element 7 gives 18.
int ZQBattleEnemyView::elementSound(int element) {
    static constexpr int kSounds[7] = {13, 14, 15, 16, 17, 22, 18};
    if (element < 1 || element > 7) return 0;
    return kSounds[element - 1];
}

ZQBattleEnemyView::ZQBattleEnemyView(engine::Node* dialog) : dialog_(dialog) {}

// Root of all the lookups here. It answers null once the dialog is gone, and the methods below
// pass that null on, so a late call finds no node instead of a dead one.
engine::Node* ZQBattleEnemyView::part(int tag) const {
    engine::Node* dialog = dialog_.get();
    return dialog ? dialog->childByTag(tag) : nullptr;
}

// Slots count from 0 but the view tags start at 1000: slot 0 is tag 1000, slot 2 is tag 3000. A
// slot outside the range answers null.
engine::Node* ZQBattleEnemyView::view(int slot) const {
    engine::Node* field = part(kFieldPart);
    return field && inSlot(slot) ? field->childByTag((slot + 1) * 1000) : nullptr;
}

engine::Node* ZQBattleEnemyView::body(int slot) const {
    engine::Node* v = view(slot);
    return v ? v->childByTag(kBody) : nullptr;
}

TargetingSprite* ZQBattleEnemyView::sprite(int slot) const {
    engine::Node* b = body(slot);
    return screenkit::child<TargetingSprite>(b, kSprite);
}

engine::Node* ZQBattleEnemyView::mark(int slot) const {
    engine::Node* b = body(slot);
    return b ? b->childByTag(kMark) : nullptr;
}

engine::Node* ZQBattleEnemyView::gauges(int slot) const {
    engine::Node* v = view(slot);
    return v ? v->childByTag(kGauges) : nullptr;
}

engine::Node* ZQBattleEnemyView::gaugeChild(int slot, int tag) const {
    engine::Node* g = gauges(slot);
    return g ? g->childByTag(tag) : nullptr;
}

BaseCounter* ZQBattleEnemyView::hpCounter(int slot) const {
    return dynamic_cast<BaseCounter*>(gaugeChild(slot, kHPCounter));
}

// A missing part counts as height 0. The leading :: is needed: without it the name would find this
// member, which takes no arguments, instead of the free function.
float ZQBattleEnemyView::GetEnemyBasePosition() const {
    engine::Node* top = part(kTopPart);
    engine::Node* field = part(kFieldPart);
    return ::GetEnemyBasePosition(top ? top->position().y : 0.0f, field ? field->position().y : 0.0f);
}

// Run before any slot is set up: it gives the sprites their slot number and touch callback, puts
// all views on the base height and leaves them hidden and untouchable until SetupEnemy fills them.
void ZQBattleEnemyView::InitEnemyView(const TargetingCallback& callback) {
    const float y = GetEnemyBasePosition();
    for (int slot = 0; slot < kSlots; ++slot) {
        if (TargetingSprite* s = sprite(slot)) {
            s->setData(slot, kTouchPicture, callback);
            s->setEnable(false);
        }
        if (BaseCounter* hp = hpCounter(slot)) hp->setTextFormat("%d");
        setVisible(gaugeChild(slot, kAttackIcon), true);
        setVisible(gaugeChild(slot, kAttackNumber), true);
        if (engine::Node* v = view(slot)) {
            v->setPosition(v->position().x, y);
            v->setVisible(false);
        }
    }
}

// Makes a slot ready for a new enemy, whatever the last one left behind. A dead entry only hides
// the view and turns touch off. A living one ends with its view visible but sprite, mark and
// gauges hidden, so ShowEnemyCreate has to follow before the enemy is seen.
void ZQBattleEnemyView::SetupEnemy(int slot, const EnemyViewSetup& setup) {
    engine::Node* v = view(slot);
    TargetingSprite* s = sprite(slot);
    if (!setup.alive) {
        setVisible(v, false);
        if (s) s->setEnable(false);
        return;
    }
    if (v) v->setVisible(true);
    bool placeholder = true;
    if (s) {
        // EnemyDeath leaves the sprite faded to opacity 0 and may still have steps queued.
        // Stopping them and restoring opacity and colour keeps a reused slot from showing an
        // invisible or tinted enemy.
        s->stopAllActions();
        s->removeChildByTag(kBossGlowTag);
        s->setOpacity(255);
        s->setColor(engine::Color3B{255, 255, 255});
        // The card's composed picture when the card and its composer are known; otherwise (or
        // until it arrives) the element's enemy picture stands in.
        s->initWithFile(placeholderPicture(setup.element));
        if (setup.cardId > 0) {
            const engine::Texture* before = s->texture();
            _ST_BAKE_CARD bake;
            bake.cardId = setup.cardId;
            bake.level = setup.level;
            bake.scale = 0.33f;
            s->initWithDownloadedBakeCardFileOrURL(bake);
            // The element picture was loaded just before, so an unchanged texture pointer means
            // the composed card has not replaced it yet. Only the trace uses this.
            placeholder = s->texture() == before;
        }
        s->setEnable(true);
        s->setVisible(false);
    }
    setVisible(mark(slot), false);
    setVisible(gauges(slot), false);
    if (BaseCounter* hp = hpCounter(slot)) hp->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // The gauge counts up from 0 to the enemy's hit points while it is still hidden. As animate is
    // false, the 0.01 is not used and no sound plays.
    SetEnemyHealPointGauge(slot, 0, setup.hp, setup.maxHP, false, 0.01f, 0.0f);
    if (auto* icon = dynamic_cast<BaseSprite*>(gaugeChild(slot, kAttackIcon))) {
        std::string picture;
        const TiXmlElement* element = icon->getElement();
        const char* list = element ? element->Attribute("srcArray") : nullptr;
        // The list attribute counts from 0 and elements from 1, so element 1 takes the first
        // picture. Without a list or an entry the icon keeps the picture it has.
        if (list && StringManager::getStringManager()->getStringByIndex(list, picture, setup.element - 1))
            icon->initWithFile(picture);
    }
    SetEnemyAttackTurnCount(slot, setup.attackTurns, false, 0.0f);
    setVisible(gaugeChild(slot, kSkillIcon), setup.skillIcon);
    // Switches number and icon together, so the icon needs its own flag applied again afterwards
    // when the number is shown. Without the number the icon stays hidden too.
    ShowEnemySkillGauge(slot, setup.skillTurnNumber);
    if (setup.skillTurnNumber) setVisible(gaugeChild(slot, kSkillIcon), setup.skillIcon);
    if (setup.skillTurnNumber) SetEnemySkillGauge(slot, 0.0f, setup.skillTurns, setup.skillTurns);
    ShowEnemyAttackTurn(slot, setup.attackTurnMark);
    engine::trace::emit("enemy_view", {{"slot", slot},
                                       {"shown", v != nullptr},
                                       {"card", setup.cardId},
                                       {"placeholder", placeholder}});
}

// Starts a named effect and hangs it on parent at the given place. It answers 0 when there is no
// parent or the effect could not be started, which callers use as the sign to try the other effect
// file; made tells a missing effect apart from one whose length is 0.
float ZQBattleEnemyView::effectOn(engine::Node* parent, const char* file, const std::string& name, engine::Vec2 at,
                                  int depth, float delay, float rotation, float scale, bool* made) {
    float length = 0.0f;
    engine::Node* effect =
        parent ? ZQ::ActionManager::getActionManager()->startEffect(file, name, &length, false, false, delay, false,
                                                                     1.0f)
               : nullptr;
    if (made) *made = effect != nullptr;
    if (!effect) return 0.0f;
    effect->setPosition(at);
    effect->setRotation(rotation);
    effect->setScale(scale);
    parent->addChild(effect, depth);
    return length;
}

// Reveals a slot that SetupEnemy prepared. The instant form shows everything at once and answers
// 0; otherwise the answer is delay + 0.25, the moment the gauges appear. The duration argument is
// written only for a boss that is not instant, so a caller must give it a value beforehand.
float ZQBattleEnemyView::ShowEnemyCreate(int slot, float delay, float& duration, bool isNew, bool boss,
                                         bool instant) {
    engine::Node* v = view(slot);
    TargetingSprite* s = sprite(slot);
    // EnemyDeath hides the body as well as the view, and SetupEnemy brings back only the view, so
    // without this a reused slot would stay empty.
    setVisible(body(slot), true);
    if (instant) {
        setVisible(gauges(slot), true);
        if (s) {
            s->setVisible(true);
            s->setOpacity(255);
            s->setColor(engine::Color3B{255, 255, 255});
        }
        if (boss && s) {
            if (engine::Node* glow = s->childByTag(kBossGlowTag)) glow->runAction(engine::FadeTo::create(0.1f, 128));
        }
        engine::trace::emit("enemy_create", {{"slot", slot}, {"boss", boss}, {"delay", 0.0}, {"length", 0.0}});
        return 0.0f;
    }
    float length = 0.0f;
    if (boss) {
        length = effectOn(v, kPuzzleEffects, "EFF_bossCreate", engine::Vec2(0, 0), kFrontDepth, delay, 0, 1);
        duration = length;
        if (s) {
            s->setVisible(false);
            // The boss does not drop in; its sprite stays hidden until the create effect has run
            // its length.
            s->runAction(engine::Sequence::create({engine::DelayTime::create(delay + duration), engine::Show::create()}));
        }
    } else {
        length = effectOn(v, kPuzzleEffects, "EFF_enemyCreate", engine::Vec2(0, 0), kFrontDepth, delay, 0, 1);
        if (s) {
            // The enemy drops in from the top bar's height, black and transparent, and settles.
            const engine::Vec2 home = s->position();
            engine::Node* top = part(kTopPart);
            engine::Node* field = part(kFieldPart);
            // Distance from the field part up to the top bar: with the top at 900 and the field at
            // 500 the sprite starts 400 above its home. Home has to be read before the sprite is
            // moved, since the final MoveTo returns to it.
            const float lift = top && field ? top->position().y - field->position().y : 0.0f;
            s->stopAllActions();
            s->setOpacity(0);
            s->setColor(engine::Color3B{0, 0, 0});
            s->setPosition(home.x, home.y + lift);
            // The queued step keeps its own copy of the player, so it does not reach back into
            // this object when it fires later.
            auto sound = playSound_;
            s->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay), engine::CallFunc::create([sound] {
                     if (sound) sound(36, 0.0f);
                 }),
                 engine::Show::create(),
                 engine::Spawn::create({engine::FadeTo::create(0.25f, 255), engine::TintTo::create(0.25f, 255, 255, 255),
                                        engine::MoveTo::create(0.25f, home)})}));
        }
    }
    // The drop takes 0.25 seconds, so from here on delay is the time an ordinary enemy lands, and
    // the gauges and the boss glow wait for it.
    delay += 0.25f;
    if (engine::Node* g = gauges(slot)) {
        g->setVisible(false);
        g->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));
    }
    if (boss && s) {
        // Any earlier glow goes first, so a sprite carries one glow at most. The new one starts
        // transparent and fades to about half opacity.
        s->removeChildByTag(kBossGlowTag);
        if (engine::Sprite* glow = engine::Sprite::create(writablePath("ZQ/Image/ZQ_EFF_boss_02.png"))) {
            glow->setBlendFunc(engine::BlendFunc::additive());
            glow->setPosition(s->contentSize().width * 0.5f, s->contentSize().height * 0.5f);
            glow->setOpacity(0);
            s->addChild(glow, 201, kBossGlowTag);
            glow->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(0.3f, 128)}));
        }
    }
    if (isNew) {
        const float shown = effectOn(v, kPuzzleEffects, "New_EFF", engine::Vec2(0, 0), kFrontDepth, 0.0f, 0, 1);
        if (playSound_) playSound_(58, delay + shown);
    }
    engine::trace::emit("enemy_create", {{"slot", slot},
                                         {"boss", boss},
                                         {"delay", static_cast<double>(delay)},
                                         {"length", static_cast<double>(length)}});
    return delay;
}

// Lays the living enemies out in a row, at once or over half a second, and leaves the slots of
// dead ones untouched. It also records the scale, which the target ring and the next call's
// comparison rely on. The answer is delay + 0.5 whether or not it animates.
float ZQBattleEnemyView::EnemyReposition(const EnemyLayout& layout, float delay, bool animate) {
    engine::Node* dialog = dialog_.get();
    engine::Node* field = part(kFieldPart);
    const float a = layout.scale;
    const float y = GetEnemyBasePosition();
    // When the row only slides at an unchanged scale, the gauges travel with their views and need
    // no new places. A new scale, or a call without animation, sets sprite scale and gauge places
    // again.
    const bool relayParts = !(animate && a == enemyScale_);
    int count = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!layout.living[static_cast<std::size_t>(slot)]) continue;
        ++count;
        engine::Node* v = view(slot);
        if (!v) continue;
        // The row is laid out on the dialog's 640 points; the views stand in the field part.
        engine::Vec2 place(layout.x[static_cast<std::size_t>(slot)], 0.0f);
        place = inSpaceOf(dialog, field, place);
        // Only x comes from the layout; the converted height is replaced by the base height that
        // all views share.
        place.y = y;
        // Besides an earlier slide, this drops a Hide that EnemyDeath may still have queued on the
        // view, which would otherwise hide the slot's next enemy.
        v->stopAllActions();
        if (animate) {
            v->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::MoveTo::create(0.5f, place)}));
        } else {
            v->setPosition(place);
        }
        if (!relayParts) continue;
        TargetingSprite* s = sprite(slot);
        const float w = s ? s->contentSize().width : kViewWidth;
        const float h = s ? s->contentSize().height : kViewWidth;
        // Half the sprite's height as shown on screen. With scale 0.8 and a sprite of 100 by 100
        // this is 40, which puts the attack icon at (16, 51) and the HP counter at height -54,
        // just outside the picture's edges.
        const float f = a * h / 2;
        // Places one gauge child, sliding it along with the row when animated. The scale, where
        // asked for, is applied at once in both cases.
        auto put = [&](int tag, float x, float py, bool scaled) {
            engine::Node* child = gaugeChild(slot, tag);
            if (!child) return;
            const engine::Vec2 to(x, py);
            if (animate) {
                child->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::MoveTo::create(0.5f, to)}));
            } else {
                child->setPosition(to);
            }
            if (scaled) child->setScale(a);
        };
        if (BaseCounter* hp = hpCounter(slot)) put(kHPCounter, hp->position().x, -f - 14, false);
        put(kAttackIcon, 0.2f * a * w, f + 11, false);
        put(kAttackNumber, 0.45f * a * w, f + 8, false);
        put(kSkillIcon, 0.2f * a * w, f + 30, false);
        put(kSkillNumber, 0.45f * a * w, f + 26, false);
        put(202, -0.4f * a * w, f + 17, true);
        put(203, -0.22f * a * w, f + 17, true);
        put(204, -0.04f * a * w, f + 17, true);
        if (s) {
            if (animate) {
                s->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::ScaleTo::create(0.5f, a)}));
            } else {
                s->setScale(a);
            }
        }
    }
    enemyScale_ = a;
    engine::trace::emit("enemy_reposition",
                        {{"count", count}, {"scale", static_cast<double>(a)}, {"animate", animate}});
    return delay + 0.5f;
}

// Brings one view to the front and gives every other its slot index as depth, so whichever was in
// front before drops back by itself. A slot that matches none simply restores the plain order.
void ZQBattleEnemyView::callback_Reorder(int slot) {
    engine::Node* field = part(kFieldPart);
    if (!field) return;
    for (int i = 0; i < kSlots; ++i) {
        if (engine::Node* v = view(i)) field->reorderChild(v, i == slot ? kFrontDepth : i);
    }
}

void ZQBattleEnemyView::SetEnemyHealPointGauge(int slot, int from, int to, int maximum, bool animate, float duration,
                                               float delay) {
    engine::trace::emit("enemy_hp", {{"slot", slot}, {"from", from}, {"to", to}, {"max", maximum}});
    BaseCounter* hp = hpCounter(slot);
    if (!hp) return;
    // The duration argument counts only with animate; otherwise the gauge runs for 0.3 seconds.
    hp->setDuration(animate ? duration : 0.3f);
    hp->start(from, to, maximum, delay);
    // The count took its duration as it started; later counts run at the usual second.
    if (!animate) hp->setDuration(1.0f);
    if (animate && playSound_) playSound_(9, delay);
}

void ZQBattleEnemyView::SetEnemyAttackTurnCount(int slot, int value, bool delayed, float delay) {
    engine::trace::emit("enemy_attack_turn", {{"slot", slot}, {"value", value}});
    engine::Node* label = gaugeChild(slot, kAttackNumber);
    if (!label) return;
    const std::string text = std::to_string(value);
    if (!delayed) {
        setLabelText(label, text);
        return;
    }
    // Drops a text change still waiting on this label, so an older number cannot overwrite the
    // newer one.
    label->stopAllActions();
    engine::WeakRef<engine::Node> weak(label);
    label->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create([weak, text] {
                                                   if (engine::Node* node = weak.get()) setLabelText(node, text);
                                               })}));
}

void ZQBattleEnemyView::ShowEnemyAttackTurn(int slot, bool show) {
    setVisible(gaugeChild(slot, kAttackIcon), show);
    setVisible(gaugeChild(slot, kAttackNumber), show);
}

// A value of 0 shows the fallback instead: value 0 with fallback 3 writes 3. The delay comes back
// unchanged, so calls can be chained. With no delay the text is written at once, without an
// action.
float ZQBattleEnemyView::SetEnemySkillGauge(int slot, float delay, int value, int fallback) {
    const int shown = value != 0 ? value : fallback;
    engine::trace::emit("enemy_skill_turn", {{"slot", slot}, {"value", shown}});
    engine::Node* label = gaugeChild(slot, kSkillNumber);
    if (!label) return delay;
    const std::string text = std::to_string(shown);
    if (delay <= 0.0f) {
        setLabelText(label, text);
        return delay;
    }
    engine::WeakRef<engine::Node> weak(label);
    label->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create([weak, text] {
                                                   if (engine::Node* node = weak.get()) setLabelText(node, text);
                                               })}));
    return delay;
}

void ZQBattleEnemyView::ShowEnemySkillGauge(int slot, bool show) {
    setVisible(gaugeChild(slot, kSkillNumber), show);
    setVisible(gaugeChild(slot, kSkillIcon), show);
}

void ZQBattleEnemyView::RemoveTargetEffect() {
    if (engine::Node* effect = targetEffect_.get()) effect->removeFromParent();
    targetEffect_.reset(nullptr);
}

// An entry of 0 means not chosen, 1 is the target that gets the ring, and higher numbers are
// further picks. With a single 1 only the ring shows; with 2, 1, 3 in the first three slots the
// ring stands on the second and all three blink their number, the 1 included.
void ZQBattleEnemyView::ShowTargetting(const std::array<int, kSlots>& order) {
    const bool ranked = std::any_of(order.begin(), order.end(), [](int r) { return r > 1; });
    bool anyChosen = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int r = order[static_cast<std::size_t>(slot)];
        engine::Node* m = mark(slot);
        if (r == 0) {
            if (m) {
                // A mark blinks through an endless action, so it has to be stopped as well as
                // hidden.
                m->stopAllActions();
                m->setVisible(false);
            }
            continue;
        }
        anyChosen = true;
        if (r == 1) {
            // The ring stands on the target, scaled like the row.
            RemoveTargetEffect();
            float length = 0.0f;
            engine::Node* b = body(slot);
            TargetingSprite* s = sprite(slot);
            engine::Node* ring = b ? ZQ::ActionManager::getActionManager()->startEffectStop(
                                         kPuzzleEffects, "Targetting_EFF", &length, false, false, 0.0f, 1.0f)
                                   : nullptr;
            if (ring) {
                ring->setScale(enemyScale_);
                ring->setPosition(s ? s->position() : engine::Vec2(0, 0));
                b->addChild(ring, kFrontDepth);
                targetEffect_.reset(ring);
            }
        }
        const std::string image = ranked ? targetMarkImage(r) : std::string();
        if (m) {
            m->stopAllActions();
            if (ranked) {
                if (auto* picture = dynamic_cast<engine::Sprite*>(m)) {
                    // A UnitSprite is handed the relative name, while a plain Sprite needs the
                    // full path from writablePath.
                    if (auto* unit = dynamic_cast<UnitSprite*>(m)) {
                        unit->initWithFile(image);
                    } else {
                        picture->initWithFile(writablePath(image));
                    }
                }
                m->setVisible(true);
                m->setOpacity(255);
                m->runAction(engine::RepeatForever::create(
                    engine::Sequence::create({engine::FadeTo::create(0.5f, 60), engine::FadeTo::create(0.5f, 255)})));
            } else {
                m->setVisible(false);
            }
        }
        engine::trace::emit("enemy_target_mark", {{"slot", slot}, {"order", r}, {"image", image}});
        if (playSound_) playSound_(9, 0.0f);
    }
    // With nothing chosen the loop never reached the ring, so a ring left from an earlier choice
    // is taken away here.
    if (!anyChosen) RemoveTargetEffect();
}

// Keeps shakes from drifting. The first call for a node records where it stands, and later calls
// return it there: a node resting at height 100 and caught at 105 in mid-shake goes back to 100
// rather than taking 105 as its new home. The node must therefore be at rest on its first call.
// All its running actions are stopped.
engine::Vec2 ZQBattleEnemyView::stopAtShakeHome(engine::Node* node) {
    auto found = shakeHome_.find(node->objectId());
    if (found == shakeHome_.end()) found = shakeHome_.emplace(node->objectId(), node->position()).first;
    node->stopAllActions();
    node->setPosition(found->second);
    return found->second;
}

// Plays a skill strike: after 0.2 seconds the enemy lunges while turning dark, and each view in
// struck shakes with an impact on it. The answer is the length of the strike motion alone, without
// that wait, and 0 when the motion is missing.
float ZQBattleEnemyView::callback_EnemySkillAttack(int slot, int element, int rankGroup,
                                                  const std::vector<engine::Node*>& struck) {
    constexpr float kWait = 0.2f;
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    engine::FiniteTimeAction* strike = motions->getAnimation(kPuzzleEffects, "EnemyAttack", 0);
    const float c = strike ? strike->duration() : 0.0f;
    if (TargetingSprite* s = sprite(slot)) {
        s->stopAllActions();
        // The shares 0.15, 0.7 and 0.15 add up to the whole strike, so the sprite is back to its
        // plain colour just as the motion ends.
        engine::FiniteTimeAction* tint = engine::Sequence::create(
            {engine::TintTo::create(0.15f * c, 0, 0, 0), engine::DelayTime::create(0.7f * c),
             engine::TintTo::create(0.15f * c, 255, 255, 255)});
        s->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kWait), strike ? engine::Spawn::create(strike, tint) : tint}));
    }
    if (playSound_) {
        playSound_(12, kWait);
        if (const int sound = elementSound(element)) playSound_(sound, kWait + 0.15f * c);
    }
    callback_Reorder(slot);
    engine::Node* dialog = dialog_.get();
    if (dialog) {
        const engine::Size size = dialog->contentSize();
        effectOn(dialog, kPuzzleEffects, "BloodEffect", engine::Vec2(size.width * 0.5f, size.height * 0.5f), kBloodDepth,
                 kWait, 0, 1);
    }
    const std::string impact =
        "ZQ_EFF_Attack_AddOn_" + std::to_string(element) + "_" + std::to_string(impactStrength(rankGroup));
    for (engine::Node* view : struck) {
        engine::Node* parent = view ? view->parent() : nullptr;
        if (!parent) continue;
        const engine::Vec2 home = stopAtShakeHome(view);
        // The shake lasts 0.24 seconds after the wait. Its steps are absolute places around home
        // and the last is home itself, so nothing is left over.
        view->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kWait), engine::MoveTo::create(0.05f, engine::Vec2(home.x, home.y + 5)),
             engine::DelayTime::create(0.02f), engine::MoveTo::create(0.04f, engine::Vec2(home.x + 3, home.y - 3)),
             engine::MoveTo::create(0.03f, engine::Vec2(home.x - 2, home.y + 2)), engine::DelayTime::create(0.04f),
             engine::MoveTo::create(0.06f, home)}));
        const float angle = static_cast<float>(cosmetic_.below(360));
        // A length of 0 is taken to mean the first file lacks this impact, and the same name is
        // then tried in the battle effects.
        if (effectOn(parent, kPuzzleEffects, impact, engine::Vec2(home.x + 20, home.y + 30), kEffectDepth, kWait, angle,
                     1) == 0.0f)
            effectOn(parent, kBattleEffects, impact, engine::Vec2(home.x + 20, home.y + 30), kEffectDepth, kWait, angle, 1);
    }
    engine::trace::emit("enemy_skill_strike",
                        {{"slot", slot}, {"struck", static_cast<int>(struck.size())}, {"length", static_cast<double>(c)}});
    return c;
}

// Plays an ordinary strike on the party, timed in shares of the motion's length: for a one-second
// motion the blood comes at 0.3, the impact at 0.5 and the element sound at 0.7. Without the
// motion all of these fall at 0. It answers the motion's length.
float ZQBattleEnemyView::end_EnemyAttack(int slot, int element, int rankGroup) {
    engine::Node* dialog = dialog_.get();
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    engine::FiniteTimeAction* strike = motions->getAnimation(kPuzzleEffects, "EnemyAttack", 0);
    const float a = strike ? strike->duration() : 0.0f;
    if (TargetingSprite* s = sprite(slot)) {
        s->stopAllActions();
        if (strike) s->runAction(strike);
    }
    if (playSound_) {
        playSound_(12, 0.0f);
        if (const int sound = elementSound(element)) playSound_(sound, a * 0.7f);
    }
    callback_Reorder(slot);

    float addOn = 0.0f;
    if (dialog) {
        const engine::Size size = dialog->contentSize();
        effectOn(dialog, kPuzzleEffects, "BloodEffect", engine::Vec2(size.width * 0.5f, size.height * 0.5f), kBloodDepth,
                 a * 0.3f, 0, 1);
        engine::Node* boardPart = part(kBoardPart);
        engine::Node* hpLine = boardPart ? boardPart->childByTag(kBoardHPLine) : nullptr;
        // The impact lands on the party's HP line, converted from the board part's space into the
        // dialog's; without that line it falls at the middle of the bottom edge.
        const engine::Vec2 at =
            hpLine ? inSpaceOf(boardPart, dialog, hpLine->position()) : engine::Vec2(size.width * 0.5f, 0);
        const std::string name =
            "ZQ_EFF_Attack_AddOn_" + std::to_string(element) + "_" + std::to_string(impactStrength(rankGroup));
        const float angle = static_cast<float>(cosmetic_.below(360));
        addOn = effectOn(dialog, kPuzzleEffects, name, at, kEffectDepth, a * 0.5f, angle, 1);
        if (addOn == 0.0f) addOn = effectOn(dialog, kBattleEffects, name, at, kEffectDepth, a * 0.5f, angle, 1);
        // The party's panel and HP line shake as the blow lands.
        const float scale = engine::Director::instance().contentScaleFactor();
        for (engine::Node* node : {hpLine, boardPart ? boardPart->childByTag(kMemberPanel) : nullptr}) {
            if (!node) continue;
            const engine::Vec2 home = stopAtShakeHome(node);
            std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create((a + addOn) * 0.3f)};
            for (float dy : {-15.0f, 15.0f, -15.0f, 10.0f, -5.0f}) {
                // Dividing by the content scale factor turns pixels into points: at factor 2 a
                // step of 15 moves 7.5.
                steps.push_back(engine::EaseExponentialInOut::create(
                    engine::MoveBy::create(0.1f, engine::Vec2(0, dy / scale))));
            }
            // The five relative steps add up to -10, so the node would end below its place; the
            // absolute move closes that gap.
            steps.push_back(engine::MoveTo::create(0.1f, home));
            node->runAction(engine::Sequence::create(steps));
        }
    }
    engine::trace::emit("enemy_strike", {{"slot", slot}, {"length", static_cast<double>(a)}});
    return a;
}

// The sprite's place in dialog space, where the death effects are drawn. It answers (0, 0) when
// sprite, parent or dialog is missing.
engine::Vec2 ZQBattleEnemyView::landingPoint(int slot) const {
    TargetingSprite* s = sprite(slot);
    engine::Node* dialog = dialog_.get();
    if (!s || !dialog || !s->parent()) return engine::Vec2(0, 0);
    return inSpaceOf(s->parent(), dialog, s->position());
}

// Plays the end of an enemy: impact, hit motion, red tint and fade, then the destroy effect. The
// effects hang on the dialog rather than on the view, so they play on after body and view are
// hidden. A skill kill skips the impact, so the destroy effect starts right at delay. The answer
// is the impact's length, 0 for a skill kill.
float ZQBattleEnemyView::EnemyDeath(int slot, int attackerElement, int enemyElement, int rankGroup, bool boss,
                                    float delay, bool bySkill) {
    engine::Node* dialog = dialog_.get();
    engine::Node* v = view(slot);
    TargetingSprite* s = sprite(slot);
    if (engine::Node* m = mark(slot)) {
        m->stopAllActions();
        m->setVisible(false);
    }
    const engine::Vec2 at = landingPoint(slot);
    float impact = 0.0f;
    if (!bySkill) {
        const std::string name =
            "ZQ_EFF_Attack_AddOn_" + std::to_string(attackerElement) + "_" + std::to_string(impactStrength(rankGroup));
        const float angle = static_cast<float>(cosmetic_.below(360));
        impact = effectOn(dialog, kPuzzleEffects, name, at, kEffectDepth, delay, angle, 1);
        if (impact == 0.0f) impact = effectOn(dialog, kBattleEffects, name, at, kEffectDepth, delay, angle, 1);
    }
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    engine::FiniteTimeAction* hit = motions->getAnimation(kPuzzleEffects, "EnemyHit", 0);
    const float h = hit ? hit->duration() : 0.0f;
    if (s) {
        // Touch is turned off at once, before the delay, so a dying enemy can no longer be picked.
        s->setEnable(false);
        s->stopAllActions();
        std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay)};
        if (hit) steps.push_back(hit);
        steps.push_back(engine::TintTo::create(0.25f, 255, 50, 50));
        steps.push_back(engine::DelayTime::create(0.5f));
        steps.push_back(engine::FadeTo::create(0.1f, 0));
        steps.push_back(engine::TintTo::create(0.0f, 255, 255, 255));
        s->runAction(engine::Sequence::create(steps));
        // The body goes once the impact has shown; the view once the fade is through.
        if (engine::Node* b = body(slot)) {
            b->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay + (bySkill ? 0.2f : impact + 0.2f)), engine::Hide::create()}));
        }
    }
    // The sprite's steps after the hit take 0.25 + 0.5 + 0.1 = 0.85 seconds, so the view is hidden
    // 0.002 seconds after the fade ends. Change these numbers together.
    if (v) v->runAction(engine::Sequence::create({engine::DelayTime::create(delay + h + 0.852f), engine::Hide::create()}));

    const std::string destroy = boss ? "ZQ_EFF_DestroyCard_Boss" : "ZQ_EFF_DestroyCard_" + std::to_string(enemyElement);
    bool made = false;
    const float destroyLength = effectOn(dialog, kBattleEffects, destroy, at, kEffectDepth + 1, delay + impact, 0,
                                         s ? s->scale() : 1.0f, &made);
    if (boss) {
        // The map behind the boss shows whole again once it is gone.
        engine::Node* field = part(kFieldPart);
        if (engine::Node* map = field ? field->childByTag(200) : nullptr) {
            // Waits for the whole destroy effect, which itself starts only after the impact.
            map->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay + impact + destroyLength), engine::FadeTo::create(0.3f, 255)}));
        }
    }
    engine::trace::emit("enemy_death", {{"slot", slot},
                                        {"boss", boss},
                                        {"impact", static_cast<double>(impact)},
                                        {"destroy", destroy},
                                        {"made", made},
                                        {"by_skill", bySkill}});
    return impact;
}
