/*
 * Draws a solid rectangle as large as the node's content size. The constructor only stores the
 * requested colour and size; init copies them into the node, whose current values draw reads.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    Size window = Director::instance().winSize();
    return create(color, window.width, window.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return makeNode<LayerColor>(color, width, height);
}

LayerColor::LayerColor(const Color4B& color, float width, float height)
    : initialColor_(color), initialSize_(width, height) {}

bool LayerColor::init() {
    // Layer::init is not called, because it would set the window size.
    setContentSize(initialSize_);
    setColor(initialColor_.rgb());
    setOpacity(initialColor_.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world) {
    renderer.drawSolidRect(Rect(Vec2(), contentSize()), world, color(), opacity());
}

}  // namespace engine
