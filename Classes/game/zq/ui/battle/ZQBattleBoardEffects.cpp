/*
 * Plays the effects of the board's steps and tells the caller how long each step lasts. Nothing
 * here waits: a step schedules delayed actions on the nodes at once and returns a length in
 * seconds. Most effects go through start, which makes one by name, places it and returns its end
 * time, and the steps keep the latest of those. matchIndicator leaves one holder per run for
 * removeBlocks, which takes them away by index, so both need the runs in the same order.
 * removeBlocks fades sprites to 0; replaceSpecialBlocks and dropBlocks bring theirs back to 255.
 */
#include "game/zq/ui/battle/ZQBattleBoardEffects.h"

#include <algorithm>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Trace.h"
#include "game/zq/ui/battle/ZQBattleBoardView.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "uicontrol/CCEffectAction.h"
#include "uicontrol/CCNumberSprite.h"

namespace {

// Both this table and the tints below are indexed by colour - 1.
const char* const kColourWords[] = {"Fire", "Wind", "Land", "Water", "Heal", "Strategy"};

const engine::Color3B kSquareTints[] = {
    {241, 24, 24}, {80, 241, 24}, {255, 196, 42}, {24, 167, 241}, {230, 0, 152}, {198, 24, 241},
};

// Guards the two six-entry tables: colour 0 or 7 would read outside them.
bool validColour(int colour) {
    return colour >= 1 && colour <= 6;
}

// Shows image (under the writable folder) on the effect's child sprite with tag; nothing when
// either is missing.
void showOnChild(engine::Node* effect, int tag, const std::string& image) {
    auto* sprite = screenkit::child<engine::Sprite>(effect, tag);
    if (!sprite || image.empty()) return;
    engine::Texture* texture =
        engine::TextureCache::instance().addImage(engine::FileSystem::instance().writableRoot() + image);
    if (!texture) return;
    sprite->setTexture(texture);
    // The rectangle is set to the new texture's full size, so that the whole picture shows
    // whatever size the former one had.
    sprite->setTextureRect(engine::Rect(engine::Vec2(0, 0), texture->contentSize()));
}

// The length of one round of an action (a loop counts its inner action once), in microseconds.
std::int64_t roundMicros(const engine::Action* action) {
    // The loop is asked about first and unwrapped by recursion, so a loop around a 0.6 s action
    // counts as 0.6 s. An action that is neither a loop nor finite counts as 0.
    if (auto* loop = dynamic_cast<const engine::RepeatForever*>(action)) return roundMicros(loop->innerAction());
    if (auto* finite = dynamic_cast<const engine::FiniteTimeAction*>(action)) return finite->durationMicros();
    return 0;
}

}  // namespace

// Takes the longest round among the motion's nodes, not their sum: nodes of 0.4 s and 0.7 s give
// 0.7. A motion that is not found gives 0.
float MotionLength(const std::string& file, const std::string& name) {
    const ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    const ZQ::ActionManager::MotionNodes* nodes = motions->getAction(motions->getMotion(file), name);
    if (!nodes) return 0.0f;
    std::int64_t longest = 0;
    for (const engine::RefPtr<CCEffectAction>& node : *nodes) {
        if (node && node->getAction()) longest = std::max(longest, roundMicros(node->getAction()));
    }
    return static_cast<float>(static_cast<double>(longest) / 1e6);
}

// Has to run before the steps: without the board view their effects are left out, and without a
// sound function they are silent.
void ZQBattleBoardEffects::build(ZQBattleBoardView* blocks, engine::Node* cover, SoundPlayer sound,
                                 std::string locale) {
    blocks_ = blocks;
    cover_ = cover;
    sound_ = std::move(sound);
    locale_ = std::move(locale);
}

// The result is on the same clock as delay: a delay of 0.5 and an effect of 0.8 give 1.3. When no
// effect can be made the delay comes back unchanged, so callers can take the maximum without a
// special case.
float ZQBattleBoardEffects::start(const std::string& name, float delay, float x, float y, int depth,
                                  engine::Node** made, engine::Node* parent) {
    // Cleared up front, so that the caller's pointer is null after each early return; callers test
    // it before they touch the effect.
    if (made) *made = nullptr;
    if (!parent) parent = blocks_ ? blocks_->board() : nullptr;
    if (!parent) return delay;
    float length = 0.0f;
    engine::Node* effect = ZQ::ActionManager::getActionManager()->startEffect(ZQBattleView::kPuzzleEffects, name,
                                                                              &length, false, false, delay, false, 1.0f);
    if (!effect) return delay;
    effect->setPosition(x, y);
    parent->addChild(effect, depth);
    if (made) *made = effect;
    return delay + length;
}

float ZQBattleBoardEffects::matchIndicator(const PuzzleSolution& solution) {
    // Indicators left from an earlier call go first. The references are weak, so a node that has
    // already gone is skipped.
    for (engine::WeakRef<engine::Node>& old : indicators_) {
        if (engine::Node* node = old.get()) node->removeFromParent();
    }
    indicators_.clear();
    engine::Node* board = blocks_ ? blocks_->board() : nullptr;
    float length = 0.0f;
    for (int i = 0; i < solution.runCount(); ++i) {
        engine::Node* holder = nullptr;
        if (board) {
            // One node holds the indicators of all cells in the run, so removing it later takes
            // them all away together.
            holder = engine::Node::create();
            board->addChild(holder, kIndicatorDepth);
        }
        // A null holder is stored too when there is no board, so that entry i still belongs to run
        // i.
        indicators_.emplace_back(holder);
        if (sound_) sound_(7, 0.0f);
        for (const _ST_PUZZLE_NODE& cell : solution.run(i)) {
            const BoardPoint centre = PuzzleBlockCentre(cell.row, cell.column);
            // Every indicator starts at 0, so the step lasts as long as the longest one and not as
            // long as their sum.
            length = std::max(length, start("ZQ_Indicator", 0.0f, centre.x, centre.y, 0, nullptr, holder));
        }
    }
    engine::trace::emit("battle_board", {{"step", "indicator"},
                                         {"runs", solution.runCount()},
                                         {"length", static_cast<double>(length)}});
    return length;
}

// removeBlocks starts a special block's burst this much ahead of the block's removal. If the
// motion is not found this is 0 and the burst starts with the removal.
float ZQBattleBoardEffects::specialBlockDestroyLength() const {
    return MotionLength(ZQBattleView::kPuzzleEffects, "specailBlockDestory");
}

// Schedules the whole removal at the times the report carries: run sounds, block bursts and fades,
// square effects, then combo banners. The returned end is the latest finish among the effects and
// block fades, so the next step can wait for it.
float ZQBattleBoardEffects::removeBlocks(const PuzzlePassReport& pass) {
    float end = 0.0f;
    engine::Node* squares = blocks_ ? blocks_->squares() : nullptr;
    // The runs: their indicators go and their sounds play as each starts.
    for (std::size_t i = 0; i < pass.runs.size(); ++i) {
        const PuzzleRunRemoval& run = pass.runs[i];
        if (i < indicators_.size()) {
            if (engine::Node* holder = indicators_[i].get()) {
                holder->runAction(
                    engine::Sequence::create({engine::DelayTime::create(run.start), engine::RemoveSelf::create()}));
            }
        }
        if (sound_) {
            sound_(run.sound, run.start);
            if (run.colour == E_PUZZLE_NODE_HEAL) sound_(2, run.start);
        }
    }
    // This does not cancel the removals just scheduled: the actions already belong to the holders,
    // and the list has only weak references to them.
    indicators_.clear();

    const float scale = engine::Director::instance().contentScaleFactor();
    int bursts = 0;
    for (const PuzzleBlockRemoval& removal : pass.removals) {
        const BoardPoint at = PuzzleBlockCentre(removal.row, removal.column);
        const float t = removal.time;
        // This does not exclude the branches below: a block cleared by a square also gets its
        // special or plain burst.
        if (removal.cause == PuzzleRemovalCause::Square) {
            engine::Node* effect = nullptr;
            end = std::max(end, start("Block_Destory_SquareX2", t, at.x, at.y, kEffectDepth, &effect));
            if (effect && validColour(removal.colour)) {
                if (engine::Node* child = effect->childByTag(1)) child->setColor(kSquareTints[removal.colour - 1]);
            }
        }
        // The range test relies on the row kind lying between the column and cross kinds in the
        // enumeration.
        if (removal.kind >= E_PUZZLE_BOMB_COLUMN && removal.kind <= E_PUZZLE_BOMB_CROSS) {
            // The special block's own burst when the removal reached it, then its lines' thunder
            // when they go (the removal's time, the burst's length later).
            engine::Node* effect = nullptr;
            // With a burst of 0.5 s, a removal at 1.2 starts the burst at 0.7, so it ends just as
            // the thunder begins. A removal at 0.3 would need a negative start, so the burst
            // starts at 0 and overlaps the thunder.
            const float reached = std::max(0.0f, t - specialBlockDestroyLength());
            const float burst = start("specailBlockDestory", reached, at.x, at.y, kEffectDepth, &effect);
            end = std::max(end, burst);
            const std::string image = PuzzleBlockImageName(removal.colour, removal.kind);
            if (effect) {
                // The children get the picture of the block that went, so one effect serves each
                // colour and special kind.
                for (engine::Node* child : effect->children()) showOnChild(effect, child->tag(), image);
            }
            const std::string thunder = "EFF_ThunderEFF_" + std::to_string(removal.colour);
            const float lines = t;
            struct Bolt {
                bool alongRow;
                float place;
                float rotation;
            };
            std::vector<Bolt> bolts;
            // A cross passes this test and the next one and gets four bolts; a row or column block
            // gets two.
            if (removal.kind == E_PUZZLE_BOMB_ROW || removal.kind == E_PUZZLE_BOMB_CROSS) {
                // The fixed places are divided by the content scale: at a scale of 2, 230 becomes
                // 115. A bolt along a row has a fixed x and takes the block's y; one along a
                // column has a fixed y and takes the block's x.
                bolts.push_back({true, 230.0f / scale, 90.0f});
                bolts.push_back({true, 410.0f / scale, 270.0f});
            }
            if (removal.kind == E_PUZZLE_BOMB_COLUMN || removal.kind == E_PUZZLE_BOMB_CROSS) {
                bolts.push_back({false, 230.0f / scale, 0.0f});
                bolts.push_back({false, 220.0f / scale, 180.0f});
            }
            for (const Bolt& bolt : bolts) {
                engine::Node* node = nullptr;
                const float x = bolt.alongRow ? bolt.place : at.x;
                const float y = bolt.alongRow ? at.y : bolt.place;
                end = std::max(end, start(thunder, lines, x, y, kEffectDepth, &node));
                if (node) {
                    node->setRotation(bolt.rotation);
                    node->setScale(2.0f);
                }
            }
        } else if (validColour(removal.colour)) {
            // The five children take pictures numbered by colour and child: colour 3, child 2
            // loads "ZQ_EFF_Block_Destory_3_2.png". A block without a valid colour gets no burst
            // but still fades below.
            engine::Node* effect = nullptr;
            end = std::max(end, start("Block_Destory1", t, at.x, at.y, kEffectDepth, &effect));
            for (int child = 1; child <= 5; ++child) {
                showOnChild(effect, child,
                            "ZQ/Image/ZQ_EFF_Block_Destory_" + std::to_string(removal.colour) + "_" +
                                std::to_string(child) + ".png");
            }
        }
        // The block fades out where it stands.
        if (engine::Sprite* sprite = blocks_ ? blocks_->block(removal.row, removal.column) : nullptr) {
            // Earlier actions are stopped so that an unfinished fade or move does not work against
            // this one. The sprite is only made transparent, not removed, because the later steps
            // use the board's sprites again.
            sprite->stopAllActions();
            sprite->runAction(engine::Sequence::create(
                {engine::DelayTime::create(t), engine::FadeTo::create(kFadeSeconds, 0)}));
        }
        // Counted even when the sprite or its burst is missing, so the step never ends before the
        // last block's fade time.
        end = std::max(end, t + kFadeSeconds);
        ++bursts;
    }

    for (const PuzzleSquareClear& square : pass.squares) {
        if (!squares || square.cells == 0 || !validColour(square.colour)) continue;
        engine::Node* effect = nullptr;
        // The places advance by 90 per cell: key column 0 gives 96, column 2 gives 276. They are
        // in the space of the squares' node, which is why that node is passed as the parent.
        const float x = (square.key.column + 1) * 90.0f + 6.0f;
        const float y = (square.key.row + 1) * 90.0f + 6.0f;
        // The depth grows with the number of children, 105 for 5 of them, so an effect added later
        // is drawn above the earlier ones.
        end = std::max(end, start("ZQ_EFF_2SQUARE_" + std::to_string(square.colour) + "_DESTORY", square.time, x, y,
                                  static_cast<int>(squares->childCount()) + 100, &effect, squares));
    }

    // The combo banner of each cluster after the first of the move, at its last run.
    std::size_t runIndex = 0;
    for (int k = 0; k < pass.solution.clusterCount(); ++k) {
        const int runs = pass.solution.cluster(k).size();
        // Added before any continue, so that a skipped cluster still moves the index on. It points
        // one past the cluster's last run: clusters of 2 and 3 runs give 2 and 5, so their last
        // runs are 1 and 4.
        runIndex += static_cast<std::size_t>(runs);
        // With a count of 0 before the pass, the first cluster gets 0 and no banner, and the
        // second gets 1 and shows the number 2.
        const int combo = pass.comboCountBefore + k;
        if (combo <= 0 || runIndex == 0 || runIndex > pass.runs.size()) continue;
        const PuzzleRunRemoval& last = pass.runs[runIndex - 1];
        if (!validColour(last.colour)) continue;
        engine::Node* effect = nullptr;
        end = std::max(end, start("ComboEffect", last.start, last.centre.x, last.centre.y, kEffectDepth, &effect));
        if (!effect) continue;
        const std::string word = kColourWords[last.colour - 1];
        const std::string text = "ZQ/" + locale_ + "/Image/ZQ_EFF_Combo_" + word + "_Text.png";
        for (int child = 1; child <= 3; ++child) showOnChild(effect, child, text);
        // Children 1 to 3 show the word as a picture, while 4 to 6 are holders that each get a
        // number node of their own.
        for (int child = 4; child <= 6; ++child) {
            engine::Node* holder = effect->childByTag(child);
            if (!holder) continue;
            holder->addChild(CCNumberSprite::numberSpriteWithNumber(combo + 1, "ZQ/Image/ZQ_EFF_Combo_" + word + "_TX",
                                                                    false));
        }
    }
    engine::trace::emit("battle_board", {{"step", "remove"},
                                         {"runs", static_cast<int>(pass.runs.size())},
                                         {"blocks", bursts},
                                         {"squares", static_cast<int>(pass.squares.size())},
                                         {"length", static_cast<double>(end)}});
    return end;
}

float ZQBattleBoardEffects::replaceSpecialBlocks(const PuzzlePassReport& pass) {
    // Starts at the fade time, so the step lasts that long even when the pass places no special
    // block.
    float end = kFadeSeconds;
    int placed = 0;
    for (const PuzzleSpecialPlacement& special : pass.specials) {
        const BoardPoint at = PuzzleBlockCentre(special.row, special.column);
        if (engine::Sprite* sprite = blocks_ ? blocks_->block(special.row, special.column) : nullptr) {
            // The removal may have left this sprite at opacity 0. A fade-out still running has to
            // be stopped, or it would pull the block back to 0 while this one brings it in.
            sprite->stopAllActions();
            sprite->runAction(engine::FadeTo::create(kFadeSeconds, 255));
        }
        engine::Node* effect = nullptr;
        end = std::max(end, start("specailBlockEFF", 0.0f, at.x, at.y, kEffectDepth, &effect));
        const std::string image = PuzzleBlockImageName(special.colour, special.kind);
        if (effect) {
            for (engine::Node* child : effect->children()) showOnChild(effect, child->tag(), image);
        }
        if (sound_) sound_(5, 0.0f);
        ++placed;
    }
    engine::trace::emit("battle_board", {{"step", "special"},
                                         {"blocks", placed},
                                         {"length", static_cast<double>(end)}});
    return end;
}

float ZQBattleBoardEffects::dropBlocks(const PuzzlePassReport& pass) {
    // The sprite is looked up by the cell where it ends, put at the height it comes from and moved
    // home. Only the height differs, since blocks fall within their column.
    auto fall = [this](int row, int column, float fromY, bool fadeIn) {
        engine::Sprite* sprite = blocks_ ? blocks_->block(row, column) : nullptr;
        if (!sprite) return;
        const BoardPoint home = PuzzleBlockCentre(row, column);
        sprite->stopAllActions();
        sprite->setPosition(home.x, fromY);
        if (fadeIn) {
            sprite->setOpacity(0);
            sprite->runAction(engine::FadeTo::create(kFadeSeconds, 255));
        } else {
            // A fallen block is set to full opacity at once, because the sprite may still be
            // transparent from the removal; only refills fade in.
            sprite->setOpacity(255);
        }
        engine::Action* move = engine::EaseSineInOut::create(
            engine::MoveTo::create(kFallSeconds, engine::Vec2(home.x, home.y)));
        // The tag lets the move be told apart from the fade that may run on the same sprite.
        move->setTag(ZQBattleBoardView::kFallTag);
        sprite->runAction(move);
    };
    for (const PuzzleFall& f : pass.falls) fall(f.toRow, f.column, PuzzleBlockCentre(f.fromRow, f.column).y, false);
    // Refills start stacked by rank, 90 apart: rank 0 at 500, rank 2 at 680. This keeps new blocks
    // of one column from starting on top of each other.
    for (const PuzzleRefill& r : pass.refills) fall(r.row, r.column, 500.0f + 90.0f * static_cast<float>(r.rank), true);
    const bool moved = !pass.falls.empty() || !pass.refills.empty();
    // All blocks take the same time however far they fall, so one constant is the length of the
    // step, and a pass that moves nothing takes 0.
    const float length = moved ? kFallSeconds : 0.0f;
    engine::trace::emit("battle_board", {{"step", "fall"},
                                         {"falls", static_cast<int>(pass.falls.size())},
                                         {"refills", static_cast<int>(pass.refills.size())},
                                         {"length", static_cast<double>(length)}});
    return length;
}

float ZQBattleBoardEffects::changeBlock(float delay, const std::vector<PuzzleBlockChange>& changes, int effect) {
    for (const PuzzleBlockChange& change : changes) {
        const BoardPoint at = PuzzleBlockCentre(change.row, change.column);
        // The effect number is both the switch and the sound to play: at 0 or less the blocks only
        // fade out and in. The effect's name holds both colours, so a change from 1 to 4 ends in
        // "_1_4".
        if (effect > 0) {
            if (sound_) sound_(effect, delay);
            start("ZQ_EFF_CHANGEBLOCK_" + std::to_string(change.fromColour) + "_" + std::to_string(change.colour), delay,
                  at.x, at.y, kEffectDepth);
        }
        if (engine::Sprite* sprite = blocks_ ? blocks_->block(change.row, change.column) : nullptr) {
            sprite->stopAllActions();
            sprite->runAction(engine::Sequence::create({engine::DelayTime::create(delay),
                                                        engine::FadeTo::create(kRecolourFadeSeconds, 0),
                                                        engine::FadeTo::create(kRecolourFadeSeconds, 255)}));
        }
    }
    engine::trace::emit("battle_board", {{"step", "recolour"},
                                         {"blocks", static_cast<int>(changes.size())},
                                         {"length", static_cast<double>(delay + 1.0f)}});
    // The step's length is a fixed second after the delay, not measured from the effects started
    // above.
    return delay + 1.0f;
}

// The cover is the reverse of enabled: it fades in to block the board from view and fades out when
// play resumes. The trace comes before the null test, so a call is recorded even without a cover,
// with the delay as it was passed.
void ZQBattleBoardEffects::enablePuzzle(bool enabled, float delay) {
    engine::Node* cover = cover_.get();
    engine::trace::emit("battle_cover", {{"shown", !enabled}, {"delay", static_cast<double>(delay)}});
    if (!cover) return;
    // The latest call wins: without this, a delayed change from an earlier call could still run
    // and undo this one.
    cover->stopAllActions();
    if (delay < 0.0f) delay = 0.0f;
    if (enabled) {
        // Hide comes after the fade so that the fade can be seen; in the other branch Show has to
        // come first, since a hidden node would fade in unseen.
        cover->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::FadeTo::create(kCoverSeconds, 0), engine::Hide::create()}));
    } else {
        cover->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::Show::create(), engine::FadeTo::create(kCoverSeconds, 255)}));
    }
}
