#pragma once
// An image widget that always draws with additive blending (source alpha, one): glows, flashes
// and light effects, whatever blending was set on it. Otherwise a UnitSprite. GL thread.

#include "uicontrol/UnitSprite.h"

class EFFSprite : public UnitSprite {
 public:
    static EFFSprite* create(engine::Node* parent, const TiXmlElement* element);
    EFFSprite(engine::Node* parent, const TiXmlElement* element) : UnitSprite(parent, element) {}
    std::string className() const override { return "EFFSprite"; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override;
};
