/*
 * Finds nodes in the live UI tree by tag and reads or presses them. Most lookups go through
 * search, a depth-first walk that filters by type and a condition; find and findButton try a
 * direct child before it. There are two ways to press: press activates a button's menu item
 * directly, while pixelCentre and tapAt together send a touch through the dispatcher.
 */
#include "host/UiProbe.h"

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Ref.h"
#include "engine/TouchDispatcher.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/PopupDialog.h"

namespace host::probe {

namespace {

// Floor N is read at index N - 1, so the entries must stay in floor order.
constexpr int kFloors[5] = {PRIORITY_1STFLOOR, PRIORITY_2NDFLOOR, PRIORITY_3RDFLOOR, PRIORITY_4THFLOOR,
                            PRIORITY_5THFLOOR};
// Well above any finger a script uses.
constexpr int kTapTouchId = 900;

template <typename T, typename Match>
T* search(engine::Node* node, const Match& match) {
    if (!node) return nullptr;
    // The node itself is tried before its children, and one of the right type that fails match
    // does not end the walk below it.
    if (auto* found = dynamic_cast<T*>(node); found && match(found)) return found;
    for (engine::Node* child : node->children())
        if (T* found = search<T>(child, match)) return found;
    return nullptr;
}

}  // namespace

PopupDialog* popupOnFloor(int floor) {
    if (floor < 1 || floor > 5) return nullptr;
    return LayoutManager::getLayoutManager()->getPriorityPopupDialog(kFloors[floor - 1]);
}

PopupDialog* topPopup() {
    return LayoutManager::getLayoutManager()->getTopPopupDialog();
}

engine::Node* find(engine::Node* root, int tag) {
    if (!root) return nullptr;
    if (root->tag() == tag) return root;
    // A direct child first: a popup's own label wins over one of the same tag deeper down.
    if (engine::Node* child = root->childByTag(tag)) return child;
    return search<engine::Node>(root, [tag](engine::Node* n) { return n->tag() == tag; });
}

std::string textOf(engine::Node* root, int tag) {
    engine::Node* node = find(root, tag);
    // dynamic_cast of null yields null, so a missing node falls through both casts to the empty
    // string.
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) return label->string();
    if (auto* bitmap = dynamic_cast<engine::LabelBMFont*>(node)) return bitmap->string();
    return std::string();
}

std::string popupText(int floor, int tag) {
    return textOf(popupOnFloor(floor), tag);
}

BaseButton* findButton(engine::Node* root, int tag) {
    if (!root) return nullptr;
    // A direct child counts only by its own tag; if it is no button, the cast gives null and the
    // wider search decides, which also accepts the menu item's tag.
    if (auto* child = dynamic_cast<BaseButton*>(root->childByTag(tag))) return child;
    return search<BaseButton>(root, [tag](BaseButton* button) {
        engine::MenuItem* item = button->getMenuItem();
        return button->tag() == tag || (item && item->tag() == tag);
    });
}

bool press(engine::Node* root, int tag, const std::function<void()>& settle) {
    BaseButton* button = findButton(root, tag);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    if (!item) return false;
    // The press may close the popup that holds the button.
    engine::RefPtr<BaseButton> keepButton(button);
    engine::RefPtr<engine::MenuItem> keepItem(item);
    item->activate();
    // Both references are still held here, so button and item outlive settle as well as the
    // callback.
    if (settle) settle();
    return true;
}

std::optional<int> rowsOf(engine::Node* root, int tag) {
    // Only the first node that find returns is considered; if it is not a list view, the result is
    // empty.
    auto* list = dynamic_cast<BaseListView*>(find(root, tag));
    if (!list) return std::nullopt;
    return list->getRows();
}

bool shown(const engine::Node* node) {
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

BaseSprite* findShownWidget(engine::Node* root, int tag) {
    // shown climbs past root to the top of the tree, so a hidden ancestor of root rules out every
    // widget below it.
    return search<BaseSprite>(root, [tag](BaseSprite* widget) { return widget->tag() == tag && shown(widget); });
}

engine::Vec2 pixelCentre(const engine::Node* node) {
    const engine::Vec2 centre =
        node->convertToWorldSpace(engine::Vec2(node->contentSize().width / 2, node->contentSize().height / 2));
    engine::Director& director = engine::Director::instance();
    const engine::GLView& view = director.glView();
    // World y runs upwards and pixel y downwards, so y is flipped before scaling: with a window
    // height of 320, a centre at 100 and a scale of 2, the result is 440.
    return engine::Vec2(centre.x * view.scaleX(), (director.winSize().height - centre.y) * view.scaleY());
}

void tapAt(const engine::Vec2& pixel) {
    engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
    // Both calls use the same id and point, which makes them one finger that goes down and up
    // without moving.
    touches.touchesBegan({kTapTouchId}, {pixel.x}, {pixel.y});
    touches.touchesEnded({kTapTouchId}, {pixel.x}, {pixel.y});
}

}  // namespace host::probe
