/*
 * Forces additive blending just before each draw, then lets UnitSprite do the drawing, so a blend
 * set earlier has no effect.
 */
#include "uicontrol/EFFSprite.h"

EFFSprite* EFFSprite::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<EFFSprite>(parent, element);
}

void EFFSprite::draw(engine::Renderer& renderer, const engine::AffineTransform& world) {
    setBlendFunc(engine::BlendFunc::additive());
    UnitSprite::draw(renderer, world);
}
