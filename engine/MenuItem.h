#pragma once
// A pressable entry of a menu. Activating an enabled item calls its callback with the item and
// emits the trace event "menu_item_activated" with its "tag". GL thread only.

#include "engine/Callback.h"
#include "engine/Node.h"

namespace engine {

class MenuItem : public Node {
 public:
    static MenuItem* create(const MenuCallback& callback = {});
    explicit MenuItem(const MenuCallback& callback = {});

    std::string className() const override { return "MenuItem"; }

    // Calls the callback when enabled.
    virtual void activate();
    // The finger is on (selected) or off (unselected) the item while a touch is tracked.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The content rectangle in the parent's space, scale not applied.
    Rect rect() const;

    const MenuCallback& callback() const { return callback_; }
    void setCallback(const MenuCallback& callback) { callback_ = callback; }

 private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A menu item shown by nodes: the normal image, and optionally a selected and a disabled one
// (each falls back to the normal image). The images become children of the item; the item takes
// the normal image's content size.
class MenuItemSprite : public MenuItem {
 public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  const MenuCallback& callback = {});
    MenuItemSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    bool init() override;
    std::string className() const override { return "MenuItemSprite"; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // The item's tint is the tint of its images (a greyed-out button).
    void setColor(const Color3B& color) override;

    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selectedImage_; }
    Node* disabledImage() const { return disabled_; }
    // Replaces an image (null removes the selected or disabled one).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

 private:
    void replace(Node*& slot, Node* image);
    void updateImages();

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
    RefPtr<Node> pending_[3];
};

}  // namespace engine
