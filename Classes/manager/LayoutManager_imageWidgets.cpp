// Factories of the image widgets "UnitSequenceSprite", "UnitSpriteFont", "EFFSprite" and
// "TargetingSprite".

#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "uicontrol/EFFSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSequenceSprite.h"
#include "uicontrol/UnitSpriteFont.h"

namespace {

// The common steps for a widget initialised from its "src" picture.
template <class Widget>
Widget* buildPicture(engine::Node* parent, const TiXmlElement* element) {
    // The tag is read first and the parent is touched last. When creation fails, null is returned
    // before attach runs, so a child already holding this tag stays in place. Anchor, position and
    // visibility are left to the callers, because they differ between the widgets.
    const int tag = layoutfactory::tagOf(element);
    Widget* widget = Widget::create(parent, element);
    if (!widget) return nullptr;
    widget->initWithFile(layoutfactory::localizedSource(element));
    layoutfactory::attach(parent, widget, 0, tag);
    return widget;
}

}  // namespace

UnitSequenceSprite* LayoutManager::CreateUnitSequenceSprite(engine::Node* parent, const TiXmlElement* element) {
    UnitSequenceSprite* sprite = buildPicture<UnitSequenceSprite>(parent, element);
    if (!sprite) return nullptr;
    // A missing factor counts as 1 and keeps that axis at its normal size; "scaleX" 0.5 alone
    // halves only the width.
    sprite->setScaleX(static_cast<float>(layout::real(element, "scaleX", 1)));
    sprite->setScaleY(static_cast<float>(layout::real(element, "scaleY", 1)));
    layoutfactory::place(sprite, element, engine::Vec2(0.5f, 0.5f), sprite->getElementPosition());
    layoutfactory::modulate(sprite, element);
    return sprite;
}

UnitSpriteFont* LayoutManager::CreateUnitSpriteFont(engine::Node* parent, const TiXmlElement* element) {
    UnitSpriteFont* sprite = buildPicture<UnitSpriteFont>(parent, element);
    if (!sprite) return nullptr;
    // Unlike the other widgets here, an image text takes its anchor from "apx" and "apy", so it
    // can be aligned by an edge.
    layoutfactory::place(sprite, element, layoutfactory::textAnchor(element), sprite->getElementPosition());
    return sprite;
}

EFFSprite* LayoutManager::CreateEFFSprite(engine::Node* parent, const TiXmlElement* element) {
    EFFSprite* sprite = buildPicture<EFFSprite>(parent, element);
    if (!sprite) return nullptr;
    // The anchor is fixed at the centre, so the element's position names the middle of the
    // picture.
    layoutfactory::place(sprite, element, engine::Vec2(0.5f, 0.5f), sprite->getElementPosition());
    return sprite;
}

TargetingSprite* LayoutManager::CreateTargetingSprite(engine::Node* parent, const TiXmlElement* element) {
    TargetingSprite* sprite = buildPicture<TargetingSprite>(parent, element);
    if (!sprite) return nullptr;
    layoutfactory::place(sprite, element, engine::Vec2(0.5f, 0.5f), sprite->getElementPosition());
    return sprite;
}
