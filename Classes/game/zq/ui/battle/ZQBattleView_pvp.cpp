// The replay of a PVP fight on engine nodes (ZQBattleView's slice for PvpReplayFlow).

#include <algorithm>
#include <functional>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/CCEffectSprite.h"

namespace {

// Plays the replay of a fight on the node tree under dialog_: slots, gauges and name labels are
// found by tag, motions come from the ActionManager, and delays are handed to the actions, so a
// call returns before its motion has run. The float answers are lengths without the delay, so a
// caller that chains steps adds the delay itself. Hits travel as records inside the sequences
// PvpPlayParts builds; when a sequence reaches one, pvpCallback draws its effect and moves the
// gauge to the HP the record carries. Nodes that are not found are skipped, and the fight goes on
// with fewer pictures.
constexpr int kTop = 1000;
constexpr int kBottom = 2000;
constexpr int kMiddle = 52000;
constexpr int kSlots = 1000;
constexpr int kPanel = 1000;
constexpr int kMyGauge = 401;
constexpr int kEnemyGauge = 400;
constexpr int kMyName = 300;
constexpr int kEnemyName = 301;
// Far above the childCount() + 1 depths that PvpRootEffect and PvpSkillEffect use on the same
// root, so cut-ins and hit effects cover them.
constexpr int kCutInDepth = 10000;
// The effects and slot motions below are read from this file, except the cut-ins, which name their
// own in show.file.
constexpr const char* kFile = BattlePvpPresenter::kPvpEffects;

// Passes a null node through, so lookups can be nested and a gap at any level ends as nullptr
// without a test in between.
engine::Node* childOf(const engine::Node* node, int tag) {
    return node ? node->childByTag(tag) : nullptr;
}

// Sets both flags, so passing false also clears a mirroring set earlier. A node that is not a
// sprite is left alone.
void flip(engine::Node* node, bool x, bool y) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->setFlipX(x);
        sprite->setFlipY(y);
    }
}

// The length alone cannot tell an effect that failed to start from one of zero length, so made is
// traced beside it.
void traceEffect(const std::string& file, const std::string& name, float length, bool made) {
    engine::trace::emit("battle_effect",
                        {{"file", file}, {"motion", name}, {"length", static_cast<double>(length)}, {"made", made}});
}

}  // namespace

// Walks dialog_, side part, slot container, slot: pvpSlot(true, 3000) follows the tags 2000, 1000,
// 3000. The result is nullptr when any of them is absent, and the callers have to test for it.
engine::Node* ZQBattleView::pvpSlot(bool mine, int slot) const {
    return childOf(childOf(childOf(dialog_.get(), mine ? kBottom : kTop), kSlots), slot);
}

// Both gauges hang in the same panel of the middle part, unlike the slots, which have a part for
// each side.
BaseCounter* ZQBattleView::pvpGauge(bool mine) const {
    return screenkit::child<BaseCounter>(childOf(childOf(dialog_.get(), kMiddle), kPanel), mine ? kMyGauge : kEnemyGauge);
}

// Measures a motion without playing it. A negative node takes the longest of all its nodes,
// otherwise only the node with that index counts: with durations 0.3, 0.5 and 0.4, node -1 gives
// 0.5, node 2 gives 0.4 and node 7 gives -1. The -1 means that nothing was found, so 0 remains a
// real length.
float ZQBattleView::PvpMotionLength(const std::string& file, const std::string& name, int node) {
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    const ZQ::ActionManager::MotionNodes* nodes = motions->getAction(motions->getMotion(file), name);
    if (!nodes) return -1.0f;
    float longest = -1.0f;
    for (std::size_t i = 0; i < nodes->size(); ++i) {
        if (node >= 0 && static_cast<int>(i) != node) continue;
        engine::FiniteTimeAction* action = motions->getAnimation(file, name, static_cast<int>(i));
        if (action) longest = std::max(longest, action->duration());
    }
    return longest;
}

// Counts the children of the slot tagged 1000 only, for which kSlots serves a second time as the
// tag. The other slots are not looked at.
int ZQBattleView::PvpCardParts(bool mine) {
    engine::Node* slot = pvpSlot(mine, kSlots);
    return slot ? static_cast<int>(slot->childCount()) : 0;
}

float ZQBattleView::PvpRootEffect(const std::string& name, float delay) {
    engine::Node* root = dialog_.get();
    float length = 0.0f;
    engine::Node* effect =
        root ? ZQ::ActionManager::getActionManager()->startEffect(kFile, name, &length, false, false, delay, false, 1.0f)
             : nullptr;
    if (effect) {
        const engine::Size size = root->contentSize();
        effect->setPosition(size.width * 0.5f, size.height * 0.5f);
        // A depth above the number of children puts the effect over siblings that were added the
        // same way before it: with 5 children it gets 6, and the next one 7.
        root->addChild(effect, static_cast<int>(root->childCount()) + 1);
    } else {
        // Whatever startEffect left in length, an effect that was not made must not make the
        // caller wait.
        length = 0.0f;
    }
    traceEffect(kFile, name, length, effect != nullptr);
    return length;
}

// Brings in a card on the opponent's side; the lookup is fixed to that side and the second
// argument is not used. The face stays transparent while the effect plays and appears when it
// ends.
float ZQBattleView::PvpCardCreate(int slot, int, float delay) {
    engine::Node* holder = pvpSlot(false, slot);
    if (!holder) return 0.0f;
    holder->setVisible(true);
    engine::Node* face = holder->childByTag(1000);
    float length = 0.0f;
    engine::Node* effect =
        ZQ::ActionManager::getActionManager()->startEffect(kFile, "ZQ_EFF_PVPCardCreat", &length, false, false, delay, false, 1.0f);
    if (effect) {
        if (face) effect->setPosition(face->position());
        holder->addChild(effect, static_cast<int>(holder->childCount()) + 1);
    } else {
        length = 0.0f;
    }
    if (face) {
        face->setVisible(true);
        // Transparent rather than invisible, because the fade below raises the opacity and would
        // not show a hidden node.
        face->setOpacity(0);
        // With a delay of 0.5 and a length of 0.8 the face appears at 1.3 s. If the effect could
        // not be made the length is 0, so the card still appears, right after the delay.
        face->runAction(engine::Sequence::create({engine::DelayTime::create(delay + length), engine::FadeTo::create(0.02f, 255)}));
    }
    traceEffect(kFile, "ZQ_EFF_PVPCardCreat", length, effect != nullptr);
    return length;
}

// Shows a skill's cut-in with the cards that take part and the skill's name. File popups are off
// from before the start of the effect until the pictures are set, so no return may be added
// between the two setPopupNotify calls.
float ZQBattleView::PvpSkillEffect(const PvpSkillShow& show) {
    engine::Node* root = dialog_.get();
    float length = 0.0f;
    // Missing card art shows no message box while the pictures are set.
    engine::FileSystem& files = engine::FileSystem::instance();
    // The earlier setting is kept and put back at the end, so popups that were already off stay
    // off.
    const bool popups = files.popupNotify();
    files.setPopupNotify(false);
    engine::Node* effect = root ? ZQ::ActionManager::getActionManager()->startEffect(kFile, show.motion, &length, false,
                                                                                       false, show.delay, false, 1.5f)
                                : nullptr;
    if (effect) {
        // Paired cut-ins share the screen, the leader's at 330 and the other at 660. A single one
        // sits at 600.
        const float y = show.paired ? (show.leader ? 330.0f : 660.0f) : 600.0f;
        effect->setPosition(320.0f, y);
        root->addChild(effect, static_cast<int>(root->childCount()) + 1);
        if (ZQcardInfoData* cards = cardTables()) {
            // Children 1 to n the cards' faces, n + 1 to 2n their element colours.
            const int n = static_cast<int>(show.cardIds.size());
            // With three cards the faces are children 1 to 3 and the colours children 4 to 6, so
            // the count must match the layout of the motion named in show.motion.
            for (int i = 0; i < n; ++i) {
                const _ST_ZQ_CARD_INFO& card = cards->getZQcardInfobyID(show.cardIds[static_cast<std::size_t>(i)]);
                // A card without an image name keeps the picture the motion came with.
                if (auto* face = screenkit::child<CCEffectSprite>(effect, i + 1); face && !card.normalImage.empty())
                    face->initWithDownloadedFaceFileOrURL(card.normalImage, "ZQ_UI_cardImage_0.jpg", nullptr, nullptr);
                if (engine::Node* tint = effect->childByTag(n + i + 1)) tint->setColor(ZQBattleTeamView::ElementColour(card.element));
            }
            screenkit::setChildText(effect, 10, cards->getAvatarSkillNamebyID(show.skillId).name);
        }
    } else {
        length = 0.0f;
    }
    files.setPopupNotify(popups);
    traceEffect(kFile, show.motion, length, effect != nullptr);
    return length;
}

// Plays one motion across the parts of a slot, handing its animations out in child order. The
// answer is the longest animation, without the delay.
float ZQBattleView::PvpSlotMotion(bool mine, int slot, const std::string& name, float delay) {
    engine::Node* holder = pvpSlot(mine, slot);
    if (!holder) return 0.0f;
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    float longest = 0.0f;
    int animated = 0;
    for (engine::Node* part : holder->children()) {
        // The index advances only when an animation is found. In a slot of five parts, a motion
        // with three animations drives the first three; the last two ask for index 3, get none and
        // keep whatever they were doing.
        engine::FiniteTimeAction* action = motions->getAnimation(kFile, name, animated);
        if (!action) continue;
        ++animated;
        // An earlier motion on this part would otherwise go on changing the same properties as the
        // new one.
        part->stopAllActions();
        longest = std::max(longest, action->duration());
        part->runAction(engine::Sequence::create({engine::DelayTime::create(delay), action}));
    }
    traceEffect(kFile, name, longest, animated > 0);
    return longest;
}

// Moves the slot at once and without an action, to where the target slot stands now. The target
// itself stays, so both share the place until one of them is moved.
void ZQBattleView::PvpSlotJump(bool mine, int slot, int to) {
    engine::Node* fallen = pvpSlot(mine, slot);
    engine::Node* target = pvpSlot(mine, to);
    if (fallen && target) fallen->setPosition(target->position());
}

// Darkens a fallen card by fading in the children 201 and 202 of its parts, each after its own
// delay. With delay201 at 0.2, the first reaches its final opacity of 180 out of 255 at 0.7 s.
void ZQBattleView::PvpFallenOverlay(bool mine, int slot, float delay201, float delay202) {
    engine::Node* holder = pvpSlot(mine, slot);
    if (!holder) return;
    for (engine::Node* part : holder->children()) {
        const std::pair<int, float> overlays[] = {{201, delay201}, {202, delay202}};
        for (const auto& [tag, delay] : overlays) {
            engine::Node* overlay = part->childByTag(tag);
            if (!overlay) continue;
            // Cleared before the node is made visible, or the overlay would show at its old
            // opacity until the delay is over.
            overlay->setOpacity(0);
            overlay->setVisible(true);
            overlay->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(0.5f, 180)}));
        }
    }
}

// Slides slots to the places of others. The nodes keep their tags, so afterwards pvpSlot still
// finds a card by its old tag although it stands elsewhere, and a later call reads the moved
// positions.
void ZQBattleView::PvpSlotMoves(bool mine, const std::vector<std::pair<int, int>>& moves, float duration) {
    // Every target is read before any slot moves.
    std::vector<std::pair<engine::Node*, engine::Vec2>> planned;
    for (const auto& [from, to] : moves) {
        engine::Node* node = pvpSlot(mine, from);
        engine::Node* target = pvpSlot(mine, to);
        // A pair with either slot absent is dropped, and the remaining pairs still move.
        if (node && target) planned.emplace_back(node, target->position());
    }
    for (const auto& [node, position] : planned) node->runAction(engine::MoveTo::create(duration, position));
}

// Without the card tables the label is given an empty string instead of keeping the name of an
// earlier fighter.
void ZQBattleView::PvpFighterName(bool mine, int cardId) {
    ZQcardInfoData* cards = cardTables();
    screenkit::setChildText(childOf(childOf(dialog_.get(), kMiddle), kPanel), mine ? kMyName : kEnemyName,
                            cards ? cards->getwstrCardNamebyID(cardId) : std::string());
}

// Runs a gauge from a given value, unlike PvpGaugeMove, which goes on from the value shown. Note
// the order of the arguments, to before from. Without sound the duration passed in is ignored and
// 0.01 s is used, which looks like a jump.
void ZQBattleView::PvpGaugeRestart(bool mine, int to, int from, int maximum, bool sound, float duration, float delay) {
    engine::trace::emit("battle_gauge", {{"mine", mine}, {"from", from}, {"to", to}, {"delay", static_cast<double>(delay)}});
    BaseCounter* gauge = pvpGauge(mine);
    if (!gauge) return;
    gauge->setVisible(true);
    gauge->setDuration(sound ? duration : 0.01f);
    gauge->start(from, to, maximum, delay);
    if (sound) PlaySound(9, 0.0f);
}

// Starts from the value the gauge shows at the moment of the call, so a second hit during a
// running change continues from there without a leap.
void ZQBattleView::PvpGaugeMove(bool mine, int value, float duration, float delay) {
    engine::trace::emit("battle_gauge", {{"mine", mine}, {"to", value}, {"delay", static_cast<double>(delay)}});
    BaseCounter* gauge = pvpGauge(mine);
    if (!gauge) return;
    gauge->setDuration(duration);
    // Raised when the value is higher, so the gauge is never sent past its end: a maximum of 1000
    // with a value of 1200 becomes 1200, while a value of 800 leaves it at 1000.
    const int maximum = std::max(gauge->getMaxValue(), value);
    gauge->start(gauge->getCurValue(), value, maximum, delay);
}

// Puts a composed card on a sprite. Without a sprite, a composer or a positive card id the node
// keeps its picture, and the flips are set only together with a new texture, so a kept picture is
// not mirrored.
void ZQBattleView::showPvpCard(engine::Node* node, const _ST_BATTLE_AVATAR& card, float scale, bool flipX, bool flipY) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    GameContext* context = GameContext::getCtx();
    ZQCardData* composer = context ? context->getZQCardManager() : nullptr;
    if (!sprite || !composer || card.cardId() <= 0) return;
    if (engine::Texture* texture = composer->bakeBigCardbyID(screenkit::bakeCardOf(card.avatar, card.level, scale))) {
        sprite->setTexture(texture);
        sprite->setFlipX(flipX);
        sprite->setFlipY(flipY);
    }
}

// Builds a cut-in, fills its tagged children with the fighters' cards and adds it to the root
// last. In a reversed show the fighters change places and the effect is mirrored as a whole, so
// each picture's own horizontal flip has to be decided along with that.
float ZQBattleView::PvpCutIn(const PvpCutInShow& show) {
    engine::Node* root = dialog_.get();
    float length = 0.0f;
    engine::Node* effect =
        root ? ZQ::ActionManager::getActionManager()->startEffect(show.file, show.motion, &length, false, false, 0.0f, false, 1.0f)
             : nullptr;
    if (effect) {
        // A special action's further cards, mirrored, also horizontally when I do not act.
        for (const auto& [tag, cardId] : show.specialCards) {
            _ST_BATTLE_AVATAR card;
            card.avatar.cardId = cardId;
            card.avatar.exp = 1;
            card.level = 1;
            showPvpCard(effect->childByTag(tag), card, 0.33f, !show.iAct, true);
        }
        // Decides both the filling of children 1 and 2 and the mirroring at the end. Action 12
        // with layout 0 keeps the motion's own pictures and is not mirrored even when reversed;
        // with layout 3 it gets both.
        const bool pictures = show.actionId < 11 || show.pictureLayout > 0;
        if (pictures) {
            // Normal: child 1 mine, child 2 the opponent's; reversed: swapped and mirrored.
            showPvpCard(effect->childByTag(1), show.reversed ? show.enemy : show.mine, 0.33f, show.reversed, true);
            showPvpCard(effect->childByTag(2), show.reversed ? show.mine : show.enemy, 0.33f, show.reversed, true);
        }
        if (show.reversed && show.mirrorChild3) flip(effect->childByTag(3), true, false);
        // The further children of the special actions' picture layouts; a run of tagged children
        // ends at its first missing tag.
        auto eachInRun = [&](int first, int last, const std::function<void(engine::Node*)>& visit) {
            for (int tag = first; tag <= last; ++tag) {
                engine::Node* child = effect->childByTag(tag);
                if (!child) break;
                visit(child);
            }
        };
        // The fighter child 1 shows; the extra pictures of layout 5 repeat the same one.
        const _ST_BATTLE_AVATAR& first = show.reversed ? show.enemy : show.mine;
        const bool x = show.reversed;
        // These layouts have more pictures to mirror, child 3 and the run from 30, but only in a
        // reversed show. In the normal direction they stay as the motion made them.
        if ((show.pictureLayout == 3 || show.pictureLayout == 7) && x) {
            flip(effect->childByTag(3), true, false);
            eachInRun(30, 49, [&](engine::Node* child) { flip(child, true, false); });
        }
        if (show.pictureLayout == 5) {
            showPvpCard(effect->childByTag(3), first, 0.33f, x, true);
            eachInRun(50, 69, [&](engine::Node* child) { showPvpCard(child, first, 0.33f, x, true); });
        }
        if (show.pictureLayout == 7) {
            showPvpCard(effect->childByTag(4), x ? show.enemy : show.mine, 0.33f, x, true);
            // The run from 50 is flipped horizontally in both directions here, while in layout 5
            // the flip follows reversed.
            eachInRun(50, 69, [&](engine::Node* child) { showPvpCard(child, x ? show.enemy : show.mine, 0.33f, true, true); });
        }
        // Turns the whole effect round its own origin. A card flipped horizontally above is
        // thereby turned back and reads the right way.
        if (show.reversed && pictures) effect->setScaleX(-1.0f);
        effect->setPosition(320.0f, 480.0f);
        root->addChild(effect, kCutInDepth);
    } else {
        length = 0.0f;
    }
    traceEffect(show.file, show.motion, length, effect != nullptr);
    return length;
}

// Carries out one record when a part's sequence reaches it: effect, damage text, then gauge. Hits,
// criticals, misses and self effects are drawn on the root at fixed places for each side, other
// kinds on the part itself.
void ZQBattleView::pvpCallback(const PvpCallbackRecord& record, engine::Node* part) {
    static const char* const kEffects[] = {"ZQ_EFF_PVPCardHit", "ZQ_EFF_PVPCardCritical", "ZQ_EFF_PVPCardMiss",
                                           "ZQ_PVP_HitEFF",     "ZQ_PVP_DeathEFF",        ""};
    // The kind is used as an index, so the table above has to keep the order of the enum. A self
    // effect brings its own name and does not touch the table.
    const std::string name = record.kind == PvpCallbackKind::SelfEffect ? record.effect
                                                                         : kEffects[static_cast<int>(record.kind)];
    engine::trace::emit("battle_pvp_hit", {{"kind", static_cast<int>(record.kind)}, {"mine", record.mine},
                                           {"damage", record.damage}, {"hp", record.hp}});
    engine::Node* root = dialog_.get();
    const bool onRoot = record.kind == PvpCallbackKind::Hit || record.kind == PvpCallbackKind::Critical ||
                        record.kind == PvpCallbackKind::Miss || record.kind == PvpCallbackKind::SelfEffect;
    // For kinds drawn on the part this is null when the slot was not found or the part has gone;
    // then no effect is made.
    engine::Node* parent = onRoot ? root : part;
    if (!name.empty() && parent) {
        float length = 0.0f;
        engine::Node* effect =
            ZQ::ActionManager::getActionManager()->startEffect(kFile, name, &length, false, false, 0.0f, false, 1.0f);
        if (effect) {
            float x = 0.0f;
            float y = 0.0f;
            if (record.kind == PvpCallbackKind::Hit) {
                x = record.mine ? 178.0f : 442.0f;
                y = record.mine ? 530.0f : 534.0f;
            } else if (record.kind == PvpCallbackKind::Critical || record.kind == PvpCallbackKind::Miss) {
                x = record.mine ? 178.0f : 402.0f;
                y = record.mine ? 663.0f : 643.0f;
            } else if (record.kind == PvpCallbackKind::SelfEffect) {
                // The opponent's offset runs the other way, so the two sides mirror each other:
                // with record.x at 20 mine lands at 198 and the opponent's at 436.
                x = record.mine ? 178.0f + record.x : 456.0f - record.x;
                y = 650.0f + record.y;
            }
            effect->setPosition(x, y);
            if (record.kind == PvpCallbackKind::Hit || record.kind == PvpCallbackKind::Critical) {
                screenkit::setChildText(effect, 1, "-" + std::to_string(record.damage));
            }
            parent->addChild(effect, kCutInDepth);
        }
    }
    // Outside the effect's block on purpose of order: the HP must change even when nothing could
    // be drawn. The delay is 0 because the sequence has already waited for this moment.
    if (record.changesGauge()) PvpGaugeMove(record.mine, record.hp, record.duration, 0.0f);
}

// Gives each listed part one sequence that joins its steps: a motion first, then that step's
// callbacks. With motions of 0.3 and 0.5 s the callbacks come at 0.3 and 0.8 s after the start.
void ZQBattleView::PvpPlayParts(bool mine, int slot, const std::vector<PvpPartSequence>& parts) {
    engine::Node* holder = pvpSlot(mine, slot);
    if (!holder) {
        // Nothing to move, but the gauges still go where the records say.
        for (const PvpPartSequence& part : parts) {
            for (const PvpPartStep& step : part.steps) {
                // With no part to draw on, the kinds that belong on the root still show their
                // effect.
                for (const PvpCallbackRecord& record : step.callbacks) pvpCallback(record, nullptr);
            }
        }
        return;
    }
    // part.part indexes this list and also picks the animation of the motion, so the order of the
    // children in the slot ties the two together.
    const std::vector<engine::Node*> children = holder->children();
    // Also stops parts that get no new sequence. Callbacks still waiting in a stopped sequence
    // will not run, nor will the gauge moves they carry.
    for (engine::Node* child : children) child->stopAllActions();
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    std::weak_ptr<bool> alive = alive_;
    for (const PvpPartSequence& part : parts) {
        // A part number outside the slot is passed over together with its callbacks.
        if (part.part < 0 || part.part >= static_cast<int>(children.size())) continue;
        engine::Node* node = children[static_cast<std::size_t>(part.part)];
        std::vector<engine::FiniteTimeAction*> actions;
        for (const PvpPartStep& step : part.steps) {
            if (!step.motion.empty()) {
                // A motion without an animation for this part adds no time, and the callbacks of
                // the step follow directly.
                if (engine::FiniteTimeAction* action = motions->getAnimation(kFile, step.motion, part.part)) {
                    actions.push_back(action);
                }
            }
            for (const PvpCallbackRecord& record : step.callbacks) {
                // The node may be removed before the callback runs, so it is not kept alive by the
                // lambda and is looked up again then.
                engine::WeakRef<engine::Node> weakNode(node);
                actions.push_back(engine::CallFunc::create([this, alive, record, weakNode] {
                    // The actions belong to the nodes and may outlast this view, so this is used
                    // only while alive_ still exists.
                    if (!alive.lock()) return;
                    pvpCallback(record, weakNode.get());
                }));
            }
        }
        // The opponent's listed parts end by sliding to this place inside their slot in 0.1 s,
        // wherever the motions left them. Mine stay where their motions end.
        if (!mine) actions.push_back(engine::MoveTo::create(0.1f, engine::Vec2(0.0f, -246.0f)));
        if (!actions.empty()) node->runAction(engine::Sequence::create(actions));
    }
}

// Hands the result to the handler that was set; without one nothing is shown.
void ZQBattleView::PvpResult(const PvpResultShow& show) {
    if (pvpResult_) pvpResult_(show);
}

// Stops the slots themselves, for PvpSlotMoves, and their parts, for the motions. Records still
// waiting in those sequences are dropped with them, so the gauges stay at the last value they were
// sent to. Effects already on the root play on.
void ZQBattleView::PvpStopSlots() {
    for (bool mine : {true, false}) {
        for (int slot = 1000; slot <= 4000; slot += 1000) {
            engine::Node* holder = pvpSlot(mine, slot);
            if (!holder) continue;
            holder->stopAllActions();
            for (engine::Node* child : holder->children()) child->stopAllActions();
        }
    }
}
