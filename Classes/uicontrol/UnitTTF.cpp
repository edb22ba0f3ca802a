/*
 * Initialises an engine label from the layout element, converting design units to points on the
 * way. The two forms that read the element share the font, size and colour lookups and differ in
 * whether a box is used and where its height comes from. The form taking a font name ignores the
 * element and sets no colour.
 */
#include "uicontrol/UnitTTF.h"

#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"

UnitTTF* UnitTTF::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<UnitTTF>(parent, element);
}

namespace {

// A box side in design units as whole points.
float boxSide(double designUnits) {
    // The fraction is dropped, not rounded: 75 units at a content scale of 2 give 37.
    return static_cast<float>(static_cast<long long>(designUnits / contentScale()));
}

}  // namespace

bool UnitTTF::initWithString(const std::string& text) {
    const TiXmlElement* element = getElement();
    if (!element) return true;
    const std::string font = elementFont();
    const float size = getConvertFontsize(static_cast<float>(layout::integer(element, "fontSize")));
    bool initialised = false;
    // The mere presence of the attribute selects the boxed form; without it "w" and "h" are not
    // read.
    if (const char* alignment = layout::raw(element, "alignment")) {
        const engine::Size box(boxSide(layout::integer(element, "w")), boxSide(layout::integer(element, "h")));
        initialised = engine::LabelTTF::initWithString(text, font, size, box, ::horizontalAlignment(alignment));
    } else {
        initialised = engine::LabelTTF::initWithString(text, font, size);
    }
    // The colour is set after the label is initialised, and only when that worked.
    if (initialised) setColor(elementColor());
    return true;
}

bool UnitTTF::initWithString(const std::string& text, float height) {
    const TiXmlElement* element = getElement();
    if (!element) return true;
    const float size = getConvertFontsize(static_cast<float>(layout::integer(element, "fontSize")));
    // The height argument goes through the same conversion as "w", so callers pass design units,
    // not points.
    const engine::Size box(boxSide(layout::integer(element, "w")), boxSide(height));
    if (engine::LabelTTF::initWithString(text, elementFont(), size, box,
                                         ::horizontalAlignment(layout::raw(element, "alignment"))))
        setColor(elementColor());
    return true;
}

bool UnitTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize) {
    return engine::LabelTTF::initWithString(text, fontName, getConvertFontsize(fontSize));
}
