// Factory of the button kind "BaseButton": one menu item with normal, selected and disabled
// pictures, reporting to the dialog's menu callback under the button's tag plus its parent's.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/LayoutElement.h"

namespace {

std::vector<std::string> splitPaths(const std::string& list) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        paths.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

// One state's picture from the writable folder: whole, or the rectangle (0, 0, w, h) when
// "pattern" is 1 or more (exactly 1 also repeats the texture). An empty sprite when it cannot
// be loaded, so the item still has its three states.
engine::Sprite* statePicture(const std::string& path, int pattern, float w, float h) {
    engine::Sprite* sprite = nullptr;
    if (!path.empty()) {
        const std::string full = writablePath(path);
        sprite = pattern < 1 ? engine::Sprite::create(full) : engine::Sprite::create(full, engine::Rect(0, 0, w, h));
    }
    if (!sprite) return engine::Sprite::create();
    if (pattern == 1 && sprite->texture()) {
        sprite->texture()->setFilter(engine::TextureFilter::Linear);
        sprite->texture()->setWrap(engine::TextureWrap::Repeat, engine::TextureWrap::Repeat);
    }
    return sprite;
}

// The tag of the element the parent widget was built from (0 for a parent that is no widget).
int parentElementTag(engine::Node* parent) {
    auto* widget = dynamic_cast<BaseSprite*>(parent);
    return widget ? layoutfactory::tagOf(widget->getElement()) : 0;
}

}  // namespace

BaseButton* LayoutManager::CreateBaseButton(engine::Node* parent, const TiXmlElement* element,
                                            const engine::MenuCallback& menu) {
    const int tag = layoutfactory::tagOf(element);
    std::string normal, disabled;
    if (layout::has(element, "src")) {
        normal = disabled = convertFolderToCurLocale(layout::text(element, "src"));
    } else if (layout::has(element, "srcArray")) {
        const std::vector<std::string> paths = splitPaths(layout::text(element, "srcArray"));
        normal = convertFolderToCurLocale(paths[0]);
        disabled = paths.size() > 1 ? convertFolderToCurLocale(paths[1]) : std::string();
    } else {
        engine::MessageBox::show("CreateBaseButton", "src == NULL && srcArray == NULL !!");
    }
    const int pattern = layout::integer(element, "pattern", 0);
    const float w = static_cast<float>(std::max(0, layout::integer(element, "w", 0)));
    const float h = static_cast<float>(std::max(0, layout::integer(element, "h", 0)));

    BaseButton* button = BaseButton::create(parent, element);
    if (!button) return nullptr;
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(statePicture(normal, pattern, w, h), statePicture(normal, pattern, w, h),
                                       statePicture(disabled, pattern, w, h), menu);
    if (!item) return nullptr;
    item->setPosition(0, 0);
    item->setTag(tag + parentElementTag(parent));
    item->setScaleX(static_cast<float>(layout::real(element, "scaleX", 1)));
    item->setScaleY(static_cast<float>(layout::real(element, "scaleY", 1)));
    item->setOpacity(static_cast<std::uint8_t>(std::clamp(layout::integer(element, "Opacity", 255), 0, 255)));
    button->initWithCCMenuItem(item);
    layoutfactory::attach(parent, button, 0, tag);
    layoutfactory::place(button, element, engine::Vec2(0.5f, 0.5f), button->getElementPosition());
    return button;
}
