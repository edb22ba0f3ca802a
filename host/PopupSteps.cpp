/*
 * Opens popups and presses widgets for a script by the same road a finger takes: a widget is
 * looked up by tag, its centre is worked out in view pixels and a tap is sent there. Popups opened
 * here report to one shared ScriptScreen, which closes the popup a press came from. Searches look
 * at the top-most popup before the running scene, except for popup buttons, which are sought on
 * the popup alone.
 */
#include "host/PopupSteps.h"

#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "host/LayoutViewer.h"
#include "host/UiProbe.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace host {

namespace {

// Indexed by floor - 1, so floor 1 is entry 0; callers check the range 1 to 5 first.
constexpr int kFloors[5] = {PRIORITY_1STFLOOR, PRIORITY_2NDFLOOR, PRIORITY_3RDFLOOR, PRIORITY_4THFLOOR,
                            PRIORITY_5THFLOOR};

// The screen a scripted popup answers to: like a real screen, it closes the popup it was
// pressed on.
class ScriptScreen : public engine::Ref {
 public:
    static ScriptScreen& instance() {
        static ScriptScreen* screen = new ScriptScreen();  // lives for the process
        return *screen;
    }
    void pressed(engine::Ref* sender) {
        auto* item = dynamic_cast<engine::Node*>(sender);
        if (!item) return;
        engine::trace::emit("popup_button", {{"tag", item->tag()}});
        // The sender is the pressed item, so its parents are climbed until a PopupDialog turns up;
        // an item outside a popup is traced and nothing closes.
        PopupDialog* popup = nullptr;
        for (engine::Node* node = item; node && !popup; node = node->parent()) popup = dynamic_cast<PopupDialog*>(node);
        if (!popup) return;
        LayoutManager* manager = LayoutManager::getLayoutManager();
        // Closing needs the floor's priority, so the floor is found by comparing the popup with
        // the one on each floor.
        for (int floor = 1; floor <= 5; ++floor) {
            if (probe::popupOnFloor(floor) == popup) {
                manager->removePriorityPopupDialog(popup->parent(), kFloors[floor - 1]);
                return;
            }
        }
    }
};

}  // namespace

bool openScriptPopup(const std::string& file, int floor, std::string& error) {
    if (floor < 1 || floor > 5) {
        error = "popup floor must be 1 to 5";
        return false;
    }
    LayoutManager* manager = LayoutManager::getLayoutManager();
    engine::Node* parent = manager->getRootDialog();
    if (!parent) parent = engine::Director::instance().runningScene();
    if (!parent) {
        error = "no running scene to open a popup on";
        return false;
    }
    ScriptScreen& screen = ScriptScreen::instance();
    if (!manager->createPriorityPopupDialog(parent, engine::MenuCallback(&screen, &ScriptScreen::pressed), file,
                                            kFloors[floor - 1])) {
        error = "nothing was built from " + file;
        return false;
    }
    return true;
}

bool tapPopupButton(int tag) {
    BaseButton* button = probe::findButton(probe::topPopup(), tag);
    if (!button || !probe::shown(button)) return false;
    // The tap may run a callback that closes the popup, so this reference keeps the button alive
    // until the function returns.
    engine::RefPtr<BaseButton> keep(button);
    const engine::Vec2 pixel = probe::pixelCentre(button);
    engine::trace::emit("popup_tap", {{"tag", tag}, {"x", pixel.x}, {"y", pixel.y}});
    probe::tapAt(pixel);
    return true;
}

bool tapShownWidget(int tag) {
    BaseSprite* widget = probe::findShownWidget(probe::topPopup(), tag);
    if (!widget) widget = probe::findShownWidget(engine::Director::instance().runningScene(), tag);
    if (!widget) return false;
    // Held for the same reason as in tapPopupButton: the tap may remove the widget from its tree.
    engine::RefPtr<BaseSprite> keep(widget);
    const engine::Vec2 pixel = probe::pixelCentre(widget);
    engine::trace::emit("widget_tap", {{"tag", tag}, {"x", pixel.x}, {"y", pixel.y}});
    probe::tapAt(pixel);
    return true;
}

bool traceWidgetTree(std::optional<int> tag) {
    engine::Node* root = probe::topPopup();
    if (!root) root = engine::Director::instance().runningScene();
    engine::Node* under = root;
    if (tag) {
        // The top-most popup first, then the running scene, as a press looks.
        under = probe::find(probe::topPopup(), *tag);
        if (!under) under = probe::find(engine::Director::instance().runningScene(), *tag);
    }
    // The event is sent even when nothing was found, with "found" false and an empty tree, so a
    // script's trace shows the miss.
    engine::trace::emit("widget_tree", {{"tag", tag ? *tag : -1},
                                        {"found", under != nullptr},
                                        {"tree", under ? describeWidgetTree(under) : std::string()}});
    return under != nullptr;
}

}  // namespace host
