// Factories of the image widget "UnitSprite" and of the nine parts of a nine-slice picture.

#include <algorithm>

#include "engine/TextureCache.h"
#include "engine/Texture.h"
#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/UnitSprite.h"

UnitSprite* LayoutManager::CreateUnitSprite(engine::Node* parent, const TiXmlElement* element) {
    const int tag = layoutfactory::tagOf(element);
    UnitSprite* sprite = UnitSprite::create(parent, element);
    if (!sprite) return nullptr;
    sprite->initWithFile(layoutfactory::localizedSource(element));
    layoutfactory::attach(parent, sprite, 0, tag);
    sprite->setScaleX(static_cast<float>(layout::real(element, "scaleX", 1)));
    sprite->setScaleY(static_cast<float>(layout::real(element, "scaleY", 1)));
    layoutfactory::place(sprite, element, engine::Vec2(0.5f, 0.5f), sprite->getElementPosition());
    sprite->setRotation(static_cast<float>(layout::real(element, "rotation", 0)));
    // A fraction of full opacity, cut (not rounded) to a byte: 0.5 gives 127.
    const double opacity = std::clamp(layout::real(element, "Opacity", 1), 0.0, 1.0);
    sprite->setOpacity(static_cast<std::uint8_t>(opacity * 255));
    layoutfactory::modulate(sprite, element);
    return sprite;
}

UnitSprite* LayoutManager::CreateCustomUnitSprite(engine::Node* parent, const TiXmlElement* element, int part) {
    if (part < 0 || part > 8) return nullptr;
    const std::string path = layoutfactory::localizedSource(element);
    float W = 0, H = 0;
    if (engine::Texture* texture = engine::TextureCache::instance().addImage(writablePath(path))) {
        W = static_cast<float>(texture->pixelsWide());
        H = static_cast<float>(texture->pixelsHigh());
    }
    const float s = static_cast<float>(std::max(0, layout::integer(element, "size", 0)));
    const float w = static_cast<float>(layout::real(element, "w", 0));
    const float h = static_cast<float>(layout::real(element, "h", 0));
    const int column = part % 3;
    const int row = part / 3;  // 0 is the top row of the picture

    // The slice: corners s by s, edges s by the middle, the centre the middle both ways. A picture
    // without a middle (side <= 2s) gives an empty slice and a scale of 0 there.
    const float middleW = std::max(0.0f, W - 2 * s);
    const float middleH = std::max(0.0f, H - 2 * s);
    const float sliceX = column == 0 ? 0 : column == 1 ? s : W - s;
    const float sliceY = row == 0 ? 0 : row == 1 ? s : H - s;
    const engine::Rect slice(std::max(0.0f, sliceX), std::max(0.0f, sliceY), column == 1 ? middleW : s,
                             row == 1 ? middleH : s);

    UnitSprite* sprite = UnitSprite::create(parent, nullptr);
    if (!sprite) return nullptr;
    sprite->initWithFile(path, slice);
    const int tag = Scale9GridPopupDialog::kFirstPartTag + part;
    layoutfactory::attach(parent, sprite, 0, tag);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float x = column == 0 ? s / 2 - w / 2 : column == 2 ? w / 2 - s / 2 : 0;
    const float y = row == 0 ? h / 2 - s / 2 : row == 2 ? s / 2 - h / 2 : 0;
    sprite->setPosition(x, y);
    sprite->setScaleX(column == 1 ? sliceScale(w, W, s) : 1);
    sprite->setScaleY(row == 1 ? sliceScale(h, H, s) : 1);
    return sprite;
}
