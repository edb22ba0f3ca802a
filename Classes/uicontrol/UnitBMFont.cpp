/*
 * Connects bitmap-font labels to layout elements. Construction takes the element and parent and
 * reads the position, which is only stored for getElementPosition and does not move the node. The
 * label's text and font come in a separate later step, initWithString, either from the element or
 * from the arguments.
 */
#include "uicontrol/UnitBMFont.h"

#include "engine/Touch.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/LayoutElement.h"

BaseLabelBMFont::BaseLabelBMFont(engine::Node* parent, const TiXmlElement* element)
    : m_pElement(ownElement(parent, element)), m_parent(dynamic_cast<BaseSprite*>(parent)) {
    setPositionfromElement();
}

BaseLabelBMFont::~BaseLabelBMFont() = default;

BaseSprite* BaseLabelBMFont::getParentWidget() const {
    return m_parent.get();
}

void BaseLabelBMFont::setPositionfromElement() {
    if (m_pElement) changePositionfromElement(m_pElement.get());
}

void BaseLabelBMFont::changePositionfromElement(const TiXmlElement* element) {
    if (!element) return;
    // Layout positions are in pixels: x = 50 at content scale 2 is stored as 25.
    m_fX = static_cast<float>(layout::real(element, "x")) / contentScale();
    m_fY = static_cast<float>(layout::real(element, "y")) / contentScale();
}

bool BaseLabelBMFont::containsTouchLocation(const engine::Touch* touch) const {
    if (!touch) return false;
    const engine::Vec2 point = convertTouchToNodeSpaceAR(touch);
    const engine::Size size = contentSize();
    // The point is relative to the anchor, so the test fits a label anchored at its centre. Edges
    // count as inside: 80 by 20 accepts x from -40 to 40.
    return point.x >= -size.width / 2 && point.x <= size.width / 2 && point.y >= -size.height / 2 &&
           point.y <= size.height / 2;
}

engine::Vec2 BaseLabelBMFont::convertToScale(const engine::Vec2& point) {
    return BaseSprite::convertToScale(point);
}

float BaseLabelBMFont::getConvertFontsize(float size) {
    return size / contentScale();
}

UnitBMFont* UnitBMFont::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<UnitBMFont>(parent, element);
}

bool UnitBMFont::initWithString(const std::string& text) {
    const TiXmlElement* element = getElement();
    // Without an element the engine's initialisation is skipped, yet the result is true.
    if (!element) return true;
    const std::string font = layout::text(element, "fntFile");
    if (const char* alignment = layout::raw(element, "alignment")) {
        engine::LabelBMFont::initWithString(text, font, static_cast<float>(layout::integer(element, "w")),
                                            ::horizontalAlignment(alignment));
    } else {
        engine::LabelBMFont::initWithString(text, font);
    }
    return true;
}

bool UnitBMFont::initWithString(const std::string& text, const std::string& fntFile) {
    // A single character does not count as set: a label holding "7" and no font file is
    // initialised again.
    if (string().size() > 1 || this->fntFile().size() > 1) {
        setString(text);
        setFntFile(fntFile);
    } else {
        engine::LabelBMFont::initWithString(text, fntFile);
    }
    return true;
}
