#pragma once
// A layer of menu items that takes touches as one targeted, swallowing handler at its touch
// priority (default -128). A touch that lands on a visible, enabled item is claimed and the item
// selected; moving selects the item under the finger; lifting activates the item still selected.
// A menu tracks one touch at a time.
//
// Subclasses can change the tracking: the state and selected item are theirs to use, and
// itemForTouch and the four touch calls are virtual. Items are the menu's MenuItem children.
// GL thread only.

#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace engine {

class Menu : public Layer {
 public:
    static constexpr int kDefaultTouchPriority = -128;
    enum class State { Waiting, TrackingTouch };

    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);
    Menu();

    bool init() override;
    // Adds the items in order (null entries are skipped); the menu is centred in the window.
    virtual bool initWithItems(const std::vector<MenuItem*>& items);
    std::string className() const override { return "Menu"; }

    int touchPriority() const { return touchPriority_; }
    // Takes effect at once when the menu is registered.
    void setTouchPriority(int priority);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    State state() const { return state_; }
    MenuItem* selectedItem() const { return selectedItem_; }

    void registerWithTouchDispatcher() override;
    void onExit() override;
    bool removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

    // The first visible, enabled item whose content holds the touch, or null.
    virtual MenuItem* itemForTouch(Touch* touch);

 protected:
    // True when this menu and all its ancestors are visible.
    bool isShownOnScreen() const;

    State state_ = State::Waiting;
    MenuItem* selectedItem_ = nullptr;  // a child of the menu while set

 private:
    int touchPriority_ = kDefaultTouchPriority;
    bool enabled_ = true;
};

}  // namespace engine
