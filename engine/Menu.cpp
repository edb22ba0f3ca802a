/*
 * Tracks one touch over a set of items and activates the item under it on release. A touch that
 * begins on a usable item moves the state from Waiting to TrackingTouch; moves shift the highlight
 * between items, and an end or a cancel returns to Waiting. The selected item is a plain pointer,
 * so removing children clears it.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/Touch.h"

namespace engine {

Menu* Menu::create() {
    return create({});
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    if (!menu->initWithItems(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu::Menu() = default;

bool Menu::init() {
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    // The menu is not on stage yet when created, so this records the flag and onEnter registers
    // it.
    setTouchEnabled(true);
    Size window = Director::instance().winSize();
    setPosition(window.width / 2, window.height / 2);
    int z = 0;
    for (MenuItem* item : items) {
        if (item) addChild(item, z++);
    }
    state_ = State::Waiting;
    selectedItem_ = nullptr;
    return true;
}

void Menu::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    // An unregistered menu needs only the stored value, which registration reads later.
    if (touches.isRegistered(this)) touches.setPriority(this, priority);
}

void Menu::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addTargetedDelegate(this, touchPriority_, true);
}

void Menu::onExit() {
    // Leaving the stage mid-touch drops the highlight and the tracking, so the menu can accept a
    // new touch when it returns.
    if (state_ == State::TrackingTouch) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        state_ = State::Waiting;
    }
    Layer::onExit();
}

bool Menu::removeChild(Node* child, bool cleanup) {
    // The touch stays tracked with no selection, and a later move can still pick another item.
    if (child && child == selectedItem_) selectedItem_ = nullptr;
    return Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildren(bool cleanup) {
    selectedItem_ = nullptr;
    Layer::removeAllChildren(cleanup);
}

bool Menu::isShownOnScreen() const {
    // A hidden ancestor hides the menu too, so the whole parent chain is checked.
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    if (!touch) return nullptr;
    for (Node* child : children()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space lets the plain content rectangle serve whatever the
        // item's transform. The first match in child order wins.
        Vec2 local = item->convertToNodeSpace(touch->location());
        Rect r(0, 0, item->contentSize().width, item->contentSize().height);
        if (r.containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch) {
    if (state_ != State::Waiting || !enabled_ || !isShownOnScreen()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    state_ = State::TrackingTouch;
    item->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    // Null when the touch has slid off the items, so releasing there activates nothing.
    if (selectedItem_) selectedItem_->selected();
}

void Menu::ccTouchEnded(Touch*) {
    if (state_ != State::TrackingTouch) return;
    state_ = State::Waiting;
    if (MenuItem* item = selectedItem_) {
        // Activation may run code that removes the item from the menu, so this reference keeps it
        // alive until the call returns. The state is already Waiting by then.
        RefPtr<MenuItem> keep(item);
        item->unselected();
        item->activate();
    }
}

void Menu::ccTouchCancelled(Touch*) {
    if (state_ != State::TrackingTouch) return;
    state_ = State::Waiting;
    if (selectedItem_) selectedItem_->unselected();
}

}  // namespace engine
