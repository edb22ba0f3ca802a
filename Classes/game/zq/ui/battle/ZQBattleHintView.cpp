/*
 * Puts one hint at a time on the board and takes it down again. A successful build must come
 * first, since show needs the hand that it makes; show then adds the box and starts the motions of
 * box, block and hand, and hide undoes all three. The standing box is the state that ties them
 * together: show refuses while it exists, and hide does nothing without it. The board's child list
 * keeps box and hand alive, while the members here only watch them.
 */
#include "game/zq/ui/battle/ZQBattleHintView.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"
#include "manager/ActionManager.h"

namespace {

// Pictures are looked up under the writable root, so the relative name is appended to that root as
// it stands, with no separator added.
std::string stored(const std::string& image) {
    return engine::FileSystem::instance().writableRoot() + image;
}

}  // namespace

// Colours count from 1 and the letters from 0, hence the shift by one: colour 6 takes "BY" and
// gives "ZQ/Image/EFF_IndicaterBYEFF_7.png". Anything outside 1 to 6 gives an empty name, which
// show treats as having no box.
std::string ZQBattleHintView::BoxImage(int colour) {
    static const char* const kLetters[] = {"R", "G", "Y", "B", "P", "BY"};
    if (colour < 1 || colour > 6) return std::string();
    return std::string("ZQ/Image/EFF_Indicater") + kLetters[colour - 1] + "EFF_7.png";
}

bool ZQBattleHintView::build(engine::Node* board) {
    board_ = board;
    if (!board) return false;
    engine::Sprite* hand = engine::Sprite::create(stored(kHandImage));
    if (!hand || !hand->texture()) return false;
    // The anchor lies near the picture's left edge, at 0.065 of its width, so the positions set in
    // show place that point of the hand, not its middle, on a cell's centre.
    hand->setAnchorPoint(engine::Vec2(0.065f, 0.9f));
    hand->setVisible(false);
    board->addChild(hand, kHandDepth);
    hand_ = hand;
    return true;
}

bool ZQBattleHintView::show(const PuzzleHint& hint, engine::Sprite* block) {
    engine::Node* board = board_.get();
    engine::Sprite* hand = hand_.get();
    if (!board || !hand || box_.get() || hint.colour == 0) return false;
    const std::string image = BoxImage(hint.colour);
    engine::Scale9Sprite* box = image.empty() ? nullptr : engine::Scale9Sprite::create(stored(image));
    if (!box || !box->texture()) return false;

    // A block still blinking from an earlier hint stops first.
    if (engine::Sprite* old = blinking_.get(); old && old != block) {
        // This matters when the box vanished without hide, because hide would have cleared
        // blinking_. The fade may have been cut at any opacity, so full opacity is set by hand.
        old->stopAllActions();
        old->setOpacity(255);
    }

    // The 90 units are divided by the content scale to keep the box one cell large: at a factor of
    // 2 the size becomes 45 by 45.
    const float scale = engine::Director::instance().contentScaleFactor();
    box->setPreferredSize(engine::Size(90.0f / scale, 90.0f / scale));
    const BoardPoint target = PuzzleBlockCentre(hint.toRow, hint.toColumn);
    box->setPosition(target.x, target.y);
    board->addChild(box, kBoxDepth);
    if (engine::FiniteTimeAction* motion =
            ZQ::ActionManager::getActionManager()->getAnimation(kBoxMotionFile, kBoxMotion, 0)) {
        box->runAction(motion);
    }
    box_ = box;

    const BoardPoint from = PuzzleBlockCentre(hint.fromRow, hint.fromColumn);
    if (block) {
        block->stopAllActions();
        block->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f)})));
    }
    // Stored even when block is null, so that hide never acts on the block of an earlier hint.
    blinking_ = block;

    // The old loop must stop first, or two loops would move the same hand. One round takes 1.0 +
    // 0.7 + 0.01 + 0.2 = 1.91 s; the jump back is made while hidden, and the leading Show reveals
    // a hand that build or hide left invisible.
    hand->stopAllActions();
    hand->setPosition(from.x, from.y);
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::Show::create(), engine::MoveTo::create(1.0f, engine::Vec2(target.x, target.y)),
         engine::DelayTime::create(0.7f), engine::Hide::create(),
         engine::MoveTo::create(0.01f, engine::Vec2(from.x, from.y)), engine::Show::create(),
         engine::DelayTime::create(0.2f)})));

    engine::trace::emit("battle_hint", {{"shown", true},
                                        {"colour", hint.colour},
                                        {"from_row", hint.fromRow},
                                        {"from_column", hint.fromColumn},
                                        {"row", hint.toRow},
                                        {"column", hint.toColumn},
                                        {"x", static_cast<double>(target.x)},
                                        {"y", static_cast<double>(target.y)}});
    return true;
}

void ZQBattleHintView::hide() {
    engine::Scale9Sprite* box = box_.get();
    engine::Sprite* hand = hand_.get();
    if (!box || !hand) return;
    if (engine::Sprite* block = blinking_.get()) {
        block->stopAllActions();
        block->setOpacity(255);
    }
    blinking_.reset();
    box->stopAllActions();
    box->removeFromParent();
    box_.reset();
    hand->stopAllActions();
    hand->setVisible(false);
    engine::trace::emit("battle_hint", {{"shown", false}});
}
