#pragma once
// The idle hint on the board: a coloured box over the cell the hinted block must reach, the block
// itself blinking (fade in 0.2 s, out 0.2 s, for ever) and a hand gliding from the block to the
// box again and again (1.0 s there, 0.7 s held, back at once, 0.2 s before the next glide). The
// hand ("ZQ/Image/ZQ_Tutorial_Hand.png") is made once on the board node and hidden until a hint
// shows; without its picture no hint ever shows. Box pictures by the block's colour are
// "ZQ/Image/EFF_Indicater<letter>EFF_7.png", drawn as nine-slice boxes of one cell.
//
// Holds its nodes weakly: once the board is gone, show and hide do nothing. Trace: "battle_hint"
// (shown: colour, from and target cell, the box's centre) when a box is put up, (hidden) when one
// is taken away. GL thread only.

#include <string>

#include "engine/Ref.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"

class ZQBattleHintView {
 public:
    static constexpr const char* kHandImage = "ZQ/Image/ZQ_Tutorial_Hand.png";
    // The box's own animation, played on it when that file and motion are loaded.
    static constexpr const char* kBoxMotionFile = "ZQ/effect/PuzzleEFF.xml";
    static constexpr const char* kBoxMotion = "IndicatorEFF";
    static constexpr int kBoxDepth = 100000;
    static constexpr int kHandDepth = 100001;

    ZQBattleHintView() = default;
    ZQBattleHintView(const ZQBattleHintView&) = delete;
    ZQBattleHintView& operator=(const ZQBattleHintView&) = delete;

    // Makes the hand on board (hidden); false without a board or without the hand's picture.
    bool build(engine::Node* board);

    // The box picture of a block colour ("" for a colour without one).
    static std::string BoxImage(int colour);

    // Puts up hint with block as the blinking block (may be null); false (nothing changes) while a
    // box stands, without a hand, for colour 0 or a colour without a box picture.
    bool show(const PuzzleHint& hint, engine::Sprite* block);
    // Takes the box away, stops the blink (full opacity again) and hides the hand.
    void hide();

    engine::Scale9Sprite* box() const { return box_.get(); }
    engine::Sprite* hand() const { return hand_.get(); }
    engine::Sprite* blinking() const { return blinking_.get(); }

 private:
    engine::WeakRef<engine::Node> board_;
    engine::WeakRef<engine::Sprite> hand_;
    engine::WeakRef<engine::Scale9Sprite> box_;
    engine::WeakRef<engine::Sprite> blinking_;
};
