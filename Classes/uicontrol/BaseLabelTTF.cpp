#include "uicontrol/BaseLabelTTF.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "manager/UiGameEnv.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"

std::string currentDefaultFont() {
    return UiGameEnv::current().defaultFont();
}

engine::TextHAlignment horizontalAlignment(const char* name) {
    switch (String2AlligmentEnum(name)) {
        case kAlignLeft: return engine::TextHAlignment::Left;
        case kAlignRight: return engine::TextHAlignment::Right;
        default: return engine::TextHAlignment::Center;
    }
}

BaseLabelTTF::BaseLabelTTF(engine::Node* parent, const TiXmlElement* element)
    : m_pElement(ownElement(parent, element)), m_parent(dynamic_cast<BaseSprite*>(parent)) {
    setPositionfromElement();
}

BaseLabelTTF::~BaseLabelTTF() = default;

BaseSprite* BaseLabelTTF::getParentWidget() const {
    return m_parent.get();
}

void BaseLabelTTF::setPositionfromElement() {
    if (m_pElement) changePositionfromElement(m_pElement.get());
}

void BaseLabelTTF::changePositionfromElement(const TiXmlElement* element) {
    if (!element) return;
    m_fX = static_cast<float>(layout::real(element, "x")) / contentScale();
    m_fY = static_cast<float>(layout::real(element, "y")) / contentScale();
}

bool BaseLabelTTF::containsTouchLocation(const engine::Touch* touch) const {
    if (!touch) return false;
    const engine::Vec2 point = convertTouchToNodeSpaceAR(touch);
    const engine::Size size = texture() ? texture()->contentSize() : engine::Size();
    return point.x >= -size.width / 2 && point.x <= size.width / 2 && point.y >= -size.height / 2 &&
           point.y <= size.height / 2;
}

engine::Vec2 BaseLabelTTF::convertToScale(const engine::Vec2& point) {
    return BaseSprite::convertToScale(point);
}

float BaseLabelTTF::getConvertFontsize(float size) {
    return size / contentScale();
}

std::string BaseLabelTTF::elementFont() const {
    std::string font = layout::text(m_pElement.get(), "fontName");
    return font == "Arial" ? currentDefaultFont() : font;
}

engine::Color3B BaseLabelTTF::elementColor() const {
    auto channel = [this](const char* name) {
        return static_cast<std::uint8_t>(std::clamp(layout::integer(m_pElement.get(), name, 0), 0, 255));
    };
    engine::Color3B color;
    color.r = channel("colorR");
    color.g = channel("colorG");
    color.b = channel("colorB");
    return color;
}
