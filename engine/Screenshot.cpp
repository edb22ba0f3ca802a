#include "engine/Screenshot.h"

#include <cmath>
#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {

namespace {

// Sets every alpha byte of the RGBA8 pixels to 255, two pixels to a 64-bit word.
void makeOpaque(std::vector<std::uint8_t>& px) {
    const std::uint8_t alphaBytes[8] = {0, 0, 0, 255, 0, 0, 0, 255};
    std::uint64_t mask;
    std::memcpy(&mask, alphaBytes, 8);
    std::uint8_t* const bytes = px.data();
    std::size_t i = 0;
    for (; i + 8 <= px.size(); i += 8) {
        std::uint64_t pair;
        std::memcpy(&pair, bytes + i, 8);
        pair |= mask;
        std::memcpy(bytes + i, &pair, 8);
    }
    if (i + 4 <= px.size()) bytes[i + 3] = 255;
}

}  // namespace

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
        // Banded: a whole frame's draws are far faster a band of rows at a time.
        Renderer renderer(canvas, director.glView().scaleX(), director.glView().scaleY(),
                          Renderer::Mode::Banded);
        const Vec2 origin = director.visibleOrigin();
        scene->visit(renderer, AffineTransform::make(1, 0, 0, 1, -origin.x, -origin.y));
    }
    // The screen is opaque whatever the blending left in the alpha channel.
    std::vector<std::uint8_t>& px = canvas.mutablePixels();
    makeOpaque(px);
    return image.initWithRGBA(width, height, std::move(px), false);
}

bool Screenshot::saveToFile(const std::string& path) {
    Image image;
    if (!compose(image)) return false;
    // A screenshot a second must not slow the run it shows.
    std::optional<std::string> png = image.encodePNGFast();
    return png && AtomicFile::write(path, *png).ok();
}

}  // namespace engine
