/*
 * Shifts all children of the layer when the soft keyboard would cover the tracked field, and puts
 * them back when it hides. The subclass supplies the field through m_pTrackNode and
 * trackedDelegate.
 */
#include "uicontrol/KeyboardNotificationLayer.h"

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"

KeyboardNotificationLayer::KeyboardNotificationLayer() {
    setTouchEnabled(true);
}

KeyboardNotificationLayer::~KeyboardNotificationLayer() = default;

void KeyboardNotificationLayer::registerWithTouchDispatcher() {
    // The priority is read here, so SetPriority has to be called before registration to count.
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, m_nPriority, true);
}

void KeyboardNotificationLayer::keyboardWillShow(engine::KeyboardNotificationInfo& info) {
    if (!m_pTrackNode || !m_pTrackNode->parent()) return;
    const engine::IMEDelegate* field = trackedDelegate();
    if (!field || !field->isAttachedWithIME()) return;
    const engine::Size size = m_pTrackNode->contentSize();
    const engine::Vec2 centre = m_pTrackNode->parent()->convertToWorldSpace(m_pTrackNode->position());
    const engine::Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    if (!box.intersectsRect(info.end)) return;
    // With the keyboard's top at 300 and the field's bottom at 120, every child rises by 180.
    const float up = info.end.maxY() - box.minY();
    for (engine::Node* child : children()) child->setPosition(child->position().x, child->position().y + up);
}

void KeyboardNotificationLayer::keyboardWillHide(engine::KeyboardNotificationInfo&) {
    restoreChildren();
}

// No earlier positions are saved: children must be laid out at (0, 0), or this moves them away
// from their place.
void KeyboardNotificationLayer::restoreChildren() {
    for (engine::Node* child : children()) child->setPosition(0, 0);
}
