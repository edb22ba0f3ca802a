#pragma once
// The board's effects during a cascade, on the board node (board units): the match indicators of
// every run, the bursts of removed blocks (plain, square and special ones, the thunder of a line
// going off), the combo banner of a cluster, the new special blocks and the fall of the columns
// with the refills entering from above, the recolour of blocks by a skill, and the board cover
// that closes the board while input is closed. Motions come from "ZQ/effect/ZQ_PuzzleEFF.xml".
//
// Every step answers how long it plays: the latest end of what it started (an effect's delay
// plus its motion's length, a block's fade), so the flow waits exactly that long. A motion that
// is missing adds nothing and takes no time; the blocks still fade and fall.
//
// The block sprites are the board view's: removal fades a sprite out at its removal time, a fall
// or refill moves the sprite of the destination cell from where the block came from (tagged
// kFallTag, so the board view leaves it to the move), and a new block fades in. Holds its nodes
// weakly. Trace: "battle_board" (step, counts, length) once a step. GL thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/zq/ui/battle/core/PuzzleBoard.h"
#include "game/zq/ui/battle/core/PuzzleCascade.h"
#include "game/zq/ui/battle/core/PuzzleMatch.h"

class ZQBattleBoardView;
namespace engine {
class Node;
}

// The length of one play of motion name of file (a loop counts one round), as startEffect reports
// it; 0 when the file or the motion is not loaded. Nothing is started.
float MotionLength(const std::string& file, const std::string& name);

class ZQBattleBoardEffects {
 public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kFallSeconds = 0.25f;
    static constexpr float kCoverSeconds = 0.2f;
    static constexpr float kRecolourFadeSeconds = 0.5f;
    // Depths on the board node: indicators, effects over the blocks.
    static constexpr int kIndicatorDepth = 500;
    static constexpr int kEffectDepth = 1000;

    // Plays sound number n after delay seconds.
    using SoundPlayer = std::function<void(int n, float delay)>;

    ZQBattleBoardEffects() = default;
    ZQBattleBoardEffects(const ZQBattleBoardEffects&) = delete;
    ZQBattleBoardEffects& operator=(const ZQBattleBoardEffects&) = delete;

    // blocks: the board view (outlives this; may be null); cover: the board cover (may be null).
    void build(ZQBattleBoardView* blocks, engine::Node* cover, SoundPlayer sound, std::string locale);

    float matchIndicator(const PuzzleSolution& solution);
    float removeBlocks(const PuzzlePassReport& pass);
    float replaceSpecialBlocks(const PuzzlePassReport& pass);
    float dropBlocks(const PuzzlePassReport& pass);
    // The length of "specailBlockDestory", which a special block plays before its lines go.
    float specialBlockDestroyLength() const;
    // Answers delay + 1 (the fade out, the new picture, the fade in).
    float changeBlock(float delay, const std::vector<PuzzleBlockChange>& changes, int effect);
    // Cover off (enabled) or on, after delay: a fade of 0.2 s.
    void enablePuzzle(bool enabled, float delay);

    engine::Node* cover() const { return cover_.get(); }
    // The indicator nodes of the runs now shown (one a run, in the solution's order).
    std::size_t indicatorCount() const { return indicators_.size(); }

 private:
    // Starts motion name after delay on the board at (x, y); its end time (delay + length), or
    // delay when it could not be made. made (may be null) receives the node.
    float start(const std::string& name, float delay, float x, float y, int depth, engine::Node** made = nullptr,
                engine::Node* parent = nullptr);

    ZQBattleBoardView* blocks_ = nullptr;
    engine::WeakRef<engine::Node> cover_;
    SoundPlayer sound_;
    std::string locale_;
    std::vector<engine::WeakRef<engine::Node>> indicators_;
};
