#pragma once
// A layer filled with one colour (the node's colour and opacity), the size of the window unless
// given one. The compositor draws it. GL thread only.

#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
 public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    LayerColor(const Color4B& color, float width, float height);

    bool init() override;
    std::string className() const override { return "LayerColor"; }

    // Fills the content rectangle.
    void draw(Renderer& renderer, const AffineTransform& world) override;

    Color4B fillColor() const { return Color4B(color(), opacity()); }
    void changeWidth(float width) { setContentSize(Size(width, contentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(contentSize().width, height)); }

 private:
    Color4B initialColor_;
    Size initialSize_;
};

}  // namespace engine
