// The popup floors, the plain popup, their setters, and the waiting and web view popups.

#include <algorithm>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "platform/RBWebView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

// Keeps track of open popups in slots that hold the popup, its document, its layout name and its
// floor. Each of the five floors has one slot, m_current is a copy of a floor's slot that the
// floor setters write through, and m_plain holds the one popup outside the floors. Opening first
// closes what the slot held, then loads the layout, builds the popup, records it and adds it to
// the parent. Closing empties the slot first and only then takes the popup off its parent. The
// waiting and web view popups are ordinary floor popups with extra content. The array runs from
// the lowest floor to the highest, which floorOfPriority relies on.
constexpr int kFloorPriorities[5] = {PRIORITY_1STFLOOR, PRIORITY_2NDFLOOR, PRIORITY_3RDFLOOR, PRIORITY_4THFLOOR,
                                     PRIORITY_5THFLOOR};
// Shared by the floor popups and the plain one, so a higher floor gets no higher z-order from it.
constexpr int kPopupZOrder = 2000;
// A popup shrinking away on close is re-tagged so that a new popup of the same tag can open
// meanwhile without the closing one being taken for it.
constexpr int kClosingTag = 1111;
constexpr const char* kAssertFile = "jni/../../Classes/manager/LayoutManager";
// Seven paths joined by colons; the frame count of 7 in startLoadingAnimation must change along
// with this list.
constexpr const char* kLoadingFrames =
    "ZQ/Image/ZQ_Loading0.png:ZQ/Image/ZQ_Loading1.png:ZQ/Image/ZQ_Loading2.png:ZQ/Image/ZQ_Loading3.png:"
    "ZQ/Image/ZQ_Loading4.png:ZQ/Image/ZQ_Loading5.png:ZQ/Image/ZQ_Loading6.png";

// The animated frame of a popup layout: its "Scale9GridPopupDialog" child, or null.
const TiXmlElement* frameOf(const TiXmlElement* popup) {
    return popup ? popup->FirstChildElement("Scale9GridPopupDialog") : nullptr;
}

// Half the frame's size, added to the popup's resting place to get the point it grows from and
// shrinks to. A frame without "w" and "h" counts as 250 by 150 and gives (125, 75).
engine::Vec2 frameCentreOffset(const TiXmlElement* frame) {
    const float w = static_cast<float>(layout::integer(frame, "w", 250));
    const float h = static_cast<float>(layout::integer(frame, "h", 150));
    return engine::Vec2(w / 2, h / 2);
}

void tracePopup(const char* name, const std::string& layout, int floor) {
    engine::trace::emit(name, {{"layout", layout}, {"floor", floor}});
}

}  // namespace

// The holder must have the sprite as a direct child tagged 200; without one nothing happens.
void LayoutManager::startLoadingAnimation(engine::Node* holder) {
    if (!holder) return;
    if (auto* sprite = dynamic_cast<UnitSprite*>(holder->childByTag(200)))
        sprite->initWithFile(kLoadingFrames, 7, 1.5f, kAnimationLoop, 0, 0);
}

// Floors count from 1, so 0 is free to mean that the priority belongs to no floor. Callers must
// rule out 0 before they index m_floors with floor - 1.
int LayoutManager::floorOfPriority(int priority) {
    for (int i = 0; i < 5; ++i)
        if (kFloorPriorities[i] == priority) return i + 1;
    return 0;
}

PopupDialog* LayoutManager::getPriorityPopupDialog(int priority) const {
    const int floor = floorOfPriority(priority);
    if (floor == 0 || !m_floors[floor - 1].occupied()) return nullptr;
    return m_floors[floor - 1].popup.get();
}

// Searches from the fifth floor down, so with floors 1 and 3 open it returns the popup of floor 3.
// The plain popup is the answer only when no floor is occupied, and it may be null.
PopupDialog* LayoutManager::getTopPopupDialog() const {
    for (int floor = 5; floor >= 1; --floor)
        if (m_floors[floor - 1].occupied()) return m_floors[floor - 1].popup.get();
    return m_plain.popup.get();
}

// Unlike the remove methods, this does not go through closePopup: no popup is taken off its parent
// here and no companion is removed.
void LayoutManager::clearPopupSlots() {
    for (PopupSlot& slot : m_floors) slot.clear();
    m_current.clear();
    m_plain.clear();
}

// Shared by floor and plain popups. The result is neither positioned nor added to the parent; the
// caller does both after recording it in a slot.
PopupDialog* LayoutManager::buildPopup(engine::Node* parent, const engine::MenuCallback& menu, TiXmlElement* element) {
    PopupDialog* popup = PopupDialog::create(parent, element, menu);
    if (!popup) return nullptr;
    popup->setTag(layoutfactory::tagOf(element));
    popup->initWithFile(convertFolderToCurLocale(layout::text(element, "src")), !layout::has(element, "modal"));
    // Children are built from the popup's own element, not from the one passed in.
    if (const TiXmlElement* own = popup->getElement()) addChildren(popup, own->FirstChildElement(), menu);
    popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return popup;
}

PopupDialog* LayoutManager::createPriorityPopupDialog(engine::Node* parent, const engine::MenuCallback& menu,
                                                      const std::string& file, int priority) {
    const int floor = floorOfPriority(priority);
    if (floor == 0) return nullptr;
    // Runs before the layout is loaded, so a floor never holds two popups, and the old one is gone
    // even if the new one cannot be built.
    removePriorityPopupDialog(parent, priority);

    std::shared_ptr<TiXmlDocument> document = getXmlDocWithFile(file);
    TiXmlElement* element = layout::rootChild(document.get(), "PopupDialog");
    if (!element) {
        // An unreadable or foreign layout: the loader has shown its message box; an empty popup
        // stands on the floor so that the screen's close still finds it.
        document->Clear();
        // LinkEndChild returns the node it linked, so the chain nests PopupDialog inside ROOT,
        // which is where rootChild looks for it.
        document->LinkEndChild(new TiXmlElement("ROOT"))->LinkEndChild(new TiXmlElement("PopupDialog"));
        element = layout::rootChild(document.get(), "PopupDialog");
    }
    // Every control of the popup is built with its floor's priority, one step lower a level down.
    addHandlerPriorityChildren(element, priority);
    // The popup's own priority has to be on the element before buildPopup creates the popup from
    // it.
    element->SetAttribute("priority", priority);

    PopupDialog* popup = buildPopup(parent, menu, element);
    if (!popup) return nullptr;
    PopupSlot slot;
    slot.popup.reset(popup);
    slot.document = std::move(document);
    slot.layout = file;
    slot.floor = floor;
    // Both copies share one document pointer, and the remove methods compare that pointer to tell
    // whether m_current and a floor hold the same popup.
    m_floors[floor - 1] = slot;
    m_current = slot;

    const engine::Vec2 at = popup->getElementPosition();
    const TiXmlElement* own = popup->getElement();
    const TiXmlElement* frame = frameOf(own);
    // Without a frame child the "action" attribute is ignored and the popup appears at once.
    const int action = frame ? layout::integer(own, "action", 0) : 0;
    // Stays at scale 0 for 0.4 seconds, then appears at full size in one step, as the fade and
    // scale take no time.
    if (action == 2) {
        popup->setScale(0);
        popup->setPosition(at);
        popup->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.4f),
             engine::Spawn::create(engine::FadeIn::create(0), engine::ScaleTo::create(0, 1)), engine::Show::create()}));
    } else if (action == 1) {
        // With a resting place of (100, 200) and a 250 by 150 frame, the popup starts at (225,
        // 275). After 0.2 seconds it grows and moves to its place within 0.1 seconds, overshooting
        // slightly because of the back easing.
        const engine::Vec2 offset = frameCentreOffset(frame);
        popup->setScale(0);
        popup->setPosition(at.x + offset.x, at.y + offset.y);
        popup->runAction(engine::Sequence::create(
            {engine::Spawn::create(engine::FadeOut::create(0), engine::ScaleTo::create(0, 0)),
             engine::DelayTime::create(0.2f), engine::Show::create(),
             engine::Spawn::create({engine::FadeIn::create(0.1f),
                                    engine::EaseBackOut::create(engine::MoveTo::create(0.1f, at)),
                                    engine::EaseBackOut::create(engine::ScaleTo::create(0.1f, 1))})}));
    } else {
        popup->setPosition(at);
    }
    // With a null parent the popup is still recorded in its slot but is not put on display.
    if (parent) parent->addChild(popup, kPopupZOrder, popup->tag());
    tracePopup("popup_opened", file, floor);
    return popup;
}

// Expects a copy of the slot, with the live slot already emptied, so the floor counts as free by
// the time the popup leaves its parent.
void LayoutManager::closePopup(engine::Node* parent, const PopupSlot& slot) {
    PopupDialog* popup = slot.popup.get();
    if (!popup) return;
    // Holds the popup through the steps below, since removing it makes the parent let go of it.
    engine::RefPtr<PopupDialog> keep(popup);
    // An opening animation still running would otherwise go on moving and scaling the popup while
    // it closes.
    popup->stopAllActions();
    // Read before the popup may be re-tagged; afterwards the companion would be looked up under
    // 1110 instead of the tag below the popup's own.
    const int tag = popup->tag();
    if (parent && popup->parent() == parent) {
        const TiXmlElement* root = layout::rootChild(slot.document.get(), "PopupDialog");
        const TiXmlElement* frame = frameOf(root);
        // Only action 1 has a closing animation; a popup opened with action 2 is removed at once
        // like the rest.
        if (frame && layout::integer(root, "action", 0) == 1) {
            const engine::Vec2 at = popup->getElementPosition();
            const engine::Vec2 offset = frameCentreOffset(frame);
            // The stopped opening may have left the popup on its way, so the shrinking starts from
            // the resting place.
            popup->setPosition(at);
            popup->setTag(kClosingTag);
            // The popup stays a child of the parent for the 0.05 seconds of the animation; only
            // then is removeObject called.
            popup->runAction(engine::Sequence::create(
                {engine::Spawn::create({engine::FadeOut::create(0.05f),
                                        engine::MoveTo::create(0.05f, engine::Vec2(at.x + offset.x, at.y + offset.y)),
                                        engine::ScaleTo::create(0.05f, 0)}),
                 engine::CallFuncN::create(engine::CallFuncNCallback(this, &LayoutManager::removeObject))}));
        } else {
            parent->removeChild(popup, true);
        }
    }
    if (parent) {
        // A popup tagged 500 takes the sibling tagged 499 with it, immediately even while the
        // popup itself is still shrinking. Do not give that tag to an unrelated child of the same
        // parent.
        if (engine::Node* companion = parent->childByTag(tag - 1)) parent->removeChild(companion, true);
    }
    tracePopup("popup_closed", slot.layout, slot.floor);
}

// Closes whichever popup is current. Unlike the overload with a priority, it leaves m_current
// empty even if a lower floor is still open, so the floor setters do nothing until another floor
// popup is opened.
void LayoutManager::removePriorityPopupDialog(engine::Node* parent) {
    if (!m_current.occupied()) {
        m_current.clear();
        return;
    }
    // A copy is needed because m_current is cleared on the next line, while its document is still
    // compared and its popup still closed.
    const PopupSlot closing = m_current;
    m_current.clear();
    for (PopupSlot& slot : m_floors)
        if (slot.document == closing.document) slot.clear();
    closePopup(parent, closing);
}

void LayoutManager::removePriorityPopupDialog(engine::Node* parent, int priority) {
    const int floor = floorOfPriority(priority);
    if (floor == 0) return;
    PopupSlot& slot = m_floors[floor - 1];
    if (!slot.occupied()) {
        slot.clear();
        return;
    }
    const PopupSlot closing = slot;
    slot.clear();
    if (m_current.document == closing.document) {
        // Only the floor directly below can take over. Closing floor 3 makes an open floor 2
        // current, but if only floor 1 is open, m_current becomes empty. Closing a floor that is
        // not current leaves m_current alone.
        m_current = floor > 1 && m_floors[floor - 2].occupied() ? m_floors[floor - 2] : PopupSlot();
    }
    closePopup(parent, closing);
}

// bitmapFont decides which label class the child must be; a missing child or one of another class
// keeps what it shows.
void LayoutManager::setTextChild(PopupDialog* popup, int tag, const std::string& text, bool bitmapFont) {
    if (!popup) return;
    engine::Node* child = popup->childByTag(tag);
    if (bitmapFont) {
        if (auto* label = dynamic_cast<UnitBMFont*>(child)) label->setString(text);
    } else if (auto* label = dynamic_cast<UnitTTF*>(child)) {
        label->setString(text);
    } else {
        return;
    }
    engine::trace::emit("popup_text", {{"tag", tag}, {"text", text}});
}

// The path is switched to the current locale's folder first, so callers pass the unlocalized path.
void LayoutManager::setSpriteChild(PopupDialog* popup, int tag, const std::string& path) {
    if (!popup) return;
    if (auto* sprite = dynamic_cast<UnitSprite*>(popup->childByTag(tag)))
        sprite->initWithFile(getLayoutManager()->convertFolderToCurLocale(path));
}

// Writes to the current floor popup, which need not be the highest one open; with none current the
// call has no effect.
void LayoutManager::setUnitTTFinPriorityPopupDialog(int tag, const std::string& text) {
    setTextChild(m_current.occupied() ? m_current.popup.get() : nullptr, tag, text, false);
}

void LayoutManager::setBMFontinPriorityPopupDialog(int tag, const std::string& text) {
    setTextChild(m_current.occupied() ? m_current.popup.get() : nullptr, tag, text, true);
}

void LayoutManager::setUnitSpriteinPriorityPopupDialog(int tag, const std::string& path) {
    setSpriteChild(m_current.occupied() ? m_current.popup.get() : nullptr, tag, path);
}

// Opens the popup outside the floors: one at a time, with no priority written to its layout and no
// opening animation. m_current is left as it was, so only the setters for the plain popup reach
// this one.
PopupDialog* LayoutManager::createPopupDialog(engine::Node* parent, const engine::MenuCallback& menu,
                                              const std::string& file) {
    removePopupDialog(parent);
    std::shared_ptr<TiXmlDocument> document = getXmlDocWithFile(file);
    TiXmlElement* element = layout::rootChild(document.get(), "PopupDialog");
    if (!element) {
        document->Clear();
        document->LinkEndChild(new TiXmlElement("ROOT"))->LinkEndChild(new TiXmlElement("PopupDialog"));
        element = layout::rootChild(document.get(), "PopupDialog");
    }
    PopupDialog* popup = buildPopup(parent, menu, element);
    if (!popup) return nullptr;
    popup->setPosition(popup->getElementPosition());
    m_plain.popup.reset(popup);
    m_plain.document = std::move(document);
    m_plain.layout = file;
    // Floor 0 marks a popup that stands on no floor.
    m_plain.floor = 0;
    if (parent) parent->addChild(popup, kPopupZOrder, popup->tag());
    tracePopup("popup_opened", file, 0);
    return popup;
}

void LayoutManager::removePopupDialog(engine::Node* parent) {
    // Runs even when no plain popup is open, and so also each time createPopupDialog is called.
    closeChatTable(parent);
    PopupDialog* popup = m_plain.popup.get();
    // The copy keeps the popup alive after m_plain is cleared and keeps the layout name for the
    // trace.
    const PopupSlot closing = m_plain;
    m_plain.clear();
    if (!popup) return;
    engine::RefPtr<PopupDialog> keep(popup);
    const int tag = popup->tag();
    if (parent) {
        // Removed at once; an "action" in the layout is not looked at here.
        if (popup->parent() == parent) parent->removeChild(popup, true);
        if (engine::Node* companion = parent->childByTag(tag - 1)) parent->removeChild(companion, true);
    }
    tracePopup("popup_closed", closing.layout, 0);
}

// A null popup is passed on as it is, since setTextChild ignores it.
void LayoutManager::setUnitTTFinPopupDialog(int tag, const std::string& text) {
    setTextChild(m_plain.popup.get(), tag, text, false);
}

void LayoutManager::setBMFontinPopupDialog(int tag, const std::string& text) {
    setTextChild(m_plain.popup.get(), tag, text, true);
}

void LayoutManager::setUnitSpriteinPopupDialog(int tag, const std::string& path) {
    setSpriteChild(m_plain.popup.get(), tag, path);
}

PopupDialog* LayoutManager::displayNetworkLoadingPopup(engine::Node* parent, engine::Ref* target, int priority) {
    if (!parent || !target) engine::Log::assertion(kAssertFile, "displayNetworkLoadingPopup", 0);
    PopupDialog* popup = createPriorityPopupDialog(parent, engine::MenuCallback(), "ZQNetworkWait.xml", priority);
    // Must follow the creation above, which makes the new popup the current one that this setter
    // writes to.
    setUnitTTFinPriorityPopupDialog(300, StringManager::getStringManager()->getStringValue("NetworkWait"));
    startLoadingAnimation(getCurrentPopupDialog());
    return popup;
}

PopupDialog* LayoutManager::createWebviewPopupDialog(engine::Node* parent, const engine::MenuCallback& menu,
                                                     const std::string& url, bool loading, int priority) {
    PopupDialog* popup = createPriorityPopupDialog(parent, menu, "ZQWebViewPopup.xml", priority);
    if (!popup) return nullptr;
    // Here the sprite tagged 200 is expected inside child 1000, not directly in the popup.
    if (loading) startLoadingAnimation(popup->childByTag(1000));
    engine::Node* lowerLeft = popup->childByTag(202);
    engine::Node* upperRight = popup->childByTag(203);
    // Children 202 and 203 mark opposite corners of the page area; if either is missing, the popup
    // stays open without a web view.
    if (!lowerLeft || !upperRight) return popup;
    // A node's position is relative to its parent, so the parent does the conversion to world
    // space.
    const engine::Vec2 a = lowerLeft->parent()->convertToWorldSpace(lowerLeft->position());
    const engine::Vec2 b = upperRight->parent()->convertToWorldSpace(upperRight->position());
    RBWebView* view = RBWebView::sharedWebView();
    view->init();
    // Corners at (20, 60) and (340, 500) give a view at (20, 60) that is 320 wide and 440 high.
    view->showWebView(url.c_str(), a.x, a.y, b.x - a.x, b.y - a.y);
    return popup;
}
