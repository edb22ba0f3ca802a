/*
 * Builds a folding stack of icons from a layout file, fills its slots and slides them in and out
 * in answer to touches. setData must run for slot 0 first, because that call loads the groups and
 * stores the list id, the report callback and the hit picture. Touches on the stack and on the
 * slot boxes meet in callBack, which tells them apart by id and then folds, unfolds or reports.
 * The unfolded state is not stored but read from the position of slot 1.
 */
#include "uicontrol/BaseFoldingListSprite.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Touch.h"
#include "engine/Trace.h"
#include "manager/LayoutManager.h"
#include "uicontrol/LayoutElement.h"

namespace {

// Handles either kind of label; a missing label or one of another kind fails both casts and
// nothing is written.
void setNumber(engine::Node* group, int number) {
    if (!group) return;
    engine::Node* label = group->childByTag(330);
    const std::string text = std::to_string(number);
    if (auto* bitmap = dynamic_cast<engine::LabelBMFont*>(label)) bitmap->setString(text);
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label)) ttf->setString(text);
}

void moveGroup(engine::Node* group, const engine::Vec2& to, float duration, float delay) {
    if (!group) return;
    // Without this, a fold that starts during an unfold would leave two moves pulling the group to
    // different places.
    group->stopAllActions();
    engine::FiniteTimeAction* move = engine::MoveTo::create(duration, to);
    group->runAction(delay > 0 ? static_cast<engine::Action*>(engine::Sequence::create(engine::DelayTime::create(delay), move))
                               : move);
}

// Takes twice half in all, so 0.07 gives 0.14 seconds. The scales are absolute, so the group ends
// at 1 whatever scale it started from.
void pulse(engine::Node* group, float half) {
    if (!group) return;
    group->runAction(engine::Sequence::create(engine::ScaleTo::create(half, 1.2f), engine::ScaleTo::create(half, 1.0f)));
}

}  // namespace

BaseFoldingListSprite* BaseFoldingListSprite::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<BaseFoldingListSprite>(parent, element);
}

BaseFoldingListSprite::~BaseFoldingListSprite() = default;

engine::Node* BaseFoldingListSprite::group(int slot) const {
    return childByTag(slot * 1000 + 1000);
}

void BaseFoldingListSprite::armBox(int slot, int id, const std::string& picture) {
    engine::Node* holder = group(slot);
    auto* box = holder ? dynamic_cast<TargetingSprite*>(holder->childByTag(200)) : nullptr;
    if (!box) return;
    box->setData(id, picture,
                 TargetingCallback::named(
                     "folding-box", [this](int event, int boxId, float x, float y) { return callBack(event, boxId, x, y); },
                     this));
    box->setEnable(false);
}

void BaseFoldingListSprite::enableBox(int slot, bool on) {
    engine::Node* holder = group(slot);
    if (auto* box = holder ? dynamic_cast<TargetingSprite*>(holder->childByTag(200)) : nullptr) box->setEnable(on);
}

void BaseFoldingListSprite::setData(int number, int slot, const std::string& picture, const TargetingCallback& report) {
    if (slot < 0 || slot > kLastSlot) return;
    if (number == -1) {
        if (engine::Node* holder = group(slot)) {
            if (auto* box = dynamic_cast<BaseSprite*>(holder->childByTag(200))) box->initWithFile("ZQ/Image/ZQ_IconBoxBottom.png");
            // The emptied slot is armed with its own slot number, while filled slots carry the
            // list id. As the slot also becomes m_nSlots, callBack knows it as the one that folds:
            // after emptying slot 2, its box reports id 2 and m_nSlots is 2.
            armBox(slot, slot, picture);
            if (engine::Node* icon = holder->childByTag(201)) icon->setVisible(false);
        }
        m_nSlots = slot;
        return;
    }
    if (slot == 0) {
        m_nListId = number;
        m_report = report;
        const std::string source = layout::text(getElement(), "src");
        // An empty "src" leaves the hit path empty, and ccTouchBegan then refuses every touch.
        m_strHitPath = source.empty() ? std::string() : writablePath(source);
        LayoutManager* manager = LayoutManager::getLayoutManager();
        // Kept in a member because the built widgets go on pointing to their elements in it;
        // filling a slot later reads the box's "src" from there.
        m_pDoc = manager->getXmlDocWithFile(kListLayout);
        if (const TiXmlElement* root = layout::rootChild(m_pDoc.get(), "DefaultDialog"))
            manager->addChildren(this, root->FirstChildElement(), getMenuCallback());
        if (engine::Node* top = group(0)) {
            top->setVisible(true);
            if (engine::Node* marker = top->childByTag(200)) marker->setVisible(false);
            if (auto* icon = dynamic_cast<BaseSprite*>(top->childByTag(201)))
                icon->initWithDownloadedFileOrURL(picture.c_str(), nullptr);
            setNumber(top, number);
        }
        // Only the live position is reset to the folded place; unfold takes the target x from the
        // element.
        for (int s = 1; s <= kLastSlot; ++s) {
            if (engine::Node* holder = group(s)) holder->setPosition(0, 0);
        }
    } else {
        if (engine::Node* top = group(0)) {
            if (engine::Node* marker = top->childByTag(200)) marker->setVisible(true);
        }
        if (engine::Node* holder = group(slot)) {
            if (auto* icon = dynamic_cast<BaseSprite*>(holder->childByTag(201))) {
                // Needed when the slot was emptied earlier, which hid the icon.
                icon->setVisible(true);
                icon->initWithDownloadedFileOrURL(picture.c_str(), nullptr);
            }
            auto* box = dynamic_cast<BaseSprite*>(holder->childByTag(200));
            armBox(slot, m_nListId, box ? layout::text(box->getElement(), "src") : std::string());
            setNumber(holder, number);
        }
    }
    // The last call wins, not the highest slot, so slots must be set in rising order. Setting 3
    // and then 1 leaves 1, and unfold would move slot 1 alone.
    m_nSlots = slot;
}

void BaseFoldingListSprite::setConditionalVisible(bool visible) {
    if (m_nSlots >= 0) setVisible(visible);
}

// Turns true as soon as slot 1 has left x 0 and stays true until its fold move has arrived. The
// layout must therefore give slot 1 an x above 0.
bool BaseFoldingListSprite::isUnfolded() const {
    engine::Node* first = group(1);
    return first && first->position().x > 0;
}

bool BaseFoldingListSprite::report(int event) {
    return m_report ? m_report(event, m_nListId, m_touchEnd.x, m_touchEnd.y) : false;
}

// Boxes are switched off at once, before the icons arrive. Each further slot starts 0.02 seconds
// later, so with three slots the last one arrives after 0.04 + 0.05 = 0.09 seconds.
void BaseFoldingListSprite::fold() {
    moveGroup(group(1), engine::Vec2(0, 0), 0.05f, 0);
    enableBox(1, false);
    if (m_nSlots > 1) {
        moveGroup(group(2), engine::Vec2(0, 0), 0.05f, 0.02f);
        enableBox(2, false);
    }
    if (m_nSlots > 2) {
        moveGroup(group(3), engine::Vec2(0, 0), 0.05f, 0.04f);
        enableBox(3, false);
    }
    pulse(group(0), 0.07f);
    engine::trace::emit("folding_list", {{"id", m_nListId}, {"unfolded", false}});
}

void BaseFoldingListSprite::unfold() {
    // Indexed by slot, so entry 0 is a filler; the min in the loop keeps the index inside the
    // array.
    const float delays[kLastSlot + 1] = {0, 0, 0.01f, 0.02f};
    for (int s = 1; s <= std::min(m_nSlots, kLastSlot); ++s) {
        engine::Node* holder = group(s);
        if (!holder) continue;
        auto* widget = dynamic_cast<BaseSprite*>(holder);
        // A folded group stands at x 0, so the target must come from its element. A group that is
        // not a BaseSprite has none and keeps its present x.
        const float x = widget ? widget->getElementPosition().x : holder->position().x;
        moveGroup(holder, engine::Vec2(x, 0), 0.1f, delays[s]);
        enableBox(s, true);
    }
    pulse(group(0), 0.035f);
    engine::trace::emit("folding_list", {{"id", m_nListId}, {"unfolded", true}});
}

bool BaseFoldingListSprite::callBack(int event, int id, float /*x*/, float /*y*/) {
    switch (event) {
        case 1:
            // The box whose id equals the slot count folds the list and reports nothing. The test
            // for more than 0 keeps a touch on the stack itself, id 0, from matching a list with
            // no slots.
            if (m_nSlots > 0 && id == m_nSlots) {
                if (isUnfolded()) fold();
                return false;
            }
            // A press on the folded stack is not reported, since its release will only unfold the
            // list.
            if (m_nSlots > 0 && id == 0) return isUnfolded() ? report(1) : false;
            return report(1);
        case 2:
        case 4:
            if (m_nSlots <= 0) return false;
            if (!isUnfolded()) unfold();
            // Id 0 is the stack itself, whose release only unfolds; a box's release is also
            // reported, always as event 2, even after a long touch.
            if (id != 0) report(2);
            return true;
        case 3:
            return true;
        // Moves, event 5, end up here and are ignored.
        default:
            return false;
    }
}

void BaseFoldingListSprite::onEnter() {
    UnitSprite::onEnter();
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, layout::priority(getElement(), -127),
                                                                       true);
}

void BaseFoldingListSprite::onExit() {
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    unschedule(&BaseFoldingListSprite::pollLongTouch);
    UnitSprite::onExit();
}

double BaseFoldingListSprite::elapsedMillis() const {
    // The monotonic clock keeps a change of the system time from altering a touch's length.
    return static_cast<double>(engine::Clock::instance().monotonicMicros() - m_touchStartMicros) / 1000.0;
}

bool BaseFoldingListSprite::alphaHit(const engine::Touch* touch) const {
    return opaquePixelAt(this, m_strHitPath, touch->location());
}

bool BaseFoldingListSprite::ccTouchBegan(engine::Touch* touch) {
    // The null test comes first because the later tests read the touch; the pixel test below runs
    // only for touches already inside the widget.
    if (!touch || !m_bEnable || m_strHitPath.empty() || !containsTouchLocation(touch) || !isVisible()) return false;
    if (layout::text(getElement(), "type") == "alpha" && !alphaHit(touch)) return false;
    m_touchStartMicros = engine::Clock::instance().monotonicMicros();
    m_touchStart = touch->location();
    // Set before callBack runs, because report sends m_touchEnd; otherwise event 1 would carry the
    // end point of the touch before.
    m_touchEnd = touch->location();
    // The poll sets how exact event 3 is: with the default 500 ms it comes at the third poll,
    // about 0.6 seconds in, while a release at 0.55 seconds already counts as long.
    schedule(&BaseFoldingListSprite::pollLongTouch, 0.2f);
    callBack(1, 0, touch->location().x, touch->location().y);
    return true;
}

void BaseFoldingListSprite::pollLongTouch(float) {
    if (elapsedMillis() > m_fLongTouchMs) {
        // Stopping the poll here limits event 3 to once per touch.
        unschedule(&BaseFoldingListSprite::pollLongTouch);
        callBack(3, 0, m_touchStart.x, m_touchStart.y);
    }
}

void BaseFoldingListSprite::ccTouchMoved(engine::Touch* touch) {
    if (touch) callBack(5, 0, touch->location().x, touch->location().y);
}

void BaseFoldingListSprite::ccTouchEnded(engine::Touch* touch) {
    // Done before the null test so that the poll ends even when no touch is passed.
    unschedule(&BaseFoldingListSprite::pollLongTouch);
    if (!touch) return;
    m_touchEnd = touch->location();
    callBack(elapsedMillis() > m_fLongTouchMs ? 4 : 2, 0, m_touchEnd.x, m_touchEnd.y);
}

void BaseFoldingListSprite::ccTouchCancelled(engine::Touch* touch) {
    // A cancelled touch counts as a release, so it can unfold the list too.
    ccTouchEnded(touch);
}
