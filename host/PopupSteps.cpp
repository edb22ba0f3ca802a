#include "host/PopupSteps.h"

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/TouchDispatcher.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace host {

namespace {

constexpr int kFloors[5] = {PRIORITY_1STFLOOR, PRIORITY_2NDFLOOR, PRIORITY_3RDFLOOR, PRIORITY_4THFLOOR,
                            PRIORITY_5THFLOOR};
// Well above any finger a script uses.
constexpr int kTapTouchId = 900;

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
        PopupDialog* popup = nullptr;
        for (engine::Node* node = item; node && !popup; node = node->parent()) popup = dynamic_cast<PopupDialog*>(node);
        if (!popup) return;
        LayoutManager* manager = LayoutManager::getLayoutManager();
        for (int priority : kFloors) {
            if (manager->getPriorityPopupDialog(priority) == popup) {
                manager->removePriorityPopupDialog(popup->parent(), priority);
                return;
            }
        }
    }
};

BaseButton* findButton(engine::Node* node, int tag) {
    if (!node) return nullptr;
    if (auto* button = dynamic_cast<BaseButton*>(node)) {
        engine::MenuItem* item = button->getMenuItem();
        if (button->tag() == tag || (item && item->tag() == tag)) return button;
    }
    for (engine::Node* child : node->children())
        if (BaseButton* found = findButton(child, tag)) return found;
    return nullptr;
}

bool shown(const engine::Node* node) {
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

BaseSprite* findShownWidget(engine::Node* node, int tag) {
    if (!node) return nullptr;
    if (auto* widget = dynamic_cast<BaseSprite*>(node); widget && widget->tag() == tag && shown(widget)) return widget;
    for (engine::Node* child : node->children())
        if (BaseSprite* found = findShownWidget(child, tag)) return found;
    return nullptr;
}

// The node's centre in view pixels (y down).
engine::Vec2 pixelCentre(const engine::Node* node) {
    const engine::Vec2 centre =
        node->convertToWorldSpace(engine::Vec2(node->contentSize().width / 2, node->contentSize().height / 2));
    engine::Director& director = engine::Director::instance();
    const engine::GLView& view = director.glView();
    return engine::Vec2(centre.x * view.scaleX(), (director.winSize().height - centre.y) * view.scaleY());
}

void tapAt(const engine::Vec2& pixel) {
    engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
    touches.touchesBegan({kTapTouchId}, {pixel.x}, {pixel.y});
    touches.touchesEnded({kTapTouchId}, {pixel.x}, {pixel.y});
}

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
    BaseButton* button = findButton(LayoutManager::getLayoutManager()->getTopPopupDialog(), tag);
    if (!button || !shown(button)) return false;
    engine::RefPtr<BaseButton> keep(button);
    const engine::Vec2 pixel = pixelCentre(button);
    engine::trace::emit("popup_tap", {{"tag", tag}, {"x", pixel.x}, {"y", pixel.y}});
    tapAt(pixel);
    return true;
}

bool tapShownWidget(int tag) {
    BaseSprite* widget = findShownWidget(LayoutManager::getLayoutManager()->getTopPopupDialog(), tag);
    if (!widget) widget = findShownWidget(engine::Director::instance().runningScene(), tag);
    if (!widget) return false;
    engine::RefPtr<BaseSprite> keep(widget);
    const engine::Vec2 pixel = pixelCentre(widget);
    engine::trace::emit("widget_tap", {{"tag", tag}, {"x", pixel.x}, {"y", pixel.y}});
    tapAt(pixel);
    return true;
}

}  // namespace host
