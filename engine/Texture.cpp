/*
 * Holds pixels whose colour is already multiplied by alpha and hands them out for sampling.
 * Straight-alpha images pass through premultiplyAlpha() on the way in, and colorAt() undoes that
 * for a single pixel. A successful initialisation puts a new buffer in place and does not write to
 * the old one, so holders of sharedPixels() keep what they had.
 */
#include "engine/Texture.h"

#include "engine/Image.h"
#include "engine/RenderScale.h"

namespace engine {

void premultiplyAlpha(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 201 at alpha 128 is (25728 + 127) / 255 = 101.
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

void unpremultiplyAlpha(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            unsigned v = a == 0 ? 0 : (rgba[i + c] * 255u + a / 2) / a;
            // A colour above its alpha would overflow a byte, 200 at alpha 100 giving 510, so it
            // is capped.
            rgba[i + c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
}

Texture* Texture::createWithImage(const Image& image) {
    auto* texture = new Texture();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture::initWithImage(const Image& image) {
    if (image.empty()) return false;
    std::vector<std::uint8_t> px = image.pixels();
    premultiplyAlpha(px);
    return initWithPremultipliedPixels(image.width(), image.height(), std::move(px));
}

bool Texture::initWithPremultipliedPixels(int width, int height, std::vector<std::uint8_t> pixels) {
    // Both checks come before any member changes, so a refused call keeps the old picture.
    if (width <= 0 || height <= 0) return false;
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels));
    return true;
}

Size Texture::contentSize() const {
    return contentSizeInPixels() / contentScaleFactor();
}

TextureSampler Texture::sampler() const {
    TextureSampler s;
    s.pixels = pixels_->empty() ? nullptr : pixels_->data();
    s.width = width_;
    s.height = height_;
    s.linear = filter_ == TextureFilter::Linear;
    s.repeatS = wrapS_ == TextureWrap::Repeat;
    s.repeatT = wrapT_ == TextureWrap::Repeat;
    return s;
}

std::uint32_t Texture::colorAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Works on a copy of the four bytes, because the shared buffer is read-only.
    std::vector<std::uint8_t> px(pixels_->begin() + (static_cast<std::ptrdiff_t>(y) * width_ + x) * 4,
                                 pixels_->begin() + (static_cast<std::ptrdiff_t>(y) * width_ + x) * 4 + 4);
    unpremultiplyAlpha(px);
    return std::uint32_t{px[0]} | (std::uint32_t{px[1]} << 8) | (std::uint32_t{px[2]} << 16) |
           (std::uint32_t{px[3]} << 24);
}

}  // namespace engine
