#include "engine/Screenshot.h"

#include <cmath>

#include "engine/AtomicFile.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {

bool Screenshot::compose(Image& image) {
    Director& director = Director::instance();
    Scene* scene = director.runningScene();
    const Size frame = director.glView().frameSize();
    const int width = static_cast<int>(std::lround(frame.width));
    const int height = static_cast<int>(std::lround(frame.height));
    if (!scene || width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide)
        return false;
    Canvas canvas(width, height);
    canvas.clear(0, 0, 0, 255);
    {
        Renderer renderer(canvas, director.glView().scaleX(), director.glView().scaleY());
        const Vec2 origin = director.visibleOrigin();
        scene->visit(renderer, AffineTransform::make(1, 0, 0, 1, -origin.x, -origin.y));
    }
    // The screen is opaque whatever the blending left in the alpha channel.
    std::vector<std::uint8_t>& px = canvas.mutablePixels();
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return image.initWithRGBA(width, height, std::move(px), false);
}

bool Screenshot::saveToFile(const std::string& path) {
    Image image;
    if (!compose(image)) return false;
    // Fast compression: a screenshot a second must not slow the run it shows.
    std::optional<std::string> png = image.encodePNG(1);
    return png && AtomicFile::write(path, *png);
}

}  // namespace engine
