/*
 * Keeps a menu entry's enabled and selected flags, runs its callback on activation, and lets the
 * sprite variant show one of up to three child images to match those flags. The sprite overrides
 * store each change through the base class, then call updateImages, which works out visibility
 * afresh from the current flags. Images given to the constructor wait in retained slots until init
 * makes them children.
 */
#include "engine/MenuItem.h"

#include "engine/Trace.h"

namespace engine {

MenuItem* MenuItem::create(const MenuCallback& callback) {
    return makeNode<MenuItem>(callback);
}

MenuItem::MenuItem(const MenuCallback& callback) : callback_(callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate() {
    if (!enabled_) return;
    trace::emit("menu_item_activated", {{"tag", tag()}});
    // Held for the call: the handler may remove the item's menu, or the item itself.
    RefPtr<Ref> self(this);
    // The copy keeps the function object alive if the handler calls setCallback on this item while
    // it runs.
    MenuCallback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

// The position places the anchor point, so subtracting the anchor offset gives the lower-left
// corner: a 100 by 40 item at (200, 100) with its anchor at (0.5, 0.5) starts at (150, 80).
Rect MenuItem::rect() const {
    Vec2 anchor = anchorPointInPoints();
    return Rect(position().x - anchor.x, position().y - anchor.y, contentSize().width, contentSize().height);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const MenuCallback& callback) {
    return makeNode<MenuItemSprite>(normal, selected, disabled, callback);
}

MenuItemSprite::MenuItemSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback)
    : MenuItem(callback) {
    pending_[0] = RefPtr<Node>(normal);
    pending_[1] = RefPtr<Node>(selected);
    pending_[2] = RefPtr<Node>(disabled);
}

bool MenuItemSprite::init() {
    setNormalImage(pending_[0].get());
    setSelectedImage(pending_[1].get());
    setDisabledImage(pending_[2].get());
    // The child list holds its own references by now, so the temporary ones can go.
    for (auto& p : pending_) p.reset();
    return true;
}

void MenuItemSprite::replace(Node*& slot, Node* image) {
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = nullptr;
    // An image that already has a parent is refused and leaves the slot null. Passing one node as
    // both normal and selected therefore fills only the normal slot, and updateImages falls back
    // to it.
    if (image && addChild(image, 0, image->tag())) {
        image->setAnchorPoint(Vec2(0, 0));
        slot = image;
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image);
    if (normal_) setContentSize(normal_->contentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replace(selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replace(disabled_, image);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setColor(color);
    }
}

void MenuItemSprite::updateImages() {
    Node* shown = normal_;
    // Disabled wins over selected, so a disabled item without a disabled image shows the normal
    // one even while selected.
    if (!isEnabled()) {
        if (disabled_) shown = disabled_;
    } else if (isSelected() && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
