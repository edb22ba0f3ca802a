#pragma once
// Buttons: every pressable control of a layout.
//   BaseButtonMenu  a menu of its own per button, at the button's touch priority, that fires its
//                   item the moment a finger lands on it (touch-down), refuses a second finger
//                   while it tracks one, and refuses touches while it or any ancestor is hidden;
//   BaseButton      the widget that holds one menu item inside such a menu.
// A press emits the trace event "button_pressed" with the item's tag. GL thread.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Menu.h"
#include "uicontrol/BaseSprite.h"

class BaseButtonMenu : public engine::Menu {
 public:
    static BaseButtonMenu* create(int priority);
    explicit BaseButtonMenu(int priority);
    std::string className() const override { return "BaseButtonMenu"; }

    // The items in order (nulls skipped).
    bool initWithCCMenuItems(std::initializer_list<engine::MenuItem*> items);

    // Entering the stage registers the menu as a swallowing targeted handler at its priority,
    // leaving unregisters it (the engine menu's own registration).

    // Activates the item under the finger at once and claims the touch.
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    // End and cancellation re-arm the menu; neither activates nor unselects.
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;
};

class BaseButton : public BaseSprite {
 public:
    // The picture every button shows as its own (the item carries the visible pictures).
    static constexpr const char* kOwnPicture = "ZQ/Image/zeropoint.png";

    static BaseButton* create(engine::Node* parent, const TiXmlElement* element);
    BaseButton(engine::Node* parent, const TiXmlElement* element) : BaseSprite(parent, element) {}
    std::string className() const override { return "BaseButton"; }

    using BaseSprite::initWithFile;
    // Writable folder plus path; records the shown size.
    bool initWithFile(const std::string& path) override;

    // Loads the own picture and, when that succeeds, puts item into a BaseButtonMenu at the
    // element's "priority" (default -128), centred on the button. Without the picture no menu is
    // built and the button never fires. Returns true.
    bool initWithCCMenuItem(engine::MenuItem* item);
    // Sets tag on every visible, enabled item of the button's menu.
    void setTagCCMenuItem(int tag);

    // The button's menu, or null when none was built.
    BaseButtonMenu* getMenu() const;
    // The (first) item of the menu, or null.
    engine::MenuItem* getMenuItem() const;
};
