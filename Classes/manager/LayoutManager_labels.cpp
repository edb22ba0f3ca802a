// Factories of the text widgets "UnitTTF", "UnitSequenceTTF" and "UnitBMFont". Their text is the
// element's "src" as it stands (not a string-table key).

#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSequenceTTF.h"
#include "uicontrol/UnitTTF.h"

// Builds the three text widgets by the same steps: read the tag, create the label, set its text,
// attach it and place it. A failed creation returns null before the parent changes. The label has
// its text before it is attached and placed. The two TTF kinds take their anchor from the element,
// while the bitmap font label is always centred.
UnitTTF* LayoutManager::CreateUnitTTF(engine::Node* parent, const TiXmlElement* element) {
    const int tag = layoutfactory::tagOf(element);
    UnitTTF* label = UnitTTF::create(parent, element);
    if (!label) return nullptr;
    label->initWithString(layout::text(element, "src"));
    layoutfactory::attach(parent, label, 0, tag);
    layoutfactory::place(label, element, layoutfactory::textAnchor(element), label->getElementPosition());
    return label;
}

UnitSequenceTTF* LayoutManager::CreateUnitSequenceTTF(engine::Node* parent, const TiXmlElement* element) {
    const int tag = layoutfactory::tagOf(element);
    UnitSequenceTTF* label = UnitSequenceTTF::create(parent, element);
    if (!label) return nullptr;
    // This kind is given its font here: the manager's current default font, with the size from
    // "fontSize", or 0 when the attribute is missing.
    label->initWithString(layout::text(element, "src"), currentDefaultFont(),
                          static_cast<float>(layout::integer(element, "fontSize", 0)));
    layoutfactory::attach(parent, label, 0, tag);
    layoutfactory::place(label, element, layoutfactory::textAnchor(element), label->getElementPosition());
    return label;
}

UnitBMFont* LayoutManager::CreateUnitBMFont(engine::Node* parent, const TiXmlElement* element) {
    const int tag = layoutfactory::tagOf(element);
    UnitBMFont* label = UnitBMFont::create(parent, element);
    if (!label) return nullptr;
    label->initWithString(layout::text(element, "src"));
    layoutfactory::attach(parent, label, 0, tag);
    // "rot" is read only for this kind, and a missing value leaves the label upright.
    label->setRotation(static_cast<float>(layout::real(element, "rot", 0)));
    layoutfactory::place(label, element, engine::Vec2(0.5f, 0.5f), label->getElementPosition());
    return label;
}
