/*
 * Shows the battle tutorial's aids over the battle dialog: a popup, a bouncing arrow, a highlight
 * box, circles on member views and a voice line. Targets are found by walking layout tags down
 * from the dialog, and an aid whose target is absent is not drawn. setPopupOwner has to come
 * before ShowTutorialPopup, and makeArrow before the arrow can be shown; one arrow is then moved
 * and reused. The current popup is remembered, and the calls that reveal, tag, turn or close its
 * parts act on that one. Results go out as "battle_tutorial" traces saying whether the aid was
 * really made.
 */
#include "game/zq/ui/battle/ZQBattleTutorialView.h"

#include <initializer_list>

#include <tinyxml.h>

#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/ui/battle/core/PuzzleTutorial.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/BaseSprite.h"

namespace {

constexpr int kArrowDepth = 100002;
constexpr float kArrowOffset = 80.0f;
constexpr float kBounce = 10.0f;
// The member panel in the board part, the party HP holder, the strategy card's view in the panel.
constexpr int kMemberPanel = 1000;
constexpr int kCounterHolder = 2000;
constexpr int kStrategyCardView = 6000;
// The popup parts hidden while a popup waits without its next button.
constexpr int kWaitingParts[] = {201, 202, 300, 200, 105};

// Tutorial 2, page 3 gives "Tutorial2_BATTLE3". Popups and voices share this name, so the text and
// the speech of a page stay paired.
std::string lineName(int tutorial, int page) {
    return "Tutorial" + std::to_string(tutorial) + "_BATTLE" + std::to_string(page);
}

// Follows one tag per level and gives null at the first one missing. A null start is allowed, so
// calls can be nested without checks between them.
engine::Node* descend(engine::Node* node, std::initializer_list<int> tags) {
    for (int tag : tags) {
        if (!node) return nullptr;
        node = node->childByTag(tag);
    }
    return node;
}

// The centre of a node in the space of another node.
engine::Vec2 centreIn(engine::Node* node, engine::Node* space) {
    // Goes through world space, so the two nodes need not be related. The half size gives the
    // centre whatever the node's anchor is.
    const engine::Size size = node->contentSize();
    const engine::Vec2 world = node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    return space->convertToNodeSpace(world);
}

// Fades between 255 and 100 (0.5 s each way, after 0.2 s): for ever, or twice.
engine::Action* blinking(bool forever) {
    if (forever) {
        return engine::Sequence::create(
            {engine::DelayTime::create(0.2f),
             engine::RepeatForever::create(engine::Sequence::create(
                 {engine::FadeTo::create(0.5f, 100), engine::FadeTo::create(0.5f, 255)}))});
    }
    // Two full fades take 2.2 seconds with the wait and end at 255, leaving the picture fully
    // visible.
    return engine::Sequence::create({engine::DelayTime::create(0.2f), engine::FadeTo::create(0.5f, 100),
                                     engine::FadeTo::create(0.5f, 255), engine::FadeTo::create(0.5f, 100),
                                     engine::FadeTo::create(0.5f, 255)});
}

// The layout element a part was made from, or null.
const TiXmlElement* elementOf(engine::Node* node) {
    // A null node fails both casts and gives null, so callers may pass the result of a tag search
    // directly.
    if (auto* sprite = dynamic_cast<BaseSprite*>(node)) return sprite->getElement();
    if (auto* label = dynamic_cast<BaseLabelTTF*>(node)) return label->getElement();
    return nullptr;
}

// The two common fields come first, then those of the particular event.
void say(const char* what, bool made, const std::vector<engine::TraceField>& more = {}) {
    std::vector<engine::TraceField> fields{{"what", what}, {"made", made}};
    fields.insert(fields.end(), more.begin(), more.end());
    engine::trace::emit("battle_tutorial", fields);
}

}  // namespace

ZQBattleTutorialView::ZQBattleTutorialView(engine::Node* dialog) : dialog_(dialog) {}

// Keeps the owner and the next callback for later popups; every popup opened afterwards is given
// this same callback.
void ZQBattleTutorialView::setPopupOwner(engine::Node* owner, engine::MenuCallback next) {
    owner_ = owner;
    next_ = std::move(next);
}

engine::Node* ZQBattleTutorialView::part(int tag) const {
    engine::Node* dialog = dialog_.get();
    return dialog ? dialog->childByTag(tag) : nullptr;
}

void ZQBattleTutorialView::makeArrow() {
    engine::Node* dialog = dialog_.get();
    // A second call keeps the arrow that exists. The new one stays hidden until a target is given.
    if (!dialog || arrow_.get()) return;
    engine::Sprite* arrow = engine::Sprite::create(kArrowImage);
    if (!arrow) return;
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    arrow->setVisible(false);
    dialog->addChild(arrow, kArrowDepth);
    arrow_ = arrow;
}

// ---------------------------------------------------------------- popups

void ZQBattleTutorialView::ShowTutorialPopup(int tutorial, int page, bool showNext) {
    const std::string line = lineName(tutorial, page);
    engine::Node* owner = owner_.get();
    // Without an owner or an opener there is no popup.
    engine::Node* popup = owner && opener_ ? opener_(owner, next_, line, true) : nullptr;
    // Stored even when null, so the calls that follow act on the result of this attempt and not on
    // an earlier popup.
    popup_ = popup;
    say("popup", popup != nullptr, {{"line", line}, {"next", showNext}});
    if (!popup) return;
    // At the height of the board's counter holder, its next button where it was.
    engine::Node* holder = descend(part(kBoardPart), {kCounterHolder});
    engine::Node* parent = popup->parent();
    if (holder && parent) {
        const engine::Vec2 at = centreIn(holder, parent);
        // The next button is a child and would move along with the popup, so the same shift is
        // taken off its own position. If the popup goes from y 480 to 300, dy is -180 and the
        // button's y grows by 180, which leaves it in place on an unscaled popup.
        const float dy = at.y - popup->position().y;
        popup->setPosition(popup->position().x, at.y);
        if (engine::Node* next = popup->childByTag(kNextButton)) {
            next->setPosition(next->position().x, next->position().y - dy);
        }
    }
    if (!showNext) setPopupParts(false);
}

void ZQBattleTutorialView::setPopupParts(bool shown) {
    engine::Node* popup = popup_.get();
    if (!popup) return;
    // Tags the popup's layout does not contain are passed over.
    for (int tag : kWaitingParts) {
        if (engine::Node* node = popup->childByTag(tag)) node->setVisible(shown);
    }
}

void ZQBattleTutorialView::ShowTutorialPopupParts() {
    setPopupParts(true);
    say("parts", popup_.get() != nullptr);
}

// Id 3 gives the tag 1003. It is put on the menu item inside the button, not on the button node,
// and applies to the popup now open, so it has to be set again after each ShowTutorialPopup.
void ZQBattleTutorialView::SetTutorialNextButton(int id) {
    auto* next = dynamic_cast<BaseButton*>(descend(popup_.get(), {kNextButton}));
    engine::Node* item = next ? next->getMenuItem() : nullptr;
    if (item) item->setTag(1000 + id);
    say("next_button", item != nullptr, {{"tag", 1000 + id}});
}

void ZQBattleTutorialView::CloseTutorialPopup() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    engine::Node* popup = popup_.get();
    // The popup is removed only while it still holds the first-floor place. If it was closed
    // already or another dialog took the place, that dialog is left alone; popup_ is forgotten
    // either way.
    const bool open = popup && layouts->getPriorityPopupDialog(PRIORITY_1STFLOOR) == popup;
    if (open) layouts->removePriorityPopupDialog(owner_.get(), PRIORITY_1STFLOOR);
    popup_ = nullptr;
    say("close", open);
}

void ZQBattleTutorialView::RotateTutorialPopupParts() {
    engine::Node* popup = popup_.get();
    int turned = 0;
    for (int tag = 200; tag <= 203 && popup; ++tag) {
        engine::Node* node = popup->childByTag(tag);
        const TiXmlElement* element = elementOf(node);
        double rotation = 0.0;
        // The angle comes from the "rot" attribute of the layout element the part was made from.
        // Parts without an element or without that attribute keep their rotation and are not
        // counted.
        if (element && element->QueryDoubleAttribute("rot", &rotation) == TIXML_SUCCESS) {
            node->setRotation(static_cast<float>(rotation));
            ++turned;
        }
    }
    say("parts_turned", turned > 0, {{"count", turned}});
}

// ---------------------------------------------------------------- arrow, boxes, circles

void ZQBattleTutorialView::ShowTutorialArrow(int target) {
    // Each case picks a target, the arrow's offset from its centre and the direction of the
    // bounce. Arrows beside a target sit 80 to the left, turned by 270 degrees; arrows above it
    // sit 80 higher, unturned.
    engine::Sprite* arrow = arrow_.get();
    engine::Node* node = nullptr;
    engine::Vec2 offset;
    engine::Vec2 bounce;
    float rotation = 0.0f;
    switch (target) {
        case tutorial::kArrowEnemyHP:
            node = descend(part(kFieldPart), {1000, 2000, 205});
            offset = engine::Vec2(-kArrowOffset, 0.0f);
            bounce = engine::Vec2(kBounce, 0.0f);
            rotation = 270.0f;
            break;
        case tutorial::kArrowMemberSkill:
            // View 2000 is the second member, and 205 is its skill button.
            node = descend(part(kBoardPart), {kMemberPanel, 2000, 205});
            offset = engine::Vec2(0.0f, kArrowOffset);
            bounce = engine::Vec2(0.0f, kBounce);
            break;
        case tutorial::kArrowEnemyTarget:
            node = descend(part(kFieldPart), {1000, 1000, 200});
            offset = engine::Vec2(-kArrowOffset, 0.0f);
            bounce = engine::Vec2(kBounce, 0.0f);
            rotation = 270.0f;
            break;
        case tutorial::kArrowStrategyCard:
            node = descend(part(kBoardPart), {kMemberPanel, kStrategyCardView, 205});
            offset = engine::Vec2(0.0f, kArrowOffset);
            bounce = engine::Vec2(0.0f, kBounce);
            break;
        default:
            break;
    }
    // An unknown target leaves node null, so it is traced as not made and the arrow stays as it
    // was. The parent is needed because the position is worked out in its space.
    const bool made = arrow && node && arrow->parent();
    say("arrow", made, {{"target", target}});
    if (!made) return;
    ShowTutorialArrowAt(node, offset, bounce, rotation);
}

void ZQBattleTutorialView::ShowTutorialArrowAt(engine::Node* node, engine::Vec2 offset, engine::Vec2 bounce,
                                               float rotation) {
    engine::Sprite* arrow = arrow_.get();
    if (!arrow || !node || !arrow->parent()) return;
    const engine::Vec2 at = centreIn(node, arrow->parent());
    // The old bounce has to stop before the arrow is placed, since its relative moves would go on
    // shifting it from the new position.
    arrow->stopAllActions();
    arrow->setPosition(at.x + offset.x, at.y + offset.y);
    arrow->setRotation(rotation);
    arrow->setVisible(true);
    // The two moves cancel out, so the arrow does not drift. For a target centred at x 300 with
    // offset -80 and bounce 10 it swings between 220 and 230.
    arrow->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f),
         engine::RepeatForever::create(engine::Sequence::create(
             {engine::MoveBy::create(0.5f, bounce), engine::MoveBy::create(0.5f, engine::Vec2(-bounce.x, -bounce.y))}))}));
}

void ZQBattleTutorialView::HideTutorialArrow() {
    engine::Sprite* arrow = arrow_.get();
    if (arrow) {
        // The arrow is only hidden, not removed, so the next ShowTutorialArrow can use it again.
        arrow->stopAllActions();
        arrow->setVisible(false);
    }
    say("arrow_hidden", arrow != nullptr);
}

// Each case sets the target, picture, size and place in the board's space; the code after the
// switch builds the box the same way for every kind. An unknown kind has no picture and only sends
// a trace.
void ZQBattleTutorialView::ShowTutorialBox(int kind) {
    engine::Node* board = part(kBoardPart);
    engine::Node* target = nullptr;
    const char* image = nullptr;
    engine::Size size;
    engine::Vec2 at;
    bool forever = false;
    bool fades = true;
    switch (kind) {
        case tutorial::kBoxMoveCounter:
            target = descend(board, {kCounterHolder, 401});
            image = "ZQ/Image/EFF_IndicaterYEFF_7.png";
            if (target && board) {
                // A target of 100 by 40 gets a box of 120 by 70. Raised by 10, it reaches 10 past
                // each side, 25 above and 5 below.
                size = engine::Size(target->contentSize().width + 20.0f, target->contentSize().height + 30.0f);
                at = centreIn(target, board);
                at.y += 10.0f;
            }
            forever = true;
            break;
        case tutorial::kBoxMember: {
            // View 3000 is the middle one of the five members, so a box centred near it can
            // stretch over the whole row.
            engine::Node* view = descend(board, {kMemberPanel, 3000});
            engine::Node* wide = descend(view, {200});
            target = descend(view, {207});
            image = "ZQ/Image/EFF_IndicaterREFF_7.png";
            if (target && board) {
                // Five times the width of part 200 plus 100 in all: a part 80 wide gives 500.
                // Without that part the box is 100 wide.
                const float width = 100.0f + 5.0f * (wide ? wide->contentSize().width : 0.0f);
                size = engine::Size(width, target->contentSize().height + 20.0f);
                at = centreIn(target, board);
                at.x += 14.0f;
            }
            // This box stays steady, while the other two kinds fade.
            fades = false;
            break;
        }
        case tutorial::kBoxStrategyCard:
            target = descend(board, {kMemberPanel, kStrategyCardView, 205});
            image = "ZQ/Image/EFF_IndicaterBEFF_7.png";
            if (target && board) {
                size = engine::Size(target->contentSize().width + 4.0f, target->contentSize().height + 4.0f);
                at = centreIn(target, board);
            }
            break;
        default:
            break;
    }
    engine::Scale9Sprite* box = target && board && image ? engine::Scale9Sprite::create(image) : nullptr;
    say("box", box != nullptr, {{"kind", kind}});
    if (!box) return;
    // The old box goes only once the new one has been created, so a picture that fails to load
    // leaves it standing. All kinds share one tag, which keeps at most one of these boxes on the
    // board.
    board->removeChildByTag(kBoxTag);
    box->setPreferredSize(size);
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setPosition(at);
    board->addChild(box, kScriptDepth, kBoxTag);
    if (fades) box->runAction(blinking(forever));
}

void ZQBattleTutorialView::RemoveTutorialBox() {
    engine::Node* board = part(kBoardPart);
    const bool removed = board && board->removeChildByTag(kBoxTag);
    say("box_removed", removed);
}

void ZQBattleTutorialView::ShowTutorialCircles(const std::vector<int>& slots) {
    int made = 0;
    for (int slot : slots) {
        // Slot 0 is view 1000 and slot 4 is view 5000. A slot without its view, its mark 330 or a
        // loadable picture is skipped and the others still get their circle.
        engine::Node* view = descend(part(kBoardPart), {kMemberPanel, (slot + 1) * 1000});
        engine::Node* mark = descend(view, {330});
        if (!mark) continue;
        engine::Sprite* circle = engine::Sprite::create(kCircleImage);
        if (!circle) continue;
        circle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const engine::Vec2 at = centreIn(mark, view);
        circle->setPosition(at.x + 2.0f, at.y + 4.0f);
        // The tag includes the slot, and any earlier circle with it is removed first, so asking
        // again replaces the circle and does not stack a second.
        view->removeChildByTag(kCircleTag + slot);
        view->addChild(circle, kScriptDepth, kCircleTag + slot);
        circle->runAction(blinking(true));
        ++made;
    }
    say("circles", made > 0, {{"count", made}});
}

void ZQBattleTutorialView::RemoveTutorialCircles() {
    // Goes through all five members, so the caller need not remember which slots were circled. The
    // trace reports true even when there was nothing to remove.
    for (int slot = 0; slot < 5; ++slot) {
        if (engine::Node* view = descend(part(kBoardPart), {kMemberPanel, (slot + 1) * 1000})) {
            view->removeChildByTag(kCircleTag + slot);
        }
    }
    say("circles_removed", true);
}

void ZQBattleTutorialView::PlayTutorialVoice(int tutorial, int page) {
    const std::string line = lineName(tutorial, page);
    // The player is an optional hook. Without it nothing is heard, but the line is still traced,
    // with made false.
    if (playVoice_) playVoice_(line);
    say("voice", static_cast<bool>(playVoice_), {{"line", line}});
}

void ZQBattleTutorialView::StopTutorialVoice() {
    // Optional as well, and unlike the other steps it sends no trace.
    if (stopVoice_) stopVoice_();
}
