/*
 * Runs a button's item when the finger lands and then refuses further touches until that touch
 * ends or is cancelled. The button keeps its menu as a tagged child, and later lookups find the
 * menu by that tag, so setting an item's tag has an effect only once initialization has built the
 * menu.
 */
#include "uicontrol/BaseButton.h"

#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "engine/Trace.h"
#include "uicontrol/LayoutElement.h"

namespace {
// The tag under which a button keeps its menu.
constexpr int kMenuTag = 1;
}  // namespace

BaseButtonMenu* BaseButtonMenu::create(int priority) {
    BaseButtonMenu* menu = new BaseButtonMenu(priority);
    if (!menu->initWithItems({})) {
        menu->release();
        return nullptr;
    }
    // The caller gets no reference of its own: the menu must be added to a parent or retained to
    // outlive the autorelease pool.
    menu->autorelease();
    return menu;
}

BaseButtonMenu::BaseButtonMenu(int priority) {
    setTouchPriority(priority);
}

bool BaseButtonMenu::initWithCCMenuItems(std::initializer_list<engine::MenuItem*> items) {
    return initWithItems(std::vector<engine::MenuItem*>(items));
}

bool BaseButtonMenu::ccTouchBegan(engine::Touch* touch) {
    if (state_ != State::Waiting || !isEnabled() || !isShownOnScreen()) return false;
    engine::MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    // Set before the handler runs, so a touch delivered while it is still working is refused.
    state_ = State::TrackingTouch;
    // The item's handler often closes the popup or screen holding this menu: keep both alive
    // until the touch is claimed.
    engine::RefPtr<BaseButtonMenu> self(this);
    engine::RefPtr<engine::MenuItem> keep(item);
    // Emitted before activation, so the trace carries the tag the item had when pressed, even if
    // the handler changes it.
    engine::trace::emit("button_pressed", {{"tag", item->tag()}});
    item->activate();
    return true;
}

void BaseButtonMenu::ccTouchMoved(engine::Touch*) {}

void BaseButtonMenu::ccTouchEnded(engine::Touch*) {
    state_ = State::Waiting;
}

void BaseButtonMenu::ccTouchCancelled(engine::Touch*) {
    state_ = State::Waiting;
}

BaseButton* BaseButton::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<BaseButton>(parent, element);
}

bool BaseButton::initWithFile(const std::string& path) {
    // The file is loaded from the writable folder, but the path recorded is the one without that
    // prefix.
    const bool loaded = engine::Sprite::initWithFile(writablePath(path));
    if (loaded) recordShown(path);
    return loaded;
}

bool BaseButton::initWithCCMenuItem(engine::MenuItem* item) {
    if (!initWithFile(kOwnPicture)) return true;
    BaseButtonMenu* menu = BaseButtonMenu::create(layout::priority(getElement(), -128));
    if (!menu) return true;
    menu->initWithCCMenuItems({item});
    addChild(menu, 0, kMenuTag);
    menu->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The position is relative to the button: a shown size of 100 by 40 puts the menu at (50, 20).
    menu->setPosition(getShownWidth() / 2, getShownHeight() / 2);
    return true;
}

void BaseButton::setTagCCMenuItem(int tag) {
    BaseButtonMenu* menu = getMenu();
    if (!menu) return;
    for (engine::Node* child : menu->children()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        // Hidden or disabled items keep their tag, so variants of one button can hold different
        // tags.
        if (item && item->isVisible() && item->isEnabled()) item->setTag(tag);
    }
}

BaseButtonMenu* BaseButton::getMenu() const {
    // The cast also yields null when no child has the tag.
    return dynamic_cast<BaseButtonMenu*>(childByTag(kMenuTag));
}

engine::MenuItem* BaseButton::getMenuItem() const {
    BaseButtonMenu* menu = getMenu();
    if (!menu) return nullptr;
    for (engine::Node* child : menu->children())
        if (auto* item = dynamic_cast<engine::MenuItem*>(child)) return item;
    return nullptr;
}
