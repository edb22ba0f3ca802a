// The party's and the skills' steps of the battle view: attack counters, orbs and the lock-on
// flights of team hits with their damage numbers, the party HP counter with the low-HP warning,
// skill gauges, cut-ins, the member and sequence effects of skills and the buff icon bar. Every
// answer is the length of the motions played (0 for a motion the files do not have).

#include <algorithm>
#include <cmath>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/ZQBattleBoardView.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/CCEffectSprite.h"
#include "uicontrol/CCSequenceSprite.h"
#include "uicontrol/CCTTFSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

// Turns attacks, heals and skills of the party into effects from team_ and timed action sequences,
// with places worked out by carrying points from one node's space to another's. An attack starts
// in AttackOrb, whose lock flies to the enemy and ends in callback_EnemyHitEnd with the impact and
// the number; a cleared colour flies as an orb and updates its counter on landing. The fight's
// values are read through flow_, which may be unset, so lookups have fallbacks. Callbacks run
// after the call that made them, so those using this test alive_ first and hold nodes weakly.
// Random variation is drawn from cosmetic_.
constexpr int kFieldPart = 52000;
constexpr int kCutInDepth = 10000;
// The most bond cards a bond cut-in has a motion for.
constexpr int kMaxBondCards = 5;
// The card face a cut-in shows until the card's own has come.
constexpr const char* kCardPlaceholder = "ZQ_UI_cardImage_0.jpg";
// Below kCutInDepth, so a cut-in on the same dialog covers a sequence effect.
constexpr int kSequenceDepth = 1000;
constexpr float kGaugeSeconds = 0.4f;
constexpr float kAttackCounterSeconds = 0.2f;
// Takes the place of the lock's pictures when no lock-on is shown; the node still flies and keeps
// the hit's timing.
constexpr const char* kZeroPoint = "ZQ/Image/zeropoint.png";
// The attack pose before a skill's invoker effect.
constexpr float kAttackPoseSeconds = 0.6f;

// Hit sounds by attacker element (rows fire, wind, land, water) and rank group 0 to 4.
constexpr int kHitSounds[4][5] = {
    {5054, 5055, 5056, 5057, 5058},
    {5049, 5050, 5051, 5052, 5053},
    {5064, 5065, 5066, 5067, 5068},
    {5059, 5060, 5061, 5062, 5063},
};

// Element 1 and values outside 2 to 4, such as 0 for no element, share the last font.
const char* damageFont(int element) {
    switch (element) {
        case 2: return "ZQ/Font/Minotaur27g.fnt";
        case 3: return "ZQ/Font/Minotaur27y.fnt";
        case 4: return "ZQ/Font/Minotaur27s.fnt";
        default: return "ZQ/Font/Minotaur27r.fnt";
    }
}

// A point of node's space in target's space; the origin when either is missing.
engine::Vec2 carry(const engine::Node* node, engine::Vec2 point, const engine::Node* target) {
    if (!node || !target) return engine::Vec2(0, 0);
    // The way over world space takes in the positions and scales of all parents, so the two nodes
    // may sit in different branches of the tree.
    return target->convertToNodeSpace(node->convertToWorldSpace(point));
}

// The centre in the node's own space, ready for carry, which then applies the node's position and
// scale.
engine::Vec2 centreOf(const engine::Node* node) {
    if (!node) return engine::Vec2(0, 0);
    return engine::Vec2(node->contentSize().width * 0.5f, node->contentSize().height * 0.5f);
}

}  // namespace

// The fallback counts only while there is no flow; with one, the argument is ignored.
float ZQBattleView::teamMaxHP(int fallback) const {
    if (!flow_) return static_cast<float>(fallback);
    return flow_->combat().TeamMaxHealthTotal();
}

// Answers 0, no element, for slots outside 0 to 4, without a flow, and for a slot whose member id
// is not positive.
int ZQBattleView::memberElement(int slot) const {
    if (!flow_ || slot < 0 || slot > 4) return 0;
    const _ST_SKILL_ATTRIBUTE* member = flow_->skill().GetMyTeamAttribute(slot);
    return member && member->memberId > 0 ? member->element : 0;
}

// ---------------------------------------------------------------- party HP

void ZQBattleView::SetAvatarHealPointGauge(int value, bool animate, float delay, float duration) {
    // The value stands in as its own maximum when there is no flow.
    team_.SetAvatarHealPointGauge(value, teamMaxHP(value), animate, delay, duration);
}

// The fallback of 0 is never used here, since the call returns without a flow.
void ZQBattleView::PlayHeartSound(float delay) {
    if (!flow_) return;
    team_.PlayHeartSound(flow_->partyHP(), teamMaxHP(0), delay);
}

// The first argument is not used, and max counts only without a flow.
float ZQBattleView::PartyHealthGauge(int, int to, int max, float delay) {
    return team_.SetAvatarHealPointGauge(to, teamMaxHP(max), true, delay, kGaugeSeconds);
}

// Like PartyHealthGauge, but the caller has no maximum to give, so without a flow the maximum is
// 0.
float ZQBattleView::RunTeamHPCounter(int, int to, float delay) {
    return team_.SetAvatarHealPointGauge(to, teamMaxHP(0), true, delay, kGaugeSeconds);
}

// Sets the counter without animation and takes the maximum from the caller, even when a flow could
// answer it.
void ZQBattleView::SetTeamHPCounter(int teamMax, int hp) {
    team_.SetAvatarHealPointGauge(hp, static_cast<float>(teamMax), false, 0.0f, 0.0f);
}

// ---------------------------------------------------------------- counters and orbs

float ZQBattleView::ComboCounter(int slot, int from, int to) {
    // A slot without a counter answers 0, so nobody waits for a run that does not take place.
    if (!team_.attackCounter(slot)) return 0.0f;
    team_.RunAttackCounter(slot, from, to, kAttackCounterSeconds, 0.0f);
    return kAttackCounterSeconds;
}

// Sends orbs from the cleared cells to what they feed: the heal colour to the party HP, the
// strategy colour to view 5, and any other colour one orb to each member in orbs. The numbers
// change when the orb lands, not when it leaves.
void ZQBattleView::FindAvatarAttackOrbMove(BoardPoint centre, int colour, int cells, const std::vector<MemberOrb>& orbs,
                                           int healPoints, int strategyTotal, float delay) {
    const engine::Vec2 start(centre.x, centre.y);
    engine::Node* effects = team_.effectNode();
    engine::Node* board = team_.boardPart();
    // Colours outside 1 to 6 feed nothing.
    if (!effects || colour < 1 || colour > 6) return;
    // Board units are the board node's points (the dialog's without a board).
    engine::Node* boardNode = board_ ? board_->board() : nullptr;
    const engine::Vec2 from = carry(boardNode ? boardNode : team_.dialog(), start, effects);
    // Builds one orb and its flight. The target only gives the landing point; what the landing
    // means is left to the landed function.
    auto launch = [&](engine::Node* target, engine::Color3B tint, std::function<void()> landed) {
        if (!target) return;
        float length = 0.0f;
        engine::Node* orb = team_.startEffect("Move_Orb", length, delay, true);
        // A bare node flies in place of a motion that was not found, so landed still runs and the
        // counter is still updated.
        if (!orb) orb = engine::Node::create();
        for (int part : {1, 2}) {
            if (engine::Node* child = orb->childByTag(part)) child->setColor(tint);
        }
        // A clear of one or two cells sends an orb of half size.
        if (cells <= 2) orb->setScale(0.5f);
        orb->setPosition(from);
        effects->addChild(orb);
        // Taken once, at launch: a target that moves during the flight is not followed.
        const engine::Vec2 to = carry(target, centreOf(target), effects);
        engine::WeakRef<engine::Node> weakEffects(effects);
        // With a delay of 0.2 the orb leaves at 0.5 s and lands at 1.0 s. The landing comes before
        // RemoveSelf, so the burst appears as the orb goes.
        orb->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::DelayTime::create(0.3f),
             engine::JumpTo::create(0.5f, to, 80, 1), engine::CallFunc::create([landed, to, weakEffects, this, alive = std::weak_ptr<bool>(alive_)] {
                 // This test must stay ahead of landed, because the functions passed in use this
                 // as well.
                 if (!alive.lock()) return;
                 landed();
                 engine::Node* holder = weakEffects.get();
                 float ring = 0.0f;
                 // Only the burst needs the effect node; the landing has already been counted when
                 // the node is gone.
                 if (holder) {
                     if (engine::Node* burst = team_.startEffect("Destory_ring1", ring, 0.0f, false)) {
                         burst->setPosition(to);
                         holder->addChild(burst);
                     }
                 }
             }),
             engine::RemoveSelf::create()}));
    };
    const engine::Color3B magenta(255, 0, 255);
    if (colour == kHealColour) {
        launch(board ? board->childByTag(ZQBattleTeamView::kHPNode) : nullptr, magenta, [this, healPoints] {
            // Writes the gain, such as "+120", in the counter's second text. The HP value itself
            // is not changed here.
            if (BaseCounter* counter = team_.partyHPCounter()) {
                if (UnitTTF* text = counter->ttf2()) {
                    text->setVisible(true);
                    text->setString("+" + std::to_string(healPoints));
                }
            }
        });
        return;
    }
    if (colour == kStrategyColour) {
        // The label takes the new total as it was passed in, not the gain of this orb.
        launch(team_.memberView(5), magenta, [this, strategyTotal] {
            if (auto* label = dynamic_cast<engine::LabelTTF*>(team_.memberChild(5, ZQBattleTeamView::kSkillMark)))
                label->setString(std::to_string(strategyTotal));
        });
        return;
    }
    for (const MemberOrb& fed : orbs) {
        // Copied out of the list, since orbs is a reference to the caller's data and the orb lands
        // long after the call.
        const int slot = fed.slot;
        const int before = fed.before;
        const int after = fed.after;
        launch(team_.memberView(slot), ZQBattleTeamView::ElementColour(colour), [this, slot, before, after] {
            team_.RunAttackCounter(slot, before, after, kAttackCounterSeconds, 0.0f);
        });
    }
}

// Plays one attack from a member to an enemy: the member's pose and sound, its counter running
// down, and the lock that flies over. The end time is worked out first from the hit alone, so the
// answer is the same however much of it can be drawn.
float ZQBattleView::AttackOrb(const _ST_ATTACKORB& hit, int attackerSlot, float delay, bool lockOn) {
    // Without the function the enemy counts as no boss.
    const bool boss = bossOfBossStage_ ? bossOfBossStage_(hit.enemySlot) : false;
    const float end = AttackFlightEndTime(hit, delay, boss);
    engine::Node* effects = team_.effectNode();
    engine::Node* view = team_.memberView(attackerSlot);
    if (!effects) return end;

    // From the attacker's element icon to the enemy's sprite.
    engine::Node* icon = team_.memberChild(attackerSlot, ZQBattleTeamView::kElementIcon);
    // Falls back to the middle of the member's view when it has no element icon, and to the origin
    // when there is no view either.
    const engine::Vec2 start = icon ? carry(icon, centreOf(icon), effects) : carry(view, centreOf(view), effects);
    float lockLength = 0.0f;
    engine::Node* lock = team_.startEffect("LockOnLoopEffect", lockLength, delay, true);
    // An empty node takes over when the motion is not found, because the end of this flight is
    // what calls callback_EnemyHitEnd.
    if (!lock) lock = engine::Node::create();
    const int element = hit.attackerElement;
    if (lockOn) {
        // The motion is made with the pictures of element 1, which are exchanged for the
        // attacker's: element 3 gets UI_battle_LockOn_1_3.png and UI_battle_LockOn_2_3.png.
        ZQBattleTeamView::replacePicture(lock, "ZQ/Image/UI_battle_LockOn_1_1.png",
                                         "ZQ/Image/UI_battle_LockOn_1_" + std::to_string(element) + ".png");
        ZQBattleTeamView::replacePicture(lock, "ZQ/Image/UI_battle_LockOn_2_1.png",
                                         "ZQ/Image/UI_battle_LockOn_2_" + std::to_string(element) + ".png");
    } else {
        ZQBattleTeamView::setPicture(lock, kZeroPoint);
    }
    lock->setPosition(start);
    effects->addChild(lock);

    // The attacker's counter runs down as its points leave.
    if (BaseCounter* counter = team_.attackCounter(attackerSlot)) {
        // Runs from the raw attack to 0 in one second after the delay and is hidden at the same
        // moment, so an empty counter does not stay on screen.
        counter->setDuration(1.0f);
        counter->start(hit.rawAttack, 0, 0, delay);
        counter->runAction(
            engine::Sequence::create({engine::DelayTime::create(delay + 1.0f), engine::Hide::create()}));
    }

    // Enemy slots count from 0 but their tags from 1000: the sprite of slot 2 is found by the tags
    // 52000, 3000, 1000, 200.
    engine::Node* field = team_.dialog() ? team_.dialog()->childByTag(kFieldPart) : nullptr;
    engine::Node* enemyView = field ? field->childByTag((hit.enemySlot + 1) * 1000) : nullptr;
    engine::Node* body = enemyView ? enemyView->childByTag(1000) : nullptr;
    engine::Node* sprite = body ? body->childByTag(200) : nullptr;
    // Without the enemy's sprite the lock stays at its start, and the hit still ends on time.
    const engine::Vec2 landing = sprite ? carry(sprite, centreOf(sprite), effects) : start;

    if (view) {
        // Kept to the five columns of kHitSounds, so a higher rank group uses the loudest column's
        // place, the last.
        const int group = std::clamp<int>(hit.rankGroup, 0, 4);
        // The rows start at element 1: element 2 with group 3 reads row 1, column 3, which is
        // 5052. Other elements give 0 and play no hit sound of their own.
        const int sound = element >= 1 && element <= 4 ? kHitSounds[element - 1][group] : 0;
        engine::WeakRef<engine::Node> weakView(view);
        // The pose takes 0.6 s after the delay: 0.2 growing to 1.3, 0.2 held and 0.2 back to full
        // size.
        view->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::CallFunc::create([weakView, this, sound, alive = std::weak_ptr<bool>(alive_)] {
                 if (!alive.lock()) return;
                 if (engine::Node* v = weakView.get()) {
                     // Brought forward before it grows, or neighbours of a lower depth added later
                     // could cover it.
                     if (engine::Node* parent = v->parent()) parent->reorderChild(v, 10);
                 }
                 if (sound > 0) PlaySound(sound, 0.0f);
                 PlaySound(12, 0.0f);
             }),
             engine::ScaleTo::create(0.2f, 1.3f), engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, 1.0f)}));
    }

    // The enemy side shows the strike itself (its HP gauge, a death and its drop).
    EnemyHitLanded(hit, delay + 0.2f);
    // The reference ends with the caller, so the landing works on its own copy.
    const _ST_ATTACKORB record = hit;
    // A hit that kills and leaves less than 1 HP shows no impact or number here; that strike is
    // left to the enemy side.
    const bool death = hit.killed && hit.hpAfter < 1;
    // With a delay of 1.0 the lock waits until 1.4 s and lands at 1.6 s. The fast end of the curve
    // makes it shoot at the enemy.
    lock->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay + 0.2f + 0.2f), engine::EaseExponentialIn::create(engine::MoveTo::create(0.2f, landing)),
         engine::CallFunc::create([this, record, landing, death, alive = std::weak_ptr<bool>(alive_)] {
             if (!alive.lock()) return;
             if (!death) callback_EnemyHitEnd(record, landing);
         }),
         engine::RemoveSelf::create()}));
    engine::trace::emit("battle_attack_orb", {{"from", attackerSlot},
                                              {"enemy", hit.enemySlot},
                                              {"raw", hit.rawAttack},
                                              {"damage", hit.damage},
                                              {"killed", hit.killed},
                                              {"end", static_cast<double>(end)}});
    return end;
}

// Draws everything that appears where a hit lands: impact, damage number, the strong or plain hit
// effect and the enemy's red flash. The parts do not depend on each other, so one that cannot be
// made leaves the rest to play.
void ZQBattleView::callback_EnemyHitEnd(const _ST_ATTACKORB& hit, engine::Vec2 landing) {
    engine::Node* effects = team_.effectNode();
    if (!effects) return;
    const int element = hit.attackerElement;
    // The impact motions asked for are numbered 2 to 5: groups 0 and 1 both give 2, group 3 gives
    // 4, and 4 or more gives 5.
    const int group = std::clamp(std::min<int>(hit.rankGroup, 5) + 1, 2, 5);
    float length = 0.0f;
    if (engine::Node* impact = team_.startEffect(
            "ZQ_EFF_Attack_AddOn_" + std::to_string(element) + "_" + std::to_string(group), length, 0.0f, false)) {
        impact->setPosition(landing);
        // Turned at random so that repeated hits do not look alike.
        impact->setRotation(static_cast<float>(cosmetic_.next() % 360));
        effects->addChild(impact);
    }

    // The number: the raw attack first, the damage after 0.3 s, grown by the affinity.
    static constexpr float kOffsets[5][2] = {{3, -6}, {-6, -7}, {8, -9}, {-1, -9}, {5, -5}};
    // One of five small shifts, so the numbers of several hits on one enemy do not lie exactly on
    // each other.
    const auto* offset = kOffsets[cosmetic_.next() % 5];
    const std::string font = damageFont(element);
    // Without the font file the number is left out, and the effects below still play.
    if (engine::FileSystem::instance().exists(font)) {
        if (engine::LabelBMFont* number = engine::LabelBMFont::create(std::to_string(hit.rawAttack), font)) {
            number->setPosition(landing.x + offset[0], landing.y + offset[1]);
            // One above the critical burst at 10000, which would otherwise hide the number.
            effects->addChild(number, 10001);
            // Step 1 lets the number grow to 1.5 and step 3 shrinks it to 0.7; any other step
            // keeps its size.
            const float grow = hit.step == 3 ? 0.7f : hit.step == 1 ? 1.5f : 1.0f;
            const int damage = hit.damage;
            engine::WeakRef<engine::LabelBMFont> weakNumber(number);
            // Takes 1.2 s in all: 0.3 with the raw attack, 0.6 rising by 12 points while it
            // scales, and 0.3 fading. The text changes before the scaling starts, so the growth
            // belongs to the final damage.
            number->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.3f), engine::CallFunc::create([weakNumber, damage] {
                     if (engine::LabelBMFont* n = weakNumber.get()) n->setString(std::to_string(damage));
                 }),
                 engine::Spawn::create(engine::ScaleTo::create(0.6f, grow),
                                       engine::EaseExponentialOut::create(engine::MoveBy::create(0.6f, engine::Vec2(0, 12)))),
                 engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
        }
    }
    engine::trace::emit("battle_damage_number",
                        {{"enemy", hit.enemySlot}, {"raw", hit.rawAttack}, {"damage", hit.damage}, {"step", hit.step}});

    float hitLength = 0.0f;
    // Step 1 is the same strong case that enlarges the number. Its sound plays whether or not its
    // effects can be made.
    if (hit.step == 1) {
        if (engine::Node* strong = team_.startEffect("EnemyHitStrong", hitLength, 0.0f, false)) {
            strong->setPosition(landing);
            effects->addChild(strong);
        }
        PlaySound(5048, 0.0f);
        float critical = 0.0f;
        if (engine::Node* crit = team_.startEffect("ZQ_EFF_critical2", critical, 0.0f, false)) {
            crit->setPosition(landing);
            effects->addChild(crit, 10000);
        }
    } else if (engine::Node* plain = team_.startEffect("EnemyHit", hitLength, 0.0f, false)) {
        plain->setPosition(landing);
        effects->addChild(plain);
    }
    // A killed enemy is not tinted.
    if (!hit.killed) {
        engine::Node* field = team_.dialog() ? team_.dialog()->childByTag(kFieldPart) : nullptr;
        engine::Node* enemyView = field ? field->childByTag((hit.enemySlot + 1) * 1000) : nullptr;
        engine::Node* body = enemyView ? enemyView->childByTag(1000) : nullptr;
        if (engine::Node* sprite = body ? body->childByTag(200) : nullptr) {
            // A flash from an earlier hit may still be running and would mix its colours with this
            // one. Other actions on the sprite end here as well.
            sprite->stopAllActions();
            // The lower limit keeps the duration above 0 when the hit effect was not found. The
            // second tint goes back to white, the sprite's plain colours, so the red does not
            // stay.
            sprite->runAction(engine::Sequence::create({engine::TintTo::create(std::max(hitLength, 0.0001f), 255, 100, 100),
                                                        engine::TintTo::create(0.1f, 255, 255, 255)}));
        }
    }
}

// ---------------------------------------------------------------- skill gauges and cut-ins

float ZQBattleView::SetAvatarSkillGauge(int slot, int counter, float delay) {
    // The element comes from the member in the slot; an empty slot passes 0.
    return team_.SetAvatarSkillGauge(slot, counter, memberElement(slot), delay, true);
}

// Shows the cut-in of a leader's skill. A bond skill gets the team motion with its partners'
// faces; other skills get the single motion, tinted with the member's element.
float ZQBattleView::StartLeaderSkillEffect(float delay, int slot, int skillId, bool upper) {
    engine::Node* effects = team_.effectNode();
    if (!effects) return 0.0f;
    // A leader's first skill is its bond skill: the team cut-in with the bond's cards.
    const _ST_SKILL_ATTRIBUTE* member = flow_ && slot >= 0 && slot < 5 ? flow_->skill().GetMyTeamAttribute(slot) : nullptr;
    // Both must hold: slot 0, and the skill that is that member's first. The same skill id on
    // another slot gets the plain cut-in.
    const bool bond = member && slot == 0 && member->skill1Id == skillId;
    engine::FileSystem& files = engine::FileSystem::instance();
    const bool popups = files.popupNotify();
    files.setPopupNotify(false);
    float length = 0.0f;
    // The bond cut-in has a motion for each number of bond cards (1 to 5).
    GameContext* context = GameContext::getCtx();
    ZQUserGameData* game = context ? context->getZQUserGameData() : nullptr;
    // Stays empty for other skills and without game data, which leads to the plain branch below.
    const std::vector<int> partners = bond && game ? game->getZQTeamData()->GetBondSkillAvatars() : std::vector<int>();
    // Keeps the motion's name within the numbers that exist: no partners still gives 1, and seven
    // give 5.
    const int cards = std::clamp(static_cast<int>(partners.size()), 1, kMaxBondCards);
    engine::Node* effect =
        team_.startEffect(bond ? "ZQ_EFF_Skill_Team_" + std::to_string(cards) : "ZQ_EFF_Skill_Leader_1", length, delay,
                          false, 1.5f);
    // Put back before the test below, so a cut-in that was not made does not leave popups switched
    // off.
    files.setPopupNotify(popups);
    if (!effect) return 0.0f;
    // Partners can be there only when game was set, so it is used inside without another test.
    if (bond && !partners.empty()) {
        // Parts 1 to n the bond cards' faces, parts n + 1 to 2n their element colours.
        ZQcardInfoData* tables = game->getZQcardInfoData();
        // The colour tags start after cards, the clamped count, and not after the full list: with
        // three cards the faces are parts 1 to 3 and the colours 4 to 6.
        for (int i = 0; i < cards && i < static_cast<int>(partners.size()); ++i) {
            const _ST_ZQ_CARD_INFO& card = tables->getZQcardInfobyID(partners[static_cast<std::size_t>(i)]);
            if (auto* face = screenkit::child<CCEffectSprite>(effect, i + 1); face && !card.normalImage.empty())
                face->initWithDownloadedFaceFileOrURL(card.normalImage, kCardPlaceholder, nullptr, nullptr);
            if (engine::Node* tint = effect->childByTag(cards + i + 1))
                tint->setColor(ZQBattleTeamView::ElementColour(card.element));
        }
    } else {
        // Also reached by a bond skill without partners, which then shows the motion for one card
        // with part 2 in the member's colour.
        const engine::Color3B colour = ZQBattleTeamView::ElementColour(member ? member->element : 0);
        if (engine::Node* tint = effect->childByTag(2)) tint->setColor(colour);
    }
    // An upper bond cut-in sits at 660 and another upper one at 330, so the two can be seen
    // together; one that is not upper sits at 600.
    effect->setPosition(320, upper ? (bond ? 660 : 330) : 600);
    effects->addChild(effect);
    engine::trace::emit("battle_leader_cut_in", {{"slot", slot}, {"skill", skillId}, {"bond", bond}, {"cards", bond ? cards : 1}});
    return length;
}

// The skill number is not used; map skills share one motion at a fixed place. Popups are silenced
// only around the start and restored before the test for failure.
float ZQBattleView::StartMapSkillEffect(float delay, int) {
    engine::Node* effects = team_.effectNode();
    if (!effects) return 0.0f;
    engine::FileSystem& files = engine::FileSystem::instance();
    const bool popups = files.popupNotify();
    files.setPopupNotify(false);
    float length = 0.0f;
    engine::Node* effect = team_.startEffect("ZQ_EFF_Skill_MapSkill", length, delay, false);
    files.setPopupNotify(popups);
    if (!effect) return 0.0f;
    effect->setPosition(320, 330);
    effects->addChild(effect);
    return length;
}

// Shows the icon on the member's portrait first and then the cut-in with the card. Nothing plays
// while the move window is open, and 0 tells the caller not to wait.
float ZQBattleView::StartNormalSkillEffect(float delay, int slot, int skillId) {
    if (flow_ && flow_->MoveWindowOpen()) return 0.0f;
    engine::Node* view = team_.memberView(slot);
    engine::Node* dialog = team_.dialog();
    if (!view || !dialog) return 0.0f;
    float iconLength = 0.0f;
    engine::Node* icon = team_.startEffect("ZQ_EFF_SkillActive_Icon", iconLength, delay, false);
    // The cut-in follows the icon, so without the icon it is left out as well.
    if (!icon) return 0.0f;
    if (engine::Node* portrait = view->childByTag(ZQBattleTeamView::kPortrait)) icon->setPosition(portrait->position());
    view->addChild(icon, static_cast<int>(view->childCount()) + 1);
    float activeLength = 0.0f;
    // The cut-in starts when the icon ends: with a delay of 0.5 and an icon of 0.4 s it begins at
    // 0.9 s. The answer adds both lengths but not the delay.
    if (engine::Node* active = team_.startEffect("ZQ_EFF_SkillActive", activeLength, delay + iconLength, false)) {
        active->setPosition(320, 480);
        dialog->addChild(active, kCutInDepth);
        showCutInCard(active, slot, skillId);
    }
    return iconLength + activeLength;
}

// Shows a strategy card's cut-in: the composed picture on part 1, and below it an info strip with
// the card's class and history. The answer is the length of the cut-in alone; that of the strip is
// not counted.
float ZQBattleView::StartSecretPlanSkillEffect(float delay, int cardId) {
    engine::Node* dialog = team_.dialog();
    if (!dialog) return 0.0f;
    float length = 0.0f;
    engine::Node* effect = team_.startEffect("ZQ_EFF_SkillActive", length, delay, false);
    if (!effect) return 0.0f;
    effect->setPosition(320, 480);
    dialog->addChild(effect, kCutInDepth);
    // The strategy card's composed picture on part 1 (a composed card shows flipped already).
    float pictureHeight = 0.0f;
    auto* picture = screenkit::child<CCEffectSprite>(effect, 1);
    // Without a card id the motion's picture stays and the height remains 0, which puts the info
    // strip at the middle.
    if (picture && cardId > 0) {
        _ST_BAKE_ITEMCARD bake;
        bake.cardId = cardId;
        bake.kind = _ST_BAKE_ITEMCARD::kStrategy;
        bake.scale = 1.0f;
        picture->initWithDownloadedBakeItemCardFileOrURL(bake);
        // Read after the picture was set, because the strip is placed by it: a picture 600 high
        // puts the strip at -300, its lower edge.
        pictureHeight = picture->contentSize().height;
    }
    // Under the picture, the card's class and its history scrolling by.
    _ST_AVATAR_SCRIPT script;
    GameContext* context = GameContext::getCtx();
    // Without game data the script stays as constructed, and the strip is still added.
    if (ZQUserGameData* game = context ? context->getZQUserGameData() : nullptr) {
        ZQTheOtherCardData& tables = *game->getZQTheOtherCardData();
        script = tables.getZQCardScriptbyID(tables.getZQSecretPlanCardInfobyID(cardId).scriptId);
    }
    float infoLength = 0.0f;
    if (engine::Node* info = team_.startEffect("ZQ_EFF_SkillInfo", infoLength, delay, true)) {
        info->removeChildByTag(3);
        info->setPosition(0, -pictureHeight / 2);
        fillSkillInfo(info, script.cardClass, script.history);
        // Hung below the cut-in and not the dialog, so it moves and goes away together with it.
        effect->addChild(info, kCutInDepth + 1);
    }
    engine::trace::emit("battle_strategy_cut_in",
                        {{"card", cardId}, {"picture", picture != nullptr && cardId > 0}, {"name", script.cardClass}});
    return length;
}

// Writes the name on part 2 and the scrolling script on part 1. The two are independent: an empty
// name or an absent name part does not keep the script from showing.
void ZQBattleView::fillSkillInfo(engine::Node* info, const std::string& name, const std::string& script) {
    if (!info) return;
    if (engine::Node* namePart = info->childByTag(2); namePart && !name.empty()) {
        if (engine::Sprite* text = CCTTFSprite::initSpriteTTFWithString(name, 55, engine::Color3B(255, 234, 162),
                                                                        engine::Color3B(131, 125, 22), 2, -2,
                                                                        engine::Color3B(0, 0, 0), 3, -4))
            namePart->addChild(text, 1);
    }
    engine::Node* scriptPart = info->childByTag(1);
    if (!scriptPart || script.empty()) return;
    engine::Sprite* text = CCTTFSprite::initSpriteTTFWithString(script, 30, engine::Color3B(155, 134, 50),
                                                                engine::Color3B(25, 21, 0), 2, -2,
                                                                engine::Color3B(0, 0, 0), 3, -4);
    if (!text) return;
    // From w/2 + 400 right of the middle to w/2 + 400 left of it, then back at once, for ever.
    const float width = text->contentSize().width;
    const float from = width / 2 + 400;
    // Longer texts take longer: a width of 1000 at a content scale of 1 gives 1300 * 0.007 = 9.1 s
    // for one pass.
    const float seconds = (width / 2 + 800) * 0.007f * engine::Director::instance().contentScaleFactor();
    // Anchored at its right edge, so the positions below say where the end of the text stands.
    text->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    text->setPosition(from, 0);
    // Hidden during the short way back, or the text would flash across the part once in each
    // round.
    text->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(seconds, engine::Vec2(-width / 2 - 400, 0)), engine::Hide::create(),
         engine::MoveTo::create(0.001f, engine::Vec2(from, 0)), engine::Show::create()})));
    scriptPart->addChild(text, 1);
}

// ---------------------------------------------------------------- skill effects

float ZQBattleView::PlayEffect_Sequence(float delay, int number) {
    engine::Node* dialog = team_.dialog();
    if (!dialog) return 0.0f;
    // Negative numbers mean 1, as in the member and enemy effects below.
    if (number < 0) number = 1;
    float length = 0.0f;
    engine::Node* effect = team_.startEffect("deBuffEffect", length, delay, false);
    if (!effect) return 0.0f;
    ZQBattleInfo* info = ZQBattleInfo::share();
    // Collects the latest end of the picture sequences, and starts at the delay so that the sound
    // and the shade have a time even when no part plays one.
    float t = delay;
    if (info) {
        // Sequences from 100 up use .jpg pictures, lower ones .png.
        const std::vector<std::string> pictures =
            sequencePictures(number, info->getEffectSequenceCount(number), number >= 100 ? ".jpg" : ".png");
        for (engine::Node* part : std::vector<engine::Node*>(effect->children())) {
            auto* sprite = dynamic_cast<CCEffectSprite*>(part);
            if (!sprite || (sprite->getName() != "skill0_icon.png" && sprite->getName() != "ZQ/Image/skill0_icon.png"))
                continue;
            CCSequenceSprite* sequence = CCSequenceSprite::node();
            const float played =
                sequence->StartAnimation(delay, pictures, info->getEffectSequenceGap(number), false, false, false);
            sequence->setScale(2.0f);
            part->addChild(sequence);
            // With a delay of 0.5 and sequences of 0.8 and 1.2 s, t ends at 1.7.
            t = std::max(t, delay + played);
        }
        // A sound number of 0 means that the sequence has none.
        if (const int sound = info->getEffectSequenceSound(number)) PlaySound(sound, t);
    }
    engine::Sprite* shade = engine::Sprite::create(engine::FileSystem::instance().writableRoot() + "ZQ/Image/ZQ_BlackPoint.png");
    if (!shade) shade = engine::Sprite::create();
    const engine::Size window = engine::Director::instance().winSize();
    // The window's size is used as the scale itself, so the shade fills the window when the
    // picture measures one point. The empty sprite used without the picture draws nothing.
    shade->setScale(window.width, window.height);
    shade->setOpacity(96);
    shade->setVisible(false);
    // A depth far below 0 keeps the shade behind the effect's own parts.
    effect->addChild(shade, -1000);
    // Hidden until the sequences are over, then tinted for 0.2 and 0.1 s.
    shade->runAction(engine::Sequence::create({engine::DelayTime::create(t), engine::Show::create(),
                                               engine::TintTo::create(0.2f, 255, 100, 100),
                                               engine::TintTo::create(0.1f, 255, 255, 255)}));
    effect->setPosition(centreOf(dialog));
    dialog->addChild(effect, kSequenceDepth);
    // The added 0.3 s covers the two tints of the shade.
    return length + 0.3f;
}

// Plays on the party's HP node at the place of its counter, so without the board or that node
// there is nothing to show. The second argument is not used.
float ZQBattleView::PlayEffect_7(float delay, int) {
    engine::Node* board = team_.boardPart();
    engine::Node* node = board ? board->childByTag(ZQBattleTeamView::kHPNode) : nullptr;
    if (!node) return 0.0f;
    float length = 0.0f;
    engine::Node* effect = team_.startEffect("deBuffEffect1", length, delay, false);
    if (!effect) return 0.0f;
    if (engine::Node* counter = node->childByTag(ZQBattleTeamView::kHPCounter)) effect->setPosition(counter->position());
    node->addChild(effect, static_cast<int>(node->childCount()) + 1);
    return length;
}

// An icon number of 0 or less also adds nothing. Of functions with retention kind 1, an amount of
// 1 shows no icon while an amount of 3 does.
float ZQBattleView::ShowSkillFuncEffect(const _ST_SKILL_FUNC& function, float delay) {
    // A function kept beyond its firing shows its icon in the bar; one that fires once has none.
    if (function.icon <= 0 || (function.retentionKind == 1 && function.retentionAmount == 1)) return 0.0f;
    return team_.AddBuffIcon(function.buffIconTag, function.icon, delay);
}

// The number of a skill effect picks its sound: 1 plays 5020, while 7 has a 0 in the table and
// stays silent. The range test has to follow the table's size when it grows.
void ZQBattleView::PlaySkillIconSound(float delay, int index) {
    static constexpr int kIconSounds[18] = {0,    5020, 5019, 5018, 5026, 5032, 5030, 0,    5022,
                                            5021, 5023, 5024, 5025, 5033, 5034, 5035, 5029, 5031};
    if (index < 0 || index >= 18 || kIconSounds[index] == 0) return;
    PlaySound(kIconSounds[index], delay);
}

// Plays the numbered effect on a member, at its frame: number 5 starts ZQ_EFF_5. The sound belongs
// to the number and not to the motion, so it plays even when the effect was not found and the
// answer is 0.
float ZQBattleView::PlayEffect_AvatarTarget(int slot, float delay, int number) {
    if (number < 0) number = 1;
    engine::Node* view = team_.memberView(slot);
    if (!view) return 0.0f;
    float length = 0.0f;
    engine::Node* effect = team_.startEffect("ZQ_EFF_" + std::to_string(number), length, delay, false);
    if (effect) {
        if (engine::Node* anchor = view->childByTag(ZQBattleTeamView::kFrame)) effect->setPosition(anchor->position());
        // One above the count of the view's children, to lie over effects added earlier in the
        // same way.
        view->addChild(effect, static_cast<int>(view->childCount()) + 1);
    }
    PlaySkillIconSound(delay, number);
    return effect ? length : 0.0f;
}

// The enemy's counterpart of PlayEffect_AvatarTarget. An enemy without a body gets neither effect,
// flinch nor sound, and the answer is 0.
float ZQBattleView::PlayEffect_EnemyTarget(int slot, float delay, int number) {
    if (number < 0) number = 1;
    engine::Node* field = team_.dialog() ? team_.dialog()->childByTag(kFieldPart) : nullptr;
    engine::Node* enemyView = field ? field->childByTag((slot + 1) * 1000) : nullptr;
    engine::Node* body = enemyView ? enemyView->childByTag(1000) : nullptr;
    if (!body) return 0.0f;
    float length = 0.0f;
    engine::Node* effect = team_.startEffect("ZQ_EFF_" + std::to_string(number), length, delay, false);
    if (effect) {
        // The anchor is a child of the enemy's view while the effect hangs in the body, so its
        // point is carried over instead of being copied.
        if (engine::Node* anchor = enemyView->childByTag(202)) effect->setPosition(carry(anchor, engine::Vec2(0, 0), body));
        body->addChild(effect, static_cast<int>(body->childCount()) + 1);
    }
    // The enemy flinches under the effect.
    HitEnemyAni(slot, delay, 0);
    PlaySkillIconSound(delay, number);
    return effect ? length : 0.0f;
}

// Fills the cut-in StartNormalSkillEffect has just added. Card and name are independent: a slot
// without a member still shows the skill's name, and a skill without a name still shows the card.
void ZQBattleView::showCutInCard(engine::Node* cutIn, int slot, int skillId) {
    const _ST_SKILL_ATTRIBUTE* member = flow_ && slot >= 0 && slot < 5 ? flow_->skill().GetMyTeamAttribute(slot) : nullptr;
    const int cardId = member ? member->memberId : 0;
    // The member's big card on the cut-in's parts 1 and 2 (the placeholder until it is composed).
    int shown = 0;
    if (cardId > 0) {
        _ST_BAKE_CARD bake;
        // A card id above 0 can only have come from member, so its level is read below without
        // another test.
        bake.cardId = cardId;
        bake.level = member->level;
        for (int part : {1, 2}) {
            if (auto* sprite = screenkit::child<CCEffectSprite>(cutIn, part)) {
                sprite->initWithDownloadedBakeCardFileOrURL(bake);
                // Counts the parts that took a picture, for the trace only.
                ++shown;
            }
        }
    }
    // The skill's name under the card, outlined.
    ZQcardInfoData* cards = cardTables();
    // Without tables or a positive skill id the name stays empty and no text is added.
    const std::string name = cards && skillId > 0 ? cards->getAvatarSkillNamebyID(skillId).name : std::string();
    if (!name.empty()) {
        const engine::Color3B black(0, 0, 0);
        if (engine::Sprite* text = CCTTFSprite::initSpriteTTFWithString(name, 30, engine::Color3B(255, 255, 255), black,
                                                                        2, -2, black, 0, 0)) {
            text->setPosition(0, -200);
            cutIn->addChild(text, static_cast<int>(cutIn->childCount()) + 1);
        }
    }
    engine::trace::emit("battle_cut_in", {{"slot", slot}, {"card", cardId}, {"art_parts", shown}, {"skill", skillId},
                                          {"name", name}});
}

// Answers the time at which the effect ends, with the delay included, or the delay itself when
// nothing could be shown. The pose normally ends at the delay: for 1.0 it runs from 0.4 to 1.0. A
// delay of 0.2 is too short for it, so it starts at once and ends at 0.6.
float ZQBattleView::SkillInvoker(bool enemy, int slot, int icon, float delay) {
    engine::Node* enemyView = nullptr;
    if (enemy) {
        engine::Node* field = team_.dialog() ? team_.dialog()->childByTag(kFieldPart) : nullptr;
        enemyView = field ? field->childByTag((slot + 1) * 1000) : nullptr;
    }
    // For an enemy this is the body inside its view, for a member the view itself; the effect is
    // later hung in the same node.
    engine::Node* view = enemy ? (enemyView ? enemyView->childByTag(1000) : nullptr) : team_.memberView(slot);
    if (!view) {
        traceMissingOnce(enemy ? "enemy view" : "member view");
        return delay;
    }
    // The attack pose takes the 0.6 s before delay; the sound and the invoker effect start at it.
    view->runAction(engine::Sequence::create(
        {engine::DelayTime::create(std::max(0.0f, delay - kAttackPoseSeconds)),
         engine::ScaleTo::create(kAttackPoseSeconds * 0.5f, 1.2f), engine::ScaleTo::create(kAttackPoseSeconds * 0.5f, 1.0f)}));
    PlaySound(0, delay);
    float length = 0.0f;
    engine::Node* effect = team_.startEffect("IncreasedDamageEffect", length, delay, false);
    engine::trace::emit("battle_skill_invoker", {{"enemy", enemy},
                                                 {"slot", slot},
                                                 {"icon", icon},
                                                 {"delay", static_cast<double>(delay)},
                                                 {"length", static_cast<double>(effect ? length : 0.0f)}});
    if (!effect) {
        traceMissingOnce("IncreasedDamageEffect");
        return delay;
    }
    // The motion comes with the picture of icon 0, which is exchanged here: icon 4 gives
    // skill4_icon.png, and a negative icon counts as 1.
    ZQBattleTeamView::replacePicture(effect, "ZQ/Image/skill0_icon.png",
                                     "ZQ/Image/skill" + std::to_string(icon < 0 ? 1 : icon) + "_icon.png");
    // enemyView is set here for an enemy, because its body was found through it above.
    engine::Node* anchor = enemy ? enemyView->childByTag(202) : view->childByTag(ZQBattleTeamView::kFrame);
    // An enemy's anchor is not a child of the body, so it needs the way through carry; a member's
    // frame lies in the view, and its position fits as it is.
    if (anchor) effect->setPosition(enemy ? carry(anchor, engine::Vec2(0, 0), view) : anchor->position());
    view->addChild(effect, static_cast<int>(view->childCount()) + 1);
    return delay + length;
}

void ZQBattleView::SkillFunctionPlayed(const _ST_SKILL_FUNC& function, const _ST_TARGET_LIST& targets, float delay) {
    // The function's effects are drawn by the steps it called; this only shows that it ran.
    engine::trace::emit("battle_skill_function", {{"skill", function.skillId},
                                                  {"function", function.functionType},
                                                  {"enemy_owner", function.enemy},
                                                  {"team_targets", static_cast<int>(targets.myTeam.size())},
                                                  {"enemy_targets", static_cast<int>(targets.enemies.size())},
                                                  {"delay", static_cast<double>(delay)}});
}

// Starts the effect on all targets at the same time, members first. The answer is that of the last
// target played: with members 0 and 2 and enemy 1 it is the enemy's. Without targets it is 0.
float ZQBattleView::ShowActiveSkillEffect(const _ST_TARGET_LIST& targets, int number, float delay) {
    float last = 0.0f;
    for (int slot : targets.myTeam) last = PlayEffect_AvatarTarget(slot, delay, number);
    for (int slot : targets.enemies) last = PlayEffect_EnemyTarget(slot, delay, number);
    return last;
}

// Like ShowActiveSkillEffect, but the members in the list are passed over.
float ZQBattleView::ShowActiveSkillEffectTrigger(const _ST_TARGET_LIST& targets, int number, float delay) {
    float last = 0.0f;
    for (int slot : targets.enemies) last = PlayEffect_EnemyTarget(slot, delay, number);
    return last;
}

// Takes the removed icons off before it marks the ones running out, so a tag in both lists goes
// through the two calls in this order.
void ZQBattleView::CreateBuff(const std::vector<int>& removed, const std::vector<int>& runOut) {
    for (int tag : removed) team_.RemoveIcon(tag);
    for (int tag : runOut) team_.RunOutIcon(tag);
}

// Shows strategy points arriving with a short hop onto the icon of view 5, starting 10 left of it
// and 20 below. The points given only choose the orb's size, half for 2 or fewer.
void ZQBattleView::SetTotalSecretPlanAni(int points, float delay) {
    engine::Node* effects = team_.effectNode();
    engine::Node* icon = team_.memberChild(5, ZQBattleTeamView::kElementIcon);
    if (!effects || !icon) return;
    const engine::Vec2 target = carry(icon, centreOf(icon), effects);
    float length = 0.0f;
    engine::Node* orb = team_.startEffect("Move_Orb", length, delay, true);
    // As in the attack orbs, an empty node keeps the landing when the motion is not found.
    if (!orb) orb = engine::Node::create();
    for (int part : {1, 2}) {
        if (engine::Node* child = orb->childByTag(part)) child->setColor(engine::Color3B(255, 0, 255));
    }
    if (points <= 2) orb->setScale(0.5f);
    orb->setPosition(target.x - 10, target.y - 20);
    effects->addChild(orb);
    // With a delay of 0.2 the hop starts at 0.5 s and the label changes at 1.0 s.
    orb->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay + 0.3f), engine::JumpTo::create(0.5f, target, 60, 1),
         engine::CallFunc::create([this, alive = std::weak_ptr<bool>(alive_)] {
             // The total is read from the flow on landing, so it includes points that came in
             // during the hop. Without a flow the label keeps its text.
             if (!alive.lock() || !flow_) return;
             if (auto* label = dynamic_cast<engine::LabelTTF*>(team_.memberChild(5, ZQBattleTeamView::kSkillMark)))
                 label->setString(std::to_string(flow_->strategyPoints()));
         }),
         engine::RemoveSelf::create()}));
}

// Replaces the whole icon bar by the given list, now or after the delay. Drawing starts from an
// empty bar, so icons that are no longer listed vanish and none is doubled.
void ZQBattleView::RedrawBuffIcons(const std::vector<BuffIconPlacement>& icons, float delay) {
    engine::trace::emit("battle_buff_icons", {{"icons", static_cast<int>(icons.size())},
                                              {"delay", static_cast<double>(delay)}});
    engine::Node* dialog = dialog_.get();
    // Holds its own copy of the list, because a delayed drawing runs after the caller's list may
    // be gone.
    auto draw = [this, icons] {
        team_.ClearBuffIcons();
        for (const BuffIconPlacement& icon : icons) team_.PlaceBuffIcon(icon.tag, icon.icon, icon.runningOut);
    };
    // Without a dialog nothing could run the delay, so the bar is drawn at once.
    if (delay <= 0.0f || !dialog) {
        draw();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // draw uses this, so the callback first asks alive whether the view still exists.
    dialog->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create([alive, draw] {
                                                    if (!alive.expired()) draw();
                                                })}));
}
